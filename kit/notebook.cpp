// The properties notebook frame and the About page; see notebook.h.
#include "kit/notebook.h"

#include <vector>

#include "kit/settings_reload.h"
#include "library/tavix.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"
#include "platform/win/resources.h"

namespace tvx::kit {
namespace {

// The frame's dialog template id in library_module, and the notebook control inside it that every
// page is added to.
constexpr ULONG kNotebookFrame = 2100;
constexpr ULONG kNotebookControl = 2101;

// One opening of the notebook: lives on open_properties' stack during the modal loop.
struct Run {
  const Notebook* notebook;
  std::vector<HWND> pages;  // every page window, About last
  // Set by the first close, so a repeated closing message destroys nothing twice and posts one
  // save.
  bool closed = false;
};

MRESULT about_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // The About texts come from the library's strings at dialog start; the program name is already
    // in the template.
    WinSetDlgItemText(page, ABOUT_GROUP, TVX_STRINGS(0));
    WinSetDlgItemText(page, ABOUT_LINE1, TVX_STRINGS(1));
    WinSetDlgItemText(page, ABOUT_LINE2, TVX_STRINGS(2));
    return MRFROMLONG(FALSE);
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

void fill(HWND dlg, Run& run) {
  const Notebook& nb = *run.notebook;
  WinSetWindowText(dlg, nb.title);
  WinSendDlgItemMsg(dlg, kNotebookControl, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(ULONG(SYSCLR_DIALOGBACKGROUND)),
                    MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
  // Any page without a tab makes the minor tabs zero-sized below, so untabbed pages show no tab at
  // all.
  bool untabbed = false;
  for (const NotebookPage& p : nb.pages) {
    untabbed = untabbed || p.tab == nullptr;
    run.pages.push_back(add_notebook_page(dlg, kNotebookControl, p));
  }
  // About is appended after the program's pages and keeps no window handle for the program.
  const NotebookPage about{"About", nb.about_status, ABOUT_DIALOG, about_proc, nullptr};
  run.pages.push_back(add_notebook_page(dlg, kNotebookControl, about));
  WinSendDlgItemMsg(dlg, kNotebookControl, BKM_SETDIMENSIONS, MPFROM2SHORT(21, 21), MPFROMLONG(BKA_PAGEBUTTON));
  WinSendDlgItemMsg(dlg, kNotebookControl, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 20), MPFROMLONG(BKA_MAJORTAB));
  if (untabbed) WinSendDlgItemMsg(dlg, kNotebookControl, BKM_SETDIMENSIONS, MPFROM2SHORT(0, 0), MPFROMLONG(BKA_MINORTAB));
}

// The pages go (and are forgotten), then the program is told to save.
void close(Run& run) {
  if (run.closed) return;
  run.closed = true;
  // The program's stored handles are cleared before the windows go, so none points at a destroyed
  // page.
  for (const NotebookPage& p : run.notebook->pages) {
    if (p.window) *p.window = NULLHANDLE;
  }
  for (HWND page : run.pages) WinDestroyWindow(page);
  run.pages.clear();
  // Posted, not sent, so the save runs from the client's queue after this procedure returns.
  WinPostMsg(run.notebook->client, WM_COMMAND, MPFROMSHORT(run.notebook->save_command),
             MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

MRESULT frame_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* run = static_cast<Run*>(WinQueryWindowPtr(dlg, QWL_USER));
  // WinDlgBox passes the Run as WM_INITDLG's mp2; kept in QWL_USER, it reaches every later
  // message.
  if (msg == WM_INITDLG && mp2) {
    run = static_cast<Run*>(mp2);
    WinSetWindowPtr(dlg, QWL_USER, run);
    fill(dlg, *run);
    return MRFROMLONG(FALSE);
  }
  if (run && msg == run->notebook->closing_message) close(*run);
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

}  // namespace

HWND add_notebook_page(HWND dlg, ULONG notebook_id, const NotebookPage& p) {
  ULONG id = 0;
  if (p.tab) {
    id = TVX_ADDDLGPAGE(dlg, notebook_id, p.tab, p.status);
  } else {
    id = LONGFROMMR(WinSendDlgItemMsg(dlg, notebook_id, BKM_INSERTPAGE, nullptr,
                                      MPFROM2SHORT(BKA_STATUSTEXTON | BKA_MINOR | BKA_AUTOPAGESIZE, BKA_LAST)));
    // A failed insert returns id 0, and then no status line is set.
    if (id) WinSendDlgItemMsg(dlg, notebook_id, BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(p.status));
  }
  const HWND book = WinWindowFromID(dlg, notebook_id);
  // The page is a child of the notebook control and is attached to the page id just made.
  const HWND page = WinLoadDlg(book, book, p.proc, NULLHANDLE, p.dialog, p.params);
  WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(page));
  if (p.window) *p.window = page;
  return page;
}

void open_properties(HWND owner, ULONG library_module, const Notebook& notebook) {
  const ModalScope modal;
  // The Run lives on this stack until WinDlgBox ends the modal loop, which covers every use of it
  // by frame_proc.
  Run run{&notebook};
  WinDlgBox(HWND_DESKTOP, owner, frame_proc, HMODULE(library_module), kNotebookFrame, &run);
}

void register_about_page(const char* program_name) {
  constexpr ULONG kShown = WS_VISIBLE;
  // Templates are kept by pointer for good; the WC_* names are only known at run time.
  static win::DlgItem items[5];
  static win::DlgTemplate about;
  items[0] = {WC_STATIC, ABOUT_GROUP, nullptr, 4, 4, 172, 78, SS_GROUPBOX | kShown};
  items[1] = {WC_STATIC, ABOUT_NAME, program_name, 30, 60, 120, 10, SS_TEXT | DT_CENTER | DT_VCENTER | kShown};
  items[2] = {WC_STATIC, ABOUT_LINE1, nullptr, 30, 40, 120, 16, SS_TEXT | DT_CENTER | DT_WORDBREAK | kShown};
  items[3] = {WC_STATIC, ABOUT_LINE2, nullptr, 30, 12, 120, 22, SS_TEXT | DT_CENTER | DT_WORDBREAK | kShown};
  items[4] = {WC_STATIC, ABOUT_ICON, "#1", 152, 56, 22, 22, SS_ICON | kShown};
  // A 180 by 85 dialog in 8.Helv; the items with no text are filled by about_proc.
  about = {ABOUT_DIALOG, nullptr, 0, 0, 180, 85, 0, 0, "8.Helv", items};
  win::register_dialogs(NULLHANDLE, {&about});
}

}  // namespace tvx::kit
