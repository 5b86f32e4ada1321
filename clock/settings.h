// The clock's settings and its configuration file: section "Tavix_Clock" read with the
// library's reader, written whole as one exact text through an atomic save.
#pragma once

#include <string>

#include "platform/base/types.h"

namespace tvx::clk {

struct Settings {
  LONG x = 0, y = 0;   // the frame's lower-left corner on the desktop
  USHORT topmost = 1;  // 0 No, 1 Always, 2 Pop-up, 3 Pop/hide
  bool monochrome = false;
  bool large = false;
  bool twelve_hour = false;
  bool seconds = true;
  bool lock = false;  // no dragging with mouse button 1
  USHORT corner = 0;  // 0 off, 1 top left, 2 top right, 3 bottom left, 4 bottom right
};

constexpr const char* kSection = "Tavix_Clock";

// The settings of the file at path; the built-in defaults when it cannot be opened, and
// off or 0 for every key the file lacks.
Settings read_settings(const char* path);
// The whole file as written.
std::string settings_text(const Settings& s);
// Replaces the file at path with settings_text(s); false (old file untouched) on failure.
bool write_settings(const char* path, const Settings& s);

}  // namespace tvx::clk
