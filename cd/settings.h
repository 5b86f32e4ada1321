// The CD player's settings and its configuration file: section "Tavix_CD" read with the
// library's reader, written whole as one exact text (ending in an empty line) through an
// atomic, owner-only save.
#pragma once

#include <string>

#include "platform/base/types.h"

namespace tvx::cd {

struct Settings {
  LONG x = 0, y = 0;  // the frame's lower-left corner on the desktop
  int time_mode = 0;  // 0..3
  int topmost = 1;    // 0 No, 1 Always, 2 Pop-up, 3 Pop/hide
  bool monochrome = false;
  bool large = false;
  int corner = 0;  // 0 off, 1 top left, 2 top right, 3 bottom left, 4 bottom right
  bool lock = false;
  char drive_letter = 'D';  // upper case
  bool autodetect = false;
  bool autoplay = true;
  int track_order = 0;  // 0 normal, 1 loop disc, 2 random (3 rewinds only)
  bool digital_playback = true;
};

constexpr const char* kSection = "Tavix_CD";

// The settings of the file at path, the drive being `detected` unless the file names one
// (and autodetection is off). No file: the built-in defaults; a key the file lacks: off or 0,
// except digital playback, which is on unless the file says "no".
Settings read_settings(const char* path, char detected);
// The whole file as written.
std::string settings_text(const Settings& s);
// Replaces the file at path with settings_text(s); false (old file untouched) on failure.
bool write_settings(const char* path, const Settings& s);

}  // namespace tvx::cd
