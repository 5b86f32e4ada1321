// The edited record and its way to the bar; see cell_edit.h.
#include "pipe/dialogs/cell_edit.h"

#include "platform/win/win.h"

namespace tvx::pipe {

CellEdit::CellEdit(Monitor& m, int index, CELL& scratch)
    : m_(m), id_(index >= 0 && static_cast<size_t>(index) < m.cells.size() ? m.cells[index].id : 0), scratch_(scratch) {}

// The cell is looked up by id on every call, so a reordered table is followed. A deleted cell
// yields -1, and record() then falls back to the scratch record.
int CellEdit::index() const { return id_ == 0 ? -1 : m_.cells.find(id_); }

CELL& CellEdit::record() {
  const int i = index();
  return i < 0 ? scratch_ : m_.cells[static_cast<size_t>(i)];
}

void CellEdit::changed() {
  // Only a cell in the table is published; the scratch record stays private to the notebook.
  if (index() >= 0) m_.cells.publish();
}

void CellEdit::refresh_soon() {
  if (index() < 0) return;
  const CELL& cell = record();
  // Pipe cells get their text from their pipe, so only source cells are scheduled for a refresh.
  if ((cell.flags & CELL_ENABLED) && cell.type != TYPE_PIPE) cell.work->refreshcount.store(1);
}

void CellEdit::repaint_bar() {
  if (index() >= 0 && m_.client) WinInvalidateRect(m_.client, nullptr, FALSE);
}

}  // namespace tvx::pipe
