// Reading and writing the whole configuration file, in the order of its sections.
#include "pipe/core/config_io.h"

#include "pipe/core/cells_config.h"
#include "platform/app/user_files.h"

namespace tvx::pipe {

// The reads follow the file's section order. The default number format must be read before the
// cells, because load_cells is handed settings.texts.numbers.
std::vector<CELL> load_configuration(const char* path, Settings& settings, bool tcpip, UnshownCells* unshown) {
  std::vector<CELL> cells;
  INIFILE reader(path, "rt");
  if (reader.is_open()) {
    read_bar_settings(reader, settings);
    read_default_numbers(reader, settings);
    UnshownCells past;
    cells = load_cells(reader, settings.texts.numbers, tcpip, &past);
    if (past.count > 0) {
      // The first count is the file's total: for example, kMaxCells shown plus 3 past them prints
      // kMaxCells+3.
      std::fprintf(stderr, "%s: %s lists %i cells; the bar shows the first %i, and keeps the others as they are\n",
                   app::program_name(), path, kMaxCells + past.count, kMaxCells);
    }
    // The extra cells are kept only when the caller asked for them; otherwise they are dropped
    // after the warning.
    if (unshown != nullptr) *unshown = std::move(past);
    read_names(reader, settings);
    read_error_texts(reader, settings);
  }
  // Reached even when the file could not be opened, so the fonts always get a value.
  TVX_LOADFONTCFG("desc_font", &settings.desc_font, &reader);
  TVX_LOADFONTCFG("pipe_font", &settings.pipe_font, &reader);
  return cells;
}

void write_configuration(FILE* out, const Settings& settings, std::span<const CELL> cells, LONG x, LONG y,
                         const UnshownCells* unshown) {
  write_bar_settings(out, settings, x, y);
  write_cells(out, cells, unshown);
  write_fonts_names_errors(out, settings);
}

}  // namespace tvx::pipe
