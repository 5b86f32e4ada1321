// The main window's frame and the hand-over of its state; see client_window.h.
#include "kit/client_window.h"

namespace tvx::kit {
namespace {

// The state given to a client that is being created (WM_CREATE has no other way in).
thread_local void* creating = nullptr;

}  // namespace

HWND create_floating_frame(const char* client_class, ULONG frame_id, void* state, HWND* client) {
  ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON | FCF_AUTOICON;
  HWND made = NULLHANDLE;
  creating = state;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, client_class, "", 0, NULLHANDLE, frame_id, &made);
  creating = nullptr;
  *client = frame ? made : NULLHANDLE;
  return frame;
}

void* client_state(HWND client, ULONG msg) {
  if (msg == WM_CREATE && creating) WinSetWindowPtr(client, QWL_USER, creating);
  return WinQueryWindowPtr(client, QWL_USER);
}

}  // namespace tvx::kit
