// TVX_FILLCOLORLIST: the sixteen colour names appended to a list or combination box of a
// dialog, with one of its items selected.
#include "library/tavix.h"
#include "platform/win/controls.h"

void TVX_FILLCOLORLIST(HWND dialog, ULONG id, int selected) {
  for (int i = 0; i < TVX_COLORCOUNT(); ++i) {
    WinSendDlgItemMsg(dialog, id, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(TVX_COLORNAME(i)));
  }
  WinSendDlgItemMsg(dialog, id, LM_SELECTITEM, MPFROMSHORT(USHORT(selected)), MPFROMLONG(TRUE));
}
