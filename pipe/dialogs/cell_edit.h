// One opening of the cell set-up notebook: the record its pages edit (a cell of the table,
// or the cell list's scratch record for a new cell) and how each change reaches the bar.
// The main thread edits the table's own record and then publishes the table (cell_table.h),
// so the worker threads pick the change up with their next snapshot.
#pragma once

#include "pipe/core/monitor.h"

namespace tvx::pipe {

class CellEdit {
 public:
  // index: the edited cell of the table, or -1 for the new cell `scratch`.
  CellEdit(Monitor& m, int index, CELL& scratch);

  Monitor& monitor() const { return m_; }
  bool is_new() const { return id_ == 0; }
  // The record the pages edit. An existing cell is found by its id, so the edit follows
  // it wherever it is in the table.
  CELL& record();
  // The edited cell's place in the table now; -1 for a new cell (or one gone meanwhile).
  int index() const;

  // The record's settings changed in place: the workers get them with the next snapshot.
  void changed();
  // Stops an existing cell, lets `change` alter the record, publishes it and starts the cell
  // again (so a source or a pipe restarts with its new settings); a new cell only changes.
  template <class Change>
  void restart(Change change) {
    const int i = index();
    if (i < 0) {
      change(record());
      return;
    }
    stop_cell(m_, static_cast<size_t>(i));
    change(record());
    changed();
    start_cell(m_, static_cast<size_t>(i));
    changed();
  }
  // Has an enabled cell of the table (not a pipe cell) refreshed by the next update pass.
  void refresh_soon();
  // Repaints the whole bar (colour changes of an existing cell).
  void repaint_bar();

 private:
  Monitor& m_;
  ULONG id_;  // 0: the scratch record
  CELL& scratch_;
};

}  // namespace tvx::pipe
