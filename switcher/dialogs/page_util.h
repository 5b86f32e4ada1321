// Small helpers the switcher's dialogs share: the state kept in a dialog's QWL_USER word,
// spin buttons, check boxes and list selections.
#pragma once

#include "platform/win/controls.h"
#include "platform/win/dialogs.h"
#include "switcher/bar/switcher_state.h"

namespace tvx::sw {

// The state handed to a page at WM_INITDLG (kept from then on); null before.
inline SwitcherState* page_state(HWND page, ULONG msg, MPARAM mp2) {
  if (msg == WM_INITDLG && mp2) WinSetWindowPtr(page, QWL_USER, mp2);
  return static_cast<SwitcherState*>(WinQueryWindowPtr(page, QWL_USER));
}

inline void set_spin(HWND page, ULONG id, LONG lower, LONG upper, LONG value) {
  WinSendDlgItemMsg(page, id, SPBM_SETLIMITS, MPFROMLONG(ULONG(upper)), MPFROMLONG(ULONG(lower)));
  WinSendDlgItemMsg(page, id, SPBM_SETCURRENTVALUE, MPFROMLONG(ULONG(value)), nullptr);
}

inline LONG spin_value(HWND page, ULONG id) {
  LONG value = 0;
  WinSendDlgItemMsg(page, id, SPBM_QUERYVALUE, &value, MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  return value;
}

inline bool checked(HWND page, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

inline void set_check(HWND page, ULONG id, bool on) {
  WinSendDlgItemMsg(page, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr);
}

inline SHORT selection(HWND page, ULONG id) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(page, id, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
}

}  // namespace tvx::sw
