// The "cells" section of the configuration file: loading every cell from it and writing
// it back, key by key and item by item.
#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "library/tavix.h"
#include "pipe/core/cell.h"

namespace tvx::pipe {

// The most cells a bar holds: the three-digit keys cell000..cell999. A larger count in a
// file loads this many, so a hostile count never costs more than a few megabytes or a
// pass longer than a thousand cells.
constexpr int kMaxCells = 1000;
// The largest in-memory log (kilobytes) a cell may ask for, as the set-up page offers.
constexpr LONG kMaxLogKb = 64;

// Loads the cells section: count cells (at most kMaxCells), each with its own CellWork and,
// when logging is on, its log buffer. Missing cell keys give disabled cpuload cells;
// mailbox and traffic cells load disabled without TCP/IP.
std::vector<CELL> load_cells(INIFILE& reader, const NUMBERFORMAT& default_numbers, bool tcpip);

// Writes the cells section, ending with an empty line.
void write_cells(FILE* out, std::span<const CELL> cells);

}  // namespace tvx::pipe
