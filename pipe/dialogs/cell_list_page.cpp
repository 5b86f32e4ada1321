// The "Cells" page's procedure: the list of names kept in step with the table, and the
// buttons; see cell_list.h. Every change shows on the bar at once; the file is written
// when the notebook closes.
#include "pipe/dialogs/cell_list.h"
#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/dialogs.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/dialogs/pages.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

constexpr LONG kNewLogKb = 2;  // what a cell read without a log size gets

LONG selected(HWND page) {
  return LONG(LONGFROMMR(WinSendDlgItemMsg(page, IDC_CELL_LIST, LM_QUERYSELECTION, MPFROMLONG(ULONG(LIT_FIRST)), nullptr)));
}

void select(HWND page, LONG i) {
  WinSendDlgItemMsg(page, IDC_CELL_LIST, LM_SELECTITEM, MPFROMLONG(ULONG(i)), MPFROMLONG(TRUE));
}

void show_name(HWND page, LONG i, const CELL& cell) {
  WinSendDlgItemMsg(page, IDC_CELL_LIST, LM_SETITEMTEXT, MPFROMLONG(ULONG(i)), MPFROMP(cell.name));
}

// The selected cell's index, or -1.
int selected_cell(HWND page, const CellList& l) {
  const LONG i = selected(page);
  return i >= 0 && size_t(i) < l.m.cells.size() ? int(i) : -1;
}

void set_buttons(HWND page, const CellList& l) {
  const LONG n = LONG(l.m.cells.size());
  const LONG i = selected(page);
  for (ULONG id : {IDC_EDIT, IDC_CLONE, IDC_REMOVE}) WinEnableControl(page, id, n > 0);
  WinEnableControl(page, IDC_UP, n > 1 && i > 0);
  WinEnableControl(page, IDC_DOWN, n > 1 && i >= 0 && i < n - 1);
}

void fill(HWND page, CellList& l) {
  // With no cell to copy, a new cell starts enabled, with a log size.
  l.scratch = CELL();
  l.scratch.flags = CELL_ENABLED;
  l.scratch.logsize = kNewLogKb;
  for (const CELL& cell : l.m.cells.cells()) {
    WinSendDlgItemMsg(page, IDC_CELL_LIST, LM_INSERTITEM, MPFROMLONG(ULONG(LIT_END)), MPFROMP(cell.name));
  }
  select(page, 0);
  set_buttons(page, l);
}

void selection_changed(HWND page, CellList& l) {
  if (const int i = selected_cell(page, l); i >= 0) copy_to_scratch(l.scratch, l.m.cells[size_t(i)]);
  set_buttons(page, l);
}

// The set-up for the scratch record as a new cell; OK appends it.
void add_from_scratch(HWND page, CellList& l) {
  l.scratch.work = std::make_shared<CellWork>();
  if (open_cell_setup(l.m, page, -1, l.scratch)) {
    const size_t i = add_cell(l.m, l.scratch);
    WinSendDlgItemMsg(page, IDC_CELL_LIST, LM_INSERTITEM, MPFROMLONG(ULONG(LIT_END)), MPFROMP(l.m.cells[i].name));
    select(page, LONG(i));
  } else {
    l.scratch.work = std::make_shared<CellWork>();  // drops a log the Logging page made
  }
  set_buttons(page, l);
}

// New and Clone start from the selected cell as it is now (an Edit may have changed it).
void from_selected(HWND page, CellList& l) {
  if (const int i = selected_cell(page, l); i >= 0) copy_to_scratch(l.scratch, l.m.cells[size_t(i)]);
}

void edit(HWND page, CellList& l) {
  const int i = selected_cell(page, l);
  if (i < 0) return;
  copy_to_scratch(l.scratch, l.m.cells[size_t(i)]);
  open_cell_setup(l.m, page, i, l.scratch);
  show_name(page, i, l.m.cells[size_t(i)]);
  copy_to_scratch(l.scratch, l.m.cells[size_t(i)]);
  set_buttons(page, l);
}

void remove(HWND page, CellList& l) {
  const int i = selected_cell(page, l);
  if (i < 0) return;
  remove_cell(l.m, size_t(i));
  WinSendDlgItemMsg(page, IDC_CELL_LIST, LM_DELETEITEM, MPFROMLONG(ULONG(i)), nullptr);
  if (l.m.cells.size() > 0) select(page, 0);
  set_buttons(page, l);
}

void move(HWND page, CellList& l, int step) {
  const int i = selected_cell(page, l);
  const int j = i + step;
  if (i < 0 || j < 0 || size_t(j) >= l.m.cells.size()) return;
  swap_cells(l.m, size_t(i), size_t(j));
  show_name(page, i, l.m.cells[size_t(i)]);
  show_name(page, j, l.m.cells[size_t(j)]);
  select(page, j);
  set_buttons(page, l);
}

void command(HWND page, CellList& l, USHORT id) {
  switch (id) {
    case IDC_NEW:
      from_selected(page, l);
      reset_for_new(l.scratch, l.m.settings.texts.numbers);
      add_from_scratch(page, l);
      break;
    case IDC_CLONE:
      from_selected(page, l);
      add_from_scratch(page, l);
      break;
    case IDC_EDIT:
      edit(page, l);
      break;
    case IDC_REMOVE:
      remove(page, l);
      break;
    case IDC_UP:
      move(page, l, -1);
      break;
    case IDC_DOWN:
      move(page, l, +1);
      break;
    default:
      break;
  }
}

}  // namespace

MRESULT cell_list_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CellList* l = page_data<CellList>(page);
  switch (msg) {
    case WM_INITDLG:
      // Stored first: selecting the first entry fills the scratch record.
      l = static_cast<CellList*>(mp2);
      WinSetWindowPtr(page, QWL_USER, l);
      fill(page, *l);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (l && SHORT1FROMMP(mp1) == IDC_CELL_LIST) {
        if (SHORT2FROMMP(mp1) == LN_SELECT) selection_changed(page, *l);
        if (SHORT2FROMMP(mp1) == LN_ENTER) edit(page, *l);
      }
      return nullptr;
    case WM_COMMAND:
      if (!l) break;
      command(page, *l, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_DESTROY:
      WinSetWindowPtr(page, QWL_USER, nullptr);
      break;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::pipe
