// The notebook's "Filters" page (dialog 700): the exceptions switch, the three filters and
// the exception list with New, Edit, Clone and Remove.
#include "kit/binding_page.h"
#include "switcher/dialogs/dialogs.h"
#include "switcher/dialogs/page_util.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

// The three filter check boxes, each reading its state from the model's filters. The exceptions
// switch is handled apart in filters_page_proc because it is not among these bindings.
constexpr kit::Binding<SwitcherState> kBindings[] = {
    {IDC_HIDE_PID0, kit::Bind::CheckBox, 1, [](const SwitcherState& s) { return int(s.model.filters().hide_pid0); },
     CMD_HIDE_PID0},
    {IDC_HIDE_INVISIBLE, kit::Bind::CheckBox, 1,
     [](const SwitcherState& s) { return int(s.model.filters().hide_invisible); }, CMD_HIDE_INVISIBLE},
    {IDC_HIDE_NONJUMPABLE, kit::Bind::CheckBox, 1,
     [](const SwitcherState& s) { return int(s.model.filters().hide_nonjumpable); }, CMD_HIDE_NONJUMPABLE},
};

// The list is rebuilt in model order, so list item i is exceptions()[i], which push relies on when
// it passes a selection on as a model index.
void fill_list(HWND page, const SwitcherState& s) {
  WinSendDlgItemMsg(page, IDC_EXCEPTIONS, LM_DELETEALL, nullptr, nullptr);
  for (const ExceptionEntry& e : s.model.exceptions().entries()) {
    WinSendDlgItemMsg(page, IDC_EXCEPTIONS, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), const_cast<char*>(e.text));
  }
  if (!s.model.exceptions().empty()) WinSendDlgItemMsg(page, IDC_EXCEPTIONS, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
}

// Edit, Clone and Remove need a selected entry, so they are disabled while the list is empty. New
// stays enabled.
void enable_buttons(HWND page, const SwitcherState& s) {
  for (ULONG id : {IDC_EDIT, IDC_CLONE, IDC_REMOVE}) {
    WinEnableWindow(WinWindowFromID(page, id), !s.model.exceptions().empty());
  }
}

void push(SwitcherState& s, HWND page, USHORT button) {
  // With nothing selected the query gives LIT_NONE, which is negative, so have is false.
  const SHORT selected = selection(page, IDC_EXCEPTIONS);
  const bool have = selected >= 0 && static_cast<size_t>(selected) < s.model.exceptions().size();
  bool refill = false;
  switch (button) {
    // A blank working entry with index -1 makes a successful store append a new exception.
    case IDC_NEW:
      s.working = ExceptionEntry{};
      refill = run_exception_dialog(s, page, -1, true);
      break;
    case IDC_EDIT:
      if (have) refill = run_exception_dialog(s, page, selected, true);
      break;
    // The selected entry is preloaded, but index -1 makes the copy an addition instead of a
    // replacement.
    case IDC_CLONE:
      if (!have) break;
      s.working = s.model.exceptions()[static_cast<size_t>(selected)];
      refill = run_exception_dialog(s, page, -1, true);
      break;
    case IDC_REMOVE:
      if (!have) break;
      // The model and the list box drop the same position, so indexes stay aligned without a
      // refill.
      s.model.remove_exception(selected);
      WinSendDlgItemMsg(page, IDC_EXCEPTIONS, LM_DELETEITEM, MPFROMSHORT(USHORT(selected)), nullptr);
      if (!s.model.exceptions().empty()) WinSendDlgItemMsg(page, IDC_EXCEPTIONS, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
      break;
    default:
      return;
  }
  // Only a successful store needs a refill: store re-sorts the list, so the edited entry may have
  // moved.
  if (refill) fill_list(page, s);
  enable_buttons(page, s);
}

}  // namespace

MRESULT filters_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // page_state is null until WM_INITDLG delivers the state, and such messages go to the default
  // procedure.
  SwitcherState* s = page_state(page, msg, mp2);
  if (!s) return WinDefDlgProc(page, msg, mp1, mp2);
  switch (msg) {
    case WM_INITDLG:
      set_check(page, IDC_ENABLE, s->model.filters().exceptions_enabled);
      kit::fill_page<SwitcherState>(page, *s, kBindings);
      fill_list(page, *s);
      enable_buttons(page, *s);
      return MRFROMLONG(FALSE);
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1);
      if (id == IDC_ENABLE) {
        s->model.filters().exceptions_enabled = checked(page, IDC_ENABLE);
        // Marking the filters changed makes the next poll rebuild the cells even when the switch
        // list itself is unchanged.
        s->model.filters_changed();
      } else if (kit::notify_page<SwitcherState>(page, id, *s, kBindings, s->client)) {
        s->model.filters_changed();
      }
      return nullptr;
    }
    case WM_COMMAND:
      push(*s, page, SHORT1FROMMP(mp1));
      return nullptr;
    default:
      return WinDefDlgProc(page, msg, mp1, mp2);
  }
}

}  // namespace tvx::sw
