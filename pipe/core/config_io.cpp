// Reading and writing the whole configuration file, in the order of its sections.
#include "pipe/core/config_io.h"

#include "pipe/core/cells_config.h"

namespace tvx::pipe {

std::vector<CELL> load_configuration(const char* path, Settings& settings, bool tcpip) {
  std::vector<CELL> cells;
  INIFILE reader(path, "rt");
  if (reader.is_open()) {
    read_bar_settings(reader, settings);
    read_default_numbers(reader, settings);
    cells = load_cells(reader, settings.texts.numbers, tcpip);
    read_names(reader, settings);
    read_error_texts(reader, settings);
  }
  TVX_LOADFONTCFG("desc_font", &settings.desc_font, &reader);
  TVX_LOADFONTCFG("pipe_font", &settings.pipe_font, &reader);
  return cells;
}

void write_configuration(FILE* out, const Settings& settings, std::span<const CELL> cells, LONG x, LONG y) {
  write_bar_settings(out, settings, x, y);
  write_cells(out, cells);
  write_fonts_names_errors(out, settings);
}

}  // namespace tvx::pipe
