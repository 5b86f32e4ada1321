// The exception dialog (dialog 800): one exception's text, taken from a window title or an
// executable path, its task-list flags and its bar visibility. It edits the working
// exception; the caller stores it when the dialog ends with OK.
#include <cstring>

#include "kit/settings_reload.h"
#include "switcher/dialogs/dialogs.h"
#include "switcher/dialogs/page_util.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

constexpr const char* kKinds[] = {"window title", "executable"};
constexpr const char* kBarChoices[] = {"default", "always", "never"};

// The entry field shows the executable text for kind 1, the working text for kind 0; what
// was typed there is replaced.
void show_text_of_kind(HWND dlg, const SwitcherState& s) {
  const LONG kind = spin_value(dlg, IDC_KIND);
  WinSetDlgItemText(dlg, IDC_TEXT, kind == 1 ? s.executable.data() : s.working.text);
}

void init(HWND dlg, SwitcherState& s) {
  WinSendDlgItemMsg(dlg, IDC_TEXT, EM_SETTEXTLIMIT, MPFROMSHORT(USHORT(s.executable.size() - 1)), nullptr);
  WinSendDlgItemMsg(dlg, IDC_KIND, SPBM_SETARRAY, MPFROMP(kKinds), MPFROMLONG(2));
  WinSendDlgItemMsg(dlg, IDC_KIND, SPBM_SETCURRENTVALUE, MPFROMLONG((s.working.flags & EXC_EXECUTABLE) ? 1 : 0), nullptr);
  set_check(dlg, IDC_HIDE_TASKLIST, s.working.flags & EXC_HIDE_TASKLIST);
  set_check(dlg, IDC_NOT_JUMPABLE, s.working.flags & EXC_NOT_JUMPABLE);
  for (const char* choice : kBarChoices) {
    WinSendDlgItemMsg(dlg, IDC_BAR_VISIBILITY, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), const_cast<char*>(choice));
  }
  WinSendDlgItemMsg(dlg, IDC_BAR_VISIBILITY, LM_SELECTITEM, MPFROMSHORT(USHORT(s.working.flags & EXC_BAR_MASK)),
                    MPFROMLONG(TRUE));
  show_text_of_kind(dlg, s);
}

// After OK and after Cancel alike: the working exception as the dialog shows it.
void take_back(HWND dlg, SwitcherState& s) {
  char text[sizeof s.working.text] = {};
  WinQueryDlgItemText(dlg, IDC_TEXT, sizeof text, text);
  set_text(s.working, text);
  const SHORT bar = selection(dlg, IDC_BAR_VISIBILITY);
  s.working.flags = (checked(dlg, IDC_HIDE_TASKLIST) ? EXC_HIDE_TASKLIST : 0) |
                    (checked(dlg, IDC_NOT_JUMPABLE) ? EXC_NOT_JUMPABLE : 0) |
                    (spin_value(dlg, IDC_KIND) != 0 ? EXC_EXECUTABLE : 0) | (bar < 0 ? 3 : bar & EXC_BAR_MASK);
}

}  // namespace

MRESULT exception_dialog_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  SwitcherState* s = page_state(dlg, msg, mp2);
  if (s) {
    switch (msg) {
      case WM_INITDLG:
        init(dlg, *s);
        return MRFROMLONG(FALSE);
      case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == IDC_KIND && SHORT2FROMMP(mp1) == SPBN_CHANGE) show_text_of_kind(dlg, *s);
        return nullptr;
      case WM_DESTROY:
        take_back(dlg, *s);
        break;
      default:
        break;
    }
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

bool run_exception_dialog(SwitcherState& s, HWND owner, int index, bool copy) {
  const kit::ModalScope modal;  // an outside edit of the file waits until the exception is stored
  if (index >= 0 && static_cast<size_t>(index) < s.model.exceptions().size()) {
    s.working = s.model.exceptions()[static_cast<size_t>(index)];
  }
  if (copy) {
    s.executable.fill(0);
    std::memcpy(s.executable.data(), s.working.text, strnlen(s.working.text, sizeof s.working.text - 1));
  }
  if (WinDlgBox(HWND_DESKTOP, owner, exception_dialog_proc, NULLHANDLE, DLG_EXCEPTION, &s) != DID_OK) return false;
  return s.model.store_exception(s.working, index);
}

}  // namespace tvx::sw
