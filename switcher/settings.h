// The switcher's settings and its configuration file: section "Tavix_Switcher" for the bar,
// "hidefilter" for the exceptions, "other_filters" for the three filters and "desc_font"
// for the description font; read with the library's reader, written whole as one text.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/gpi/gpi.h"
#include "switcher/model/exceptions.h"
#include "switcher/model/filter.h"

namespace tvx::sw {

struct Settings {
  LONG x = 0, y = 0;         // as saved: for West and South where a bar without cells lies
  ULONG orientation = 0;     // 0 East, 1 South, 2 West, 3 North
  USHORT size_mode = 0;      // 0 Small, 1 Large, 2 Fit system icons, 3 Custom
  LONG custom_size = 22;     // cell size of size mode 3
  USHORT corner = 0;         // 0 off, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
  USHORT topmost = 1;        // 0 No, 1 Always, 2 Pop-up, 3 Pop/hide
  bool lock = false;         // no dragging
  bool swap_buttons = false; // the buttons' roles on cells exchanged
  bool switch_list_titles = false;
  int cell_color = 15;       // colour table index; the table's last colour by default
  bool fixed_size = false;
  ULONG fixed_cells = 16;    // 0..255 slots when fixed size is on
  FATTRS desc_font{};
};

// Everything the file holds.
struct Configuration {
  Settings settings;
  FilterSettings filters;
  std::vector<ExceptionEntry> exceptions;  // in file order
};

constexpr const char* kMainSection = "Tavix_Switcher";
constexpr const char* kExceptionSection = "hidefilter";
constexpr const char* kFilterSection = "other_filters";
constexpr const char* kFontSection = "desc_font";

// The file at path; when it cannot be opened, the built-in values (the description font
// as the library gives it either way).
Configuration read_configuration(const char* path);

// Writes the whole file; x and y as they are to be saved.
void write_configuration(FILE* out, const Settings& s, const FilterSettings& filters,
                         const std::vector<ExceptionEntry>& exceptions, LONG x, LONG y);

// Where a bar at (x, y) of the given size is saved: for West the x, for South the y of the
// far end of a bar without cells, so that the next start grows it back to where it was.
POINTL saved_position(LONG x, LONG y, LONG cx, LONG cy, ULONG orientation);

}  // namespace tvx::sw
