// The whole configuration file in both directions: the bar-wide settings, the default
// number format, the cells, the fonts, the day and month names and the error texts.
#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "pipe/core/cell.h"
#include "pipe/core/cells_config.h"
#include "pipe/core/settings.h"

namespace tvx::pipe {

// Reads the file into settings (which start as the built-in ones) and returns its cells; the
// cells past kMaxCells go to *unshown (said on standard error). A file that cannot be read
// leaves every built-in value and gives no cells; the fonts are read (or made built-in)
// either way.
std::vector<CELL> load_configuration(const char* path, Settings& settings, bool tcpip,
                                     UnshownCells* unshown = nullptr);

// Writes the whole file; x and y are the bar's position as saved.
void write_configuration(FILE* out, const Settings& settings, std::span<const CELL> cells, LONG x, LONG y,
                         const UnshownCells* unshown = nullptr);

}  // namespace tvx::pipe
