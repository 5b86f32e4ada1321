// The cell set-up notebook (dialog 127): notebook 151 with the Cell, Colors, Numbers,
// Programs and Logging pages over one CellEdit. For an existing cell every page applies
// its changes at once and the dialog only closes ("~Close"); for a new cell it edits the
// cell list's scratch record and ends with "~OK" or "~Cancel".
#include "kit/notebook.h"
#include "pipe/dialogs/cell_edit.h"
#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/dialogs.h"
#include "pipe/dialogs/pages.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

// One opening: the edit, and what the shared Colors and Numbers pages are handed.
struct Setup {
  CellEdit edit;
  PageTarget shared;
};

void fill(HWND dlg, Setup& s) {
  if (!s.edit.is_new()) {
    WinShowWindow(WinWindowFromID(dlg, DID_OK), FALSE);
    WinSetDlgItemText(dlg, DID_CANCEL, "~Close");
  }
  WinSendDlgItemMsg(dlg, IDC_SETUP_BOOK, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(ULONG(SYSCLR_DIALOGBACKGROUND)),
                    MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
  const kit::NotebookPage pages[] = {
      {"Cell", "General cell settings", DLG_GENERAL, general_page_proc, &s.edit},
      {"Colors", "Cell color options", DLG_COLORS, colors_page_proc, &s.shared},
      {"Numbers", "Number display options", DLG_NUMBERS, numbers_page_proc, &s.shared},
      {"Programs", "Application settings", DLG_PROGRAMS, programs_page_proc, &s.edit},
      {"Logging", "Cell log settings", DLG_LOGGING, logging_page_proc, &s.edit},
  };
  for (const kit::NotebookPage& page : pages) kit::add_notebook_page(dlg, IDC_SETUP_BOOK, page);
  WinSendDlgItemMsg(dlg, IDC_SETUP_BOOK, BKM_SETDIMENSIONS, MPFROM2SHORT(21, 21), MPFROMLONG(BKA_PAGEBUTTON));
  WinSendDlgItemMsg(dlg, IDC_SETUP_BOOK, BKM_SETDIMENSIONS, MPFROM2SHORT(70, 20), MPFROMLONG(BKA_MAJORTAB));
  WinSendDlgItemMsg(dlg, IDC_SETUP_BOOK, BKM_SETDIMENSIONS, MPFROM2SHORT(0, 0), MPFROMLONG(BKA_MINORTAB));
}

MRESULT setup_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    fill(dlg, *static_cast<Setup*>(mp2));
    return MRFROMLONG(FALSE);
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

}  // namespace

bool open_cell_setup(Monitor& m, HWND owner, int index, CELL& scratch) {
  Setup s{CellEdit(m, index, scratch), PageTarget{&m, nullptr}};
  s.shared.cell = &s.edit;
  // The pages are the notebook's children: they close with it, before the result is in.
  return WinDlgBox(HWND_DESKTOP, owner, setup_proc, NULLHANDLE, DLG_SETUP, &s) == DID_OK;
}

}  // namespace tvx::pipe
