// The Info dialog (dialog 500): the switch-list data of the cell the cell menu was opened on,
// each value in hexadecimal and in decimal or by name.
#include <cstdio>

#include "switcher/dialogs/dialogs.h"
#include "switcher/dialogs/page_util.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

const char* visibility_name(ULONG v) {
  // Any other value gives an empty name, so the field shows for example "0x00000007 ()".
  return v == SWL_VISIBLE ? "visible" : v == SWL_INVISIBLE ? "invisible" : v == SWL_GRAYED ? "grayed" : "";
}
const char* jump_name(ULONG j) { return j == SWL_JUMPABLE ? "jumpable" : j == SWL_NOTJUMPABLE ? "not jumpable" : ""; }

void show_number(HWND dlg, ULONG id, ULONG value) {
  char text[128];
  // The value appears both unsigned in hex and as a signed number, so 0xFFFFFFFF shows as
  // "0xFFFFFFFF (-1)".
  std::snprintf(text, sizeof text, "0x%08X (%i)", unsigned(value), int(static_cast<LONG>(value)));
  WinSetDlgItemText(dlg, id, text);
}

void show_named(HWND dlg, ULONG id, ULONG value, const char* name) {
  char text[128];
  std::snprintf(text, sizeof text, "0x%08X (%s)", unsigned(value), name);
  WinSetDlgItemText(dlg, id, text);
}

void fill(HWND dlg, const SWCNTRL& c) {
  WinSendDlgItemMsg(dlg, IDC_INFO_ICON, SM_SETHANDLE, MPFROMLONG(ULONG(c.hwndIcon)), nullptr);
  // szSwtitle may fill its array with no terminator. The precision bound and the one extra byte
  // keep the copy bounded and terminated.
  char title[sizeof c.szSwtitle + 1] = {};
  std::snprintf(title, sizeof title, "%.*s", int(sizeof c.szSwtitle), c.szSwtitle);
  WinSetDlgItemText(dlg, IDC_INFO_TITLE, title);
  show_number(dlg, IDC_INFO_HWND, static_cast<ULONG>(c.hwnd));
  // The style is read from the live window, not from the switch entry.
  show_number(dlg, IDC_INFO_STYLE, WinQueryWindowULong(c.hwnd, QWL_STYLE));
  show_number(dlg, IDC_INFO_PROG, static_cast<ULONG>(c.hprog));
  show_number(dlg, IDC_INFO_PID, c.idProcess);
  show_number(dlg, IDC_INFO_SESSION, c.idSession);
  show_named(dlg, IDC_INFO_VISIBILITY, c.uchVisibility, visibility_name(c.uchVisibility));
  show_named(dlg, IDC_INFO_JUMP, c.fbJump, jump_name(c.fbJump));
  show_named(dlg, IDC_INFO_TYPE, c.bProgType, program_type_name(c.bProgType));
  WinSetDlgItemText(dlg, IDC_INFO_PATH, executable_path(c.idProcess).c_str());
}

}  // namespace

MRESULT info_dialog_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      // mp2 is the SWCNTRL that run_info_dialog passes. A null one leaves the fields as the
      // resource defines them.
      if (mp2) fill(dlg, *static_cast<const SWCNTRL*>(mp2));
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
    case WM_CLOSE:
      // The icon belongs to the task, not to the dialog: it must survive the dialog's end.
      WinSendDlgItemMsg(dlg, IDC_INFO_ICON, SM_SETHANDLE, nullptr, nullptr);
      if (msg == WM_COMMAND) {
        // Any command ends the dialog with its id. WM_CLOSE instead falls through to the default
        // procedure once the icon is detached.
        WinDismissDlg(dlg, SHORT1FROMMP(mp1));
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

void run_info_dialog(SwitcherState& s) {
  // current_cell may be -1 or past the cells after a poll has shrunk them.
  if (!s.model.is_cell(s.current_cell)) return;
  // The dialog reads a local copy, so a rebuild of cells_ while the modal dialog runs does not
  // change what it shows.
  const SWCNTRL task = s.model.cells()[static_cast<size_t>(s.current_cell)].swctl;
  WinDlgBox(HWND_DESKTOP, s.frame, info_dialog_proc, NULLHANDLE, DLG_INFO, const_cast<SWCNTRL*>(&task));
}

}  // namespace tvx::sw
