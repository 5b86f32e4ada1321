// TVX_ADDDLGPAGE: appends a tabbed page to a properties notebook. The caller then loads the
// page's dialog and attaches it with BKM_SETPAGEWINDOWHWND.
#include "library/tavix.h"
#include "platform/win/controls.h"

ULONG TVX_ADDDLGPAGE(HWND dialog, ULONG notebook_id, const char* tab_text, const char* status_text) {
  const ULONG page = LONGFROMMR(WinSendDlgItemMsg(dialog, notebook_id, BKM_INSERTPAGE, nullptr,
                                                  MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, BKA_LAST)));
  if (page == 0) return 0;  // no such notebook
  WinSendDlgItemMsg(dialog, notebook_id, BKM_SETTABTEXT, MPFROMLONG(page), MPFROMP(tab_text));
  WinSendDlgItemMsg(dialog, notebook_id, BKM_SETSTATUSLINETEXT, MPFROMLONG(page), MPFROMP(status_text));
  return page;
}
