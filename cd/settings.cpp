// Reading and writing the CD player's configuration file; see settings.h.
#include "cd/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "kit/setting_values.h"
#include "library/tavix.h"
#include "platform/app/atomic_file.h"

namespace tvx::cd {

using kit::decimal_setting;
using kit::switch_on;
using kit::yes_no;

// The masks keep the time mode, topmost and track order within 0..3; for example, timemode=6 reads
// as 2. A corner outside 0..4 falls back to 0, and a file that cannot be opened gives the defaults
// with the detected drive.
Settings read_settings(const char* path, char detected) {
  Settings s;
  s.drive_letter = detected;
  INIFILE ini(path, "rt");
  if (!ini.is_open()) return s;
  const auto get = [&](const char* key) { return ini.GET(kSection, key, nullptr); };
  s.x = decimal_setting(get("x"));
  s.y = decimal_setting(get("y"));
  s.time_mode = decimal_setting(get("timemode")) & 3;
  s.topmost = decimal_setting(get("topmost")) & 3;
  s.monochrome = switch_on(get("monochrome"));
  s.large = switch_on(get("largesize"));
  const int corner = decimal_setting(get("cornerbind"));
  s.corner = corner >= 0 && corner <= 4 ? corner : 0;
  s.lock = switch_on(get("lockposition"));
  s.autoplay = switch_on(get("autoplayinserted"));
  s.track_order = decimal_setting(get("trackorder")) & 3;
  s.autodetect = switch_on(get("autodetectdrive"));
  const char* digital = get("digitalplayback");
  // Only the exact text "no" turns it off, so "No" or "off" still leave digital playback on.
  s.digital_playback = !digital || std::strcmp(digital, "no") != 0;
  if (!s.autodetect) {
    // A value that is no letter could be neither opened nor written back: the detected drive stays.
    const char* letter = get("driveletter");
    // Only the first character counts, so "e:" gives drive E.
    if (letter && std::isalpha(static_cast<unsigned char>(letter[0]))) {
      s.drive_letter = char(std::toupper(static_cast<unsigned char>(letter[0])));
    }
  }
  return s;
}

std::string settings_text(const Settings& s) {
  char text[512];
  // The keys always come in the same order, and booleans pass through yes_no, so the same settings
  // always give the same text.
  std::snprintf(text, sizeof text,
                "[%s]\nx=%i\ny=%i\ntimemode=%i\ntopmost=%i\nmonochrome=%s\nlargesize=%s\ncornerbind=%i\n"
                "lockposition=%s\ndriveletter=%c\nautodetectdrive=%s\nautoplayinserted=%s\ntrackorder=%i\n"
                "digitalplayback=%s\n\n",
                kSection, int(s.x), int(s.y), s.time_mode, s.topmost, yes_no(s.monochrome), yes_no(s.large), s.corner,
                yes_no(s.lock), s.drive_letter, yes_no(s.autodetect), yes_no(s.autoplay), s.track_order,
                yes_no(s.digital_playback));
  return text;
}

// Only commit() replaces the file; each early return leaves the AtomicFile uncommitted.
bool write_settings(const char* path, const Settings& s) {
  tvx::app::AtomicFile file(path);
  if (!file.stream()) return false;
  const std::string text = settings_text(s);
  if (std::fputs(text.c_str(), file.stream()) == EOF) return false;
  return file.commit();
}

}  // namespace tvx::cd
