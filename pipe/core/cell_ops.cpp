// What the main thread does to cells: set a new text (from a worker's message or directly),
// log it, expire, hide, start, stop, remove and copy a cell, and the --print line.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "pipe/core/compose.h"
#include "pipe/core/monitor.h"
#include "pipe/sources/cell_log.h"
#include "pipe/sources/sources.h"
#include "platform/app/user_files.h"
#include "platform/win/win.h"

namespace tvx::pipe {

// Logging comes before the enabled and unchanged checks, so a value is logged even when the cell
// is disabled or shows the same text already.
void set_cell_text(Monitor& m, size_t i, const char* text) {
  if (i >= m.cells.size()) return;
  CELL& cell = m.cells[i];
  const ComposedText composed = compose_cell_text(cell.prefix, cell.empty, text);
  if (composed.value && m.extensions.write_log) m.extensions.write_log(m, i, composed.text, false);
  if (!(cell.flags & CELL_ENABLED) || std::strcmp(composed.text, cell.text) == 0) return;
  std::memcpy(cell.text, composed.text, sizeof cell.text);
  // The change action runs only for a real, non-empty text that differs from the previous one, and
  // only when the cell has a change program and CELL_CHANGEAPP is set.
  if (composed.real && cell.text[0] != '\0' && cell.changeapp[0] != '\0' && (cell.flags & CELL_CHANGEAPP)) {
    run_cell_action(m, i, false);
  }
  update_cell_width(m, i);
  // Advancing text_serial makes any expiry posted with the old serial a no-op in expire_cell. The
  // countdown restarts at refresh + 1 (refresh 30 gives 31), and the clamp keeps a negative
  // refresh at 1 and the +1 from overflowing.
  if (cell.type == TYPE_PIPE && (cell.flags & CELL_EXPIRE)) {
    cell.work->text_serial.fetch_add(1);
    cell.work->refreshcount.store(std::clamp<LONG>(cell.refresh, 0, INT32_MAX - 1) + 1);
  }
  print_cells(m);
}

// A true result from run_action means a waiting action was replaced; a logging cell records that
// in its log, and any other cell reports it once through say_once.
void run_cell_action(Monitor& m, size_t i, bool click) {
  if (i >= m.cells.size() || !m.extensions.run_action) return;
  const CELL& cell = m.cells[i];
  if (!m.extensions.run_action(ActionKey{cell.id, click}, click ? cell.clickapp : cell.changeapp, cell.text)) return;
  if ((cell.flags & CELL_LOG) && m.extensions.write_log) {
    m.extensions.write_log(m, i, "*Action replaced by a newer one before it started*", false);
  } else {
    app::say_once("cell \"" + std::string(cell.name) + "\": " + std::to_string(kMaxRunningActions) +
                  " action programs still run; a waiting action was replaced by a newer one");
  }
}

void write_cell_log(Monitor& m, size_t i, const char* text, bool remove_line_ends) {
  if (i >= m.cells.size()) return;
  CELL& cell = m.cells[i];
  write_log_entry(cell, cell.work->log, m.settings.texts, m.engine.country_query(), text, remove_line_ends);
}

// record.index is only a hint: after a reorder or removal it may be out of range or point at
// another cell, so the cell is looked up again by id.
void apply_cell_text(Monitor& m, const CELLTEXT& record) {
  int i = record.index;
  if (i < 0 || static_cast<size_t>(i) >= m.cells.size() || m.cells[i].id != record.cell_id) {
    i = m.cells.find(record.cell_id);
  }
  if (i < 0) return;  // the cell is gone
  char text[kTextSize];
  // The record's text is copied and terminated here, so set_cell_text never reads past kTextSize
  // even if the sender left no terminator.
  std::memcpy(text, record.text, sizeof text);
  text[kTextSize - 1] = '\0';
  set_cell_text(m, static_cast<size_t>(i), text);
}

void expire_cell(Monitor& m, ULONG cell_id, ULONG text_serial) {
  const int i = m.cells.find(cell_id);
  if (i < 0) return;
  const CELL& cell = m.cells[i];
  // An expiry is dropped when the cell no longer expires, is already hidden, or has received a
  // newer text since the countdown was read.
  if (!(cell.flags & CELL_EXPIRE) || cell.width == 0 || cell.work->text_serial.load() != text_serial) return;
  hide_cell(m, static_cast<size_t>(i));
}

void hide_cell(Monitor& m, size_t i) {
  if (i >= m.cells.size()) return;
  CELL& cell = m.cells[i];
  const LONG old = cell.width;
  cell.text[0] = '\0';
  cell.width = 0;
  // The negative width tells layout how much the bar shrank.
  layout(m, -old);
  print_cells(m);
}

void start_cell(Monitor& m, size_t i) {
  if (i >= m.cells.size()) return;
  CELL& cell = m.cells[i];
  cell.work->start_serial.fetch_add(1);
  if (const auto start = source_row(cell.type).start) start(m.engine.source_control(), cell);
  // Only a visible cell is repainted.
  if (cell.width != 0) repaint_cell(m, i, true);
}

void stop_cell(Monitor& m, size_t i) {
  if (i >= m.cells.size()) return;
  if (const auto stop = source_row(m.cells[i].type).stop) stop(m.engine.source_control(), m.cells[i]);
}

void remove_cell(Monitor& m, size_t i) {
  if (i >= m.cells.size()) return;
  // The source is stopped before the cell leaves the table.
  stop_cell(m, i);
  const LONG width = m.cells[i].width;
  m.cells.remove(i);  // the log buffer goes with the cell's work once no worker holds it
  // Indexes after the removed cell shift down, so the hovered and target indexes are cleared
  // rather than left pointing at another cell.
  m.bar.hovered = m.bar.target = -1;
  layout(m, -width);
  print_cells(m);
}

void copy_cell(Monitor& m, size_t i) {
  // Once the clipboard is open, every exit path below must close it again.
  if (i >= m.cells.size() || !WinOpenClipbrd(m.hab)) return;
  const char* text = m.cells[i].text;
  const size_t n = strnlen(text, kTextSize);
  char* copy = new (std::nothrow) char[n + 1];
  if (copy == nullptr) {
    WinCloseClipbrd(m.hab);
    return;
  }
  std::memcpy(copy, text, n);
  copy[n] = '\0';
  WinEmptyClipbrd(m.hab);
  WinSetClipbrdData(m.hab, reinterpret_cast<uintptr_t>(copy), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(m.hab);
  delete[] copy;
}

void run_click_action(Monitor& m, size_t i) {
  if (i >= m.cells.size()) return;
  const CELL& cell = m.cells[i];
  if (cell.clickapp[0] != '\0' && (cell.flags & CELL_CLICKAPP)) run_cell_action(m, i, true);
}

void print_cells(Monitor& m) {
  if (!m.printer) return;
  const std::string line = m.print_format == StatusFormat::I3bar
                               ? i3bar_status(m.cells.cells(), m.settings.textcolor, m.settings.cellcolor)
                               : plain_status(m.cells.cells());
  // An unchanged status line is not printed again; m.printed holds the last line sent to the
  // printer.
  if (line == m.printed) return;
  m.printed = line;
  m.printer->print(line);
}

}  // namespace tvx::pipe
