// Control helpers of the settings pages; see page_util.h.
#include "pipe/dialogs/page_util.h"

#include <cstdio>

#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {

void set_spin(HWND page, ULONG id, LONG lower, LONG upper, LONG value) {
  // SPBM_SETLIMITS takes the upper limit first and the lower limit second.
  WinSendDlgItemMsg(page, id, SPBM_SETLIMITS, MPFROMLONG(ULONG(upper)), MPFROMLONG(ULONG(lower)));
  WinSendDlgItemMsg(page, id, SPBM_SETCURRENTVALUE, MPFROMLONG(ULONG(value)), nullptr);
}

LONG spin_value(HWND page, ULONG id) {
  LONG value = 0;
  // SPBQ_DONOTUPDATE leaves the spin field's text as typed. value stays 0 when nothing is written
  // into it.
  WinSendDlgItemMsg(page, id, SPBM_QUERYVALUE, &value, MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
  return value;
}

void read_item(HWND page, ULONG id, char* field, size_t size) {
  if (size == 0) return;
  // The field is cleared first, so a failed query leaves an empty string. The last byte is forced
  // to zero afterwards.
  field[0] = '\0';
  WinQueryDlgItemText(page, id, static_cast<LONG>(size), field);
  field[size - 1] = '\0';
}

void fill_entry(HWND page, ULONG id, const char* text, LONG limit) {
  WinSendDlgItemMsg(page, id, EM_SETTEXTLIMIT, MPFROMSHORT(USHORT(limit)), nullptr);
  WinSetDlgItemText(page, id, text);
}

void show_item(HWND page, ULONG id, bool shown) { WinShowWindow(WinWindowFromID(page, id), shown ? TRUE : FALSE); }

void enable_items(HWND page, ULONG first, ULONG last, bool enabled) {
  // The range is inclusive and goes by id value, so it covers whatever controls hold the ids in
  // between. When first > last, nothing is changed.
  for (ULONG id = first; id <= last; ++id) WinEnableControl(page, id, enabled ? TRUE : FALSE);
}

bool checked(HWND page, ULONG id) { return WinQueryButtonCheckstate(page, id) != 0; }

bool browse_for_file(HWND page, ULONG field, const char* title) {
  FILEDLG fd{};
  fd.cbSize = sizeof fd;
  fd.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  fd.pszTitle = title;
  // The dialog opens on the field's current text. szFullFile is an array, so the sized overload
  // bounds the copy.
  read_item(page, field, fd.szFullFile);
  // Cancel or a failed dialog returns false and leaves the field as it was.
  if (!WinFileDlg(HWND_DESKTOP, page, &fd) || fd.lReturn != LONG(DID_OK)) return false;
  WinSetDlgItemText(page, field, fd.szFullFile);
  return true;
}

}  // namespace tvx::pipe
