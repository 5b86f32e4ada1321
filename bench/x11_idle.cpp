// A window that idles like the suite's floating windows: a 300 x 30 frame on the X
// display with a one-second timer that repaints a clock-sized part. bench/idle_cpu.sh
// measures its processor time; it runs until closed or for the seconds given.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/backend_choice.h"
#include "platform/win/win.h"

namespace {

constexpr ULONG kTick = 1;

MRESULT idle_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      WinStartTimer(0, hwnd, kTick, 1000);
      return nullptr;
    case WM_TIMER: {
      RECTL part{6, 5, 120, 25};
      WinInvalidateRect(hwnd, &part, FALSE);
      return nullptr;
    }
    case WM_PAINT: {
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
      WinFillRect(hps, &r, CLR_BLACK);
      char text[16];
      const std::time_t now = std::time(nullptr);
      const int n = int(std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&now)));
      GpiSetColor(hps, CLR_GREEN);
      POINTL at{10, 10};
      GpiCharStringAt(hps, &at, n, text);
      WinEndPaint(hps);
      return nullptr;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
  tvx::choose_display(tvx::Display::Automatic);
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "IdleBar", idle_proc, 0, 0);
  ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN;
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "IdleBar", "Tavix idle", 0, 0, 1, &client);
  WinSetWindowPos(frame, HWND_TOP, 200, 200, 300, 30, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  if (seconds > 0) WinStartTimer(hab, client, 2, ULONG(seconds * 1000));
  QMSG msg;
  while (WinGetMsg(hab, &msg, NULLHANDLE, 0, 0)) {
    if (msg.msg == WM_TIMER && LONGFROMMP(msg.mp1) == 2) break;
    WinDispatchMsg(hab, &msg);
  }
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
