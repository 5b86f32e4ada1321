// The set-up notebook's "Programs" page (dialog 160): the programs started when the cell's
// text changes and when it is double-clicked, each switched on by its check box, stored as
// they are typed or chosen.
#include <cstdio>

#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/dialogs/pages.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

// One action: its check box, command line field and browse button, and what it sets.
struct Action {
  ULONG enable, field, browse;
  ULONG flag;
};
constexpr Action kActions[] = {
    {IDC_CHANGE_ENABLE, IDC_CHANGE_APP, IDC_CHANGE_BROWSE, CELL_CHANGEAPP},
    {IDC_CLICK_ENABLE, IDC_CLICK_APP, IDC_CLICK_BROWSE, CELL_CLICKAPP},
};

char (&command_of(CELL& cell, const Action& a))[kCommandSize] {
  return a.flag == CELL_CHANGEAPP ? cell.changeapp : cell.clickapp;
}

void fill(HWND page, CELL& cell) {
  for (const Action& a : kActions) {
    WinCheckButton(page, a.enable, (cell.flags & a.flag) ? 1 : 0);
    char text[kCommandSize];
    std::snprintf(text, sizeof text, "%.*s", int(kCommandSize - 1), command_of(cell, a));
    fill_entry(page, a.field, text, kCommandSize - 1);
  }
}

// Stores what control id now shows; false when it is none of the page's settings.
bool store(HWND page, CELL& cell, ULONG id, USHORT code) {
  for (const Action& a : kActions) {
    if (id == a.enable && code == BN_CLICKED) {
      cell.flags = checked(page, id) ? (cell.flags | a.flag) : (cell.flags & ~a.flag);
      return true;
    }
    if (id == a.field && code == EN_CHANGE) {
      read_item(page, id, command_of(cell, a));
      return true;
    }
  }
  return false;
}

}  // namespace

MRESULT programs_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CellEdit* edit = page_data<CellEdit>(page);
  switch (msg) {
    case WM_INITDLG:
      edit = static_cast<CellEdit*>(mp2);
      fill(page, edit->record());
      WinSetWindowPtr(page, QWL_USER, edit);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (edit && store(page, edit->record(), SHORT1FROMMP(mp1), SHORT2FROMMP(mp1))) edit->changed();
      return nullptr;
    case WM_COMMAND:
      for (const Action& a : kActions) {
        if (edit && SHORT1FROMMP(mp1) == a.browse) {
          browse_for_file(page, a.field, "Select file to execute");
          return nullptr;
        }
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::pipe
