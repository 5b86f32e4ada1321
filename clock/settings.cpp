// Reading and writing the clock's configuration file; see settings.h.
#include "clock/settings.h"

#include <cstdio>
#include <cstring>

#include "kit/setting_values.h"
#include "library/tavix.h"
#include "platform/app/atomic_file.h"

namespace tvx::clk {
using kit::decimal_setting;
using kit::switch_on;
using kit::yes_no;

// If the file cannot be opened, the defaults are kept (topmost 1, seconds on). Once it is open,
// every key is read, and a missing one reads as 0 or off.
Settings read_settings(const char* path) {
  Settings s;
  INIFILE ini(path, "rt");
  if (!ini.is_open()) return s;
  s.x = decimal_setting(ini.GET(kSection, "x", nullptr));
  s.y = decimal_setting(ini.GET(kSection, "y", nullptr));
  // Masking keeps 0..3, so 5 becomes 1 (Always).
  s.topmost = static_cast<USHORT>(decimal_setting(ini.GET(kSection, "topmost", nullptr)) & 3);
  s.monochrome = switch_on(ini.GET(kSection, "monochrome", nullptr));
  s.large = switch_on(ini.GET(kSection, "largesize", nullptr));
  s.twelve_hour = switch_on(ini.GET(kSection, "12hmode", nullptr));
  s.seconds = switch_on(ini.GET(kSection, "seconds", nullptr));
  s.lock = switch_on(ini.GET(kSection, "lockposition", nullptr));
  const int corner = decimal_setting(ini.GET(kSection, "cornerbind", nullptr));
  // Unlike topmost, an out-of-range corner is not wrapped: 7 or -1 become 0 (off).
  s.corner = static_cast<USHORT>(corner >= 0 && corner <= 4 ? corner : 0);
  return s;
}

std::string settings_text(const Settings& s) {
  char text[512];
  // Key names and formats match what read_settings reads, so a written file reads back as the same
  // settings.
  std::snprintf(text, sizeof text,
                "[%s]\nx=%i\ny=%i\ntopmost=%i\nmonochrome=%s\nlargesize=%s\n12hmode=%s\nseconds=%s\n"
                "lockposition=%s\ncornerbind=%i\n",
                kSection, int(s.x), int(s.y), int(s.topmost), yes_no(s.monochrome), yes_no(s.large),
                yes_no(s.twelve_hour), yes_no(s.seconds), yes_no(s.lock), int(s.corner));
  return text;
}

bool write_settings(const char* path, const Settings& s) {
  tvx::app::AtomicFile file(path);
  if (!file.stream()) return false;
  const std::string text = settings_text(s);
  // On a failed write, commit is not reached and the previous file stays as it was.
  if (std::fputs(text.c_str(), file.stream()) == EOF) return false;
  return file.commit();
}

}  // namespace tvx::clk
