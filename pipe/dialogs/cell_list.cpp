// The cell list's operations on the table; see cell_list.h.
#include "pipe/dialogs/cell_list.h"

#include <cstring>

#include "pipe/dialogs/log_buffer.h"

namespace tvx::pipe {

void copy_to_scratch(CELL& scratch, const CELL& cell) {
  static_cast<CELLCONFIG&>(scratch) = cell;
  std::memcpy(scratch.text, cell.text, sizeof scratch.text);
  scratch.width = cell.width;
  scratch.id = 0;
  scratch.work = std::make_shared<CellWork>();
}

void reset_for_new(CELL& scratch, const NUMBERFORMAT& defaults) {
  scratch.type = TYPE_CPULOAD;
  scratch.textcolor = 0;
  scratch.cellcolor = 0;
  scratch.refresh = 1;
  scratch.name[0] = '\0';
  scratch.prefix[0] = '\0';
  scratch.clickapp[0] = '\0';
  scratch.numbers = defaults;
}

size_t add_cell(Monitor& m, CELL& scratch) {
  scratch.text[0] = '\0';
  scratch.width = 0;
  // A logging cell gets its in-memory log, as it would when loaded from the file.
  if (scratch.flags & CELL_LOG) ensure_log_buffer(scratch);
  const size_t i = m.cells.append(std::move(scratch));
  scratch = CELL();
  start_cell(m, i);
  return i;
}

void swap_cells(Monitor& m, size_t i, size_t j) {
  m.cells.swap(i, j);
  repaint_cell(m, i, true);
  repaint_cell(m, j, true);
}

}  // namespace tvx::pipe
