// The start-up failure report; see startup_report.h.
#include "kit/startup_report.h"

#include <cstdio>

#include "platform/win/win.h"

namespace tvx::kit {
namespace {

constexpr ULONG kErrorBoxId = 8999;

}  // namespace

void StartupReport::fail(HAB hab, HMQ hmq, HWND frame, HWND client) {
  failed_ = true;
  if (ERRINFO* info = WinGetErrorInfo(hab)) {
    if (frame && client) {
      WinMessageBox(HWND_DESKTOP, frame, WinErrorInfoText(info), title_, kErrorBoxId,
                    MB_CANCEL | MB_ICONHAND | MB_MOVEABLE);
    } else {
      // No window to own a box yet: whoever started the program from a terminal learns why.
      std::fprintf(stderr, "%s %s\n", title_, WinErrorInfoText(info));
    }
    WinFreeErrorInfo(info);
  }
  if (client) {
    WinPostMsg(client, WM_QUIT, nullptr, nullptr);
  } else {
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
  }
}

}  // namespace tvx::kit
