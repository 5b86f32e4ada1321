// System values: screen size from the backend, the rest fixed.
#include "platform/win/core/frame_metrics.h"
#include "platform/win/core/internal.h"

using namespace tvx::win;

// The screen size is asked of the backend on each call, while every other listed value is a
// constant; any id not listed yields 0 rather than an error.
LONG WinQuerySysValue(HWND, LONG id) {
  switch (id) {
    case SV_CXSCREEN: return backend().screen_size().cx;
    case SV_CYSCREEN: return backend().screen_size().cy;
    case SV_CXICON:
    case SV_CYICON: return 32;
    case SV_CXPOINTER:
    case SV_CYPOINTER: return 32;
    case SV_DBLCLKTIME: return kDoubleClickMs;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return kClickSlop;
    case SV_CYTITLEBAR: return kTitleBarHeight;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME: return kDialogBorder;
    case SV_CXBORDER:
    case SV_CYBORDER: return 1;
    default: return 0;
  }
}
