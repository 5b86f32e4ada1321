// The properties notebook's "Cells" page (dialog 100) over the cell table: the list of the
// cells' names and its buttons New, Edit, Clone, Remove, Up and Down. A new cell starts as
// a copy of the selected one in the scratch record, which the set-up notebook edits; only
// its OK adds it to the table. The operations on the table are here as functions too.
#pragma once

#include "pipe/core/monitor.h"

namespace tvx::pipe {

// What the page keeps while the notebook is open.
struct CellList {
  explicit CellList(Monitor& monitor) : m(monitor) {}
  Monitor& m;
  CELL scratch;  // the template of a new cell
};

// The scratch record becomes a copy of cell (settings, text and width) with a work of its
// own: no log buffer, no pipe.
void copy_to_scratch(CELL& scratch, const CELL& cell);
// The template of "~New": cpuload, default colours, refresh 1, no name, prefix or click
// program, the default number format; the rest stays as copied from the selected cell.
void reset_for_new(CELL& scratch, const NUMBERFORMAT& defaults);
// Appends the confirmed scratch record to the table as a new cell, shown from its first
// text on, and starts it; the scratch record is cleared. Returns the cell's index.
size_t add_cell(Monitor& m, CELL& scratch);
// Exchanges the neighbouring cells i and j (everything moves with a cell) and repaints both.
void swap_cells(Monitor& m, size_t i, size_t j);

}  // namespace tvx::pipe
