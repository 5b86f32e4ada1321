// The "cells" section of the configuration file: loading every cell from it and writing
// it back, key by key and item by item.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/tavix.h"
#include "pipe/core/cell.h"

namespace tvx::pipe {

// The most cells a bar shows: the three-digit keys cell000..cell999. A larger count in a
// file shows this many, so a hostile count never costs more than a few megabytes or a
// pass longer than a thousand cells; the cells past them are kept (UnshownCells).
constexpr int kMaxCells = 1000;
// The largest in-memory log (kilobytes) a cell keeps, as the set-up page offers; a larger
// logsize from a file keeps this much in memory and is written back as it was read.
constexpr LONG kMaxLogKb = 64;

// The cells a file lists past kMaxCells, not shown but kept as they were read, to be
// written back after the shown cells (renumbered from there), so no save loses them.
struct UnshownCells {
  // The keys of one cell in writing order (cell, colors, changeapp, clickapp, log, data,
  // numbers): the value, or none for a line that is just the key; absent keys are absent.
  using Keys = std::vector<std::pair<const char*, std::optional<std::string>>>;
  int count = 0;                            // indexes they take, gaps included
  std::vector<std::pair<int, Keys>> cells;  // by offset from the first unshown index
};

// Loads the cells section: count cells (at most kMaxCells), each with its own CellWork and,
// when logging is on, its log buffer. Missing cell keys give disabled cpuload cells;
// mailbox and traffic cells load disabled without TCP/IP. The cells past kMaxCells go to
// *unshown when it is given.
std::vector<CELL> load_cells(INIFILE& reader, const NUMBERFORMAT& default_numbers, bool tcpip,
                             UnshownCells* unshown = nullptr);

// Writes the cells section, ending with an empty line: the cells, then the unshown ones.
void write_cells(FILE* out, std::span<const CELL> cells, const UnshownCells* unshown = nullptr);

}  // namespace tvx::pipe
