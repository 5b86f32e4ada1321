// Message boxes. Until the dialog controls draw one, the box is reported on standard
// error and answered with the default button of its style.
#include <cstdio>

#include "platform/win/internal.h"

ULONG WinMessageBox(HWND, HWND, PCSZ text, PCSZ title, ULONG, ULONG style) {
  std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
  switch (style & 0x000F) {
    case MB_OK: return MBID_OK;
    case MB_OKCANCEL: return MBID_OK;
    case MB_RETRYCANCEL: return MBID_RETRY;
    case MB_ABORTRETRYIGNORE: return MBID_ABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL: return MBID_YES;
    case MB_CANCEL: return MBID_CANCEL;
    case MB_ENTER: return MBID_ENTER;
    default: return MBID_OK;
  }
}
