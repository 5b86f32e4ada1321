// The properties notebook: the library's dialog 2100 with the pages "General" (dialog 100,
// general_page.cpp) and "About" (dialog 410). Closing it writes the settings file through
// command 307. It keeps nothing between openings.
#include "clock/clock_window.h"
#include "clock/tvx_clock_res.h"
#include "library/tavix.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::clk {
namespace {

constexpr ULONG kNotebookFrame = 2100;
constexpr ULONG kNotebook = 2101;

// One opening of the notebook: lives on open_properties' stack during the modal loop.
struct NotebookRun {
  ClockState* state;
  HWND general = NULLHANDLE;
  HWND about = NULLHANDLE;
};

MRESULT about_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSetDlgItemText(page, IDC_ABOUT_GROUP, TVX_STRINGS(0));
    WinSetDlgItemText(page, IDC_ABOUT_LINE1, TVX_STRINGS(1));
    WinSetDlgItemText(page, IDC_ABOUT_LINE2, TVX_STRINGS(2));
    return MRFROMLONG(FALSE);
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

// Adds a page with its tab and status texts and attaches the page dialog to it.
HWND add_page(HWND dlg, const char* tab, const char* status, PFNWP proc, ULONG id, PVOID params) {
  const ULONG page_id = TVX_ADDDLGPAGE(dlg, kNotebook, tab, status);
  const HWND book = WinWindowFromID(dlg, kNotebook);
  const HWND page = WinLoadDlg(book, book, proc, NULLHANDLE, id, params);
  WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(page_id), MPFROMHWND(page));
  return page;
}

MRESULT notebook_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* run = static_cast<NotebookRun*>(WinQueryWindowPtr(dlg, QWL_USER));
  if (msg == WM_INITDLG && mp2) {
    run = static_cast<NotebookRun*>(mp2);
    WinSetWindowPtr(dlg, QWL_USER, run);
    WinSetWindowText(dlg, "Tavix Clock - Properties");
    WinSendDlgItemMsg(dlg, kNotebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(ULONG(SYSCLR_DIALOGBACKGROUND)),
                      MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
    run->general = add_page(dlg, "General", "General settings", general_page_proc, DLG_GENERAL, run->state);
    run->about = add_page(dlg, "About", "About Tavix Clock", about_proc, DLG_ABOUT, nullptr);
    WinSendDlgItemMsg(dlg, kNotebook, BKM_SETDIMENSIONS, MPFROM2SHORT(21, 21), MPFROMLONG(BKA_PAGEBUTTON));
    WinSendDlgItemMsg(dlg, kNotebook, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 20), MPFROMLONG(BKA_MAJORTAB));
    return MRFROMLONG(FALSE);
  }
  if (msg == WM_CLOSE && run) {
    WinDestroyWindow(run->general);
    WinDestroyWindow(run->about);
    run->general = run->about = NULLHANDLE;
    post_command(*run->state, CMD_SAVE);
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

}  // namespace

void open_properties(ClockState& s) {
  NotebookRun run{&s};
  WinDlgBox(HWND_DESKTOP, s.frame, notebook_proc, HMODULE(s.library_module), kNotebookFrame, &run);
}

}  // namespace tvx::clk
