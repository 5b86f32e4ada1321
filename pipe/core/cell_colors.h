// The colours a cell is painted in: its own (or the bar's) text and background colour, or
// those of the first colour rule its value matches.
#pragma once

#include "pipe/core/cell.h"

namespace tvx::pipe {

// Platform colour values (CLR_*).
struct CellColors {
  LONG text;
  LONG back;
};

// True when the value text satisfies the rule: by length first, then ignoring case, so
// whole numbers without leading zeros compare by value. A rule that is off never matches.
bool rule_matches(const COLORRULE& rule, const char* value);

// The colours of the cell's current text; bar_text and bar_cell are the bar-wide colour
// indexes that colour value 0 stands for.
CellColors effective_colors(const CELL& cell, int bar_text, int bar_cell);

}  // namespace tvx::pipe
