// The clock's client window: creation and destruction, and one table that maps each
// message to its handler. Commands, painting, the topmost rules and the notebook live in
// their own files (clock_window.h lists them).
#include "clock/clock_window.h"
#include "clock/layout.h"
#include "clock/tvx_clock_res.h"
#include "platform/gpi/gpi.h"
#include "platform/win/win.h"

namespace tvx::clk {
namespace {

// The state being given to a client that is being created (WM_CREATE has no other way in).
thread_local ClockState* creating = nullptr;

ClockState* state_of(HWND client) { return static_cast<ClockState*>(WinQueryWindowPtr(client, QWL_USER)); }

using Handler = MRESULT (*)(ClockState&, HWND, MPARAM, MPARAM);

MRESULT on_create(ClockState& s, HWND hwnd, MPARAM, MPARAM) {
  s.client = hwnd;
  s.frame = WinQueryWindow(hwnd, QW_PARENT);
  for (int i = 0; i < 4; ++i) {
    const bool large = i & 1;
    const Metrics& m = metrics(large);
    s.strips[i] = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, IDB_MONTHS_SMALL + i, 12 * m.month_width, m.month_height);
  }
  s.canvas.open(window_width(true, true), window_height(true));  // room for the largest face
  load_menu(s);
  WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, ID_TIMER, 1000);
  return MRFROMLONG(FALSE);
}

MRESULT on_destroy(ClockState& s, HWND hwnd, MPARAM, MPARAM) {
  WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, ID_TIMER);
  for (HBITMAP& strip : s.strips) {
    if (strip) GpiDeleteBitmap(strip);
    strip = NULLHANDLE;
  }
  s.canvas.close();
  if (s.menu) WinDestroyWindow(s.menu);
  s.menu = NULLHANDLE;
  return nullptr;
}

MRESULT on_erase(ClockState& s, HWND, MPARAM, MPARAM) {
  s.erase = true;
  return MRFROMLONG(FALSE);
}

MRESULT on_paint(ClockState& s, HWND, MPARAM, MPARAM) {
  paint_clock(s);
  return nullptr;
}

MRESULT on_timer(ClockState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) != ID_TIMER) return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
  invalidate_refresh(s);
  apply_topmost_rules(s);
  return nullptr;
}

MRESULT on_button1_down(ClockState& s, HWND, MPARAM, MPARAM) {
  s.raised = false;
  if (!s.settings.lock) WinPostMsg(s.frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), nullptr);
  return MRFROMLONG(TRUE);
}

MRESULT on_button2_click(ClockState& s, HWND, MPARAM, MPARAM) {
  s.raised = false;
  show_menu(s);
  return MRFROMLONG(TRUE);
}

MRESULT on_mouse_move(ClockState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if ((s.settings.topmost == 2 || s.settings.topmost == 3) && !s.raised) bring_to_top(s);
  return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT on_close(ClockState& s, HWND hwnd, MPARAM, MPARAM) {
  save_settings(s);
  WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
  return nullptr;
}

MRESULT on_command(ClockState& s, HWND, MPARAM mp1, MPARAM) {
  run_command(s, SHORT1FROMMP(mp1));
  return nullptr;
}

struct Route {
  ULONG msg;
  Handler handler;
};

constexpr Route kRoutes[] = {
    {WM_CREATE, on_create},
    {WM_DESTROY, on_destroy},
    {WM_ERASEBACKGROUND, on_erase},
    {WM_PAINT, on_paint},
    {WM_TIMER, on_timer},
    {WM_BUTTON1DOWN, on_button1_down},
    {WM_BUTTON2CLICK, on_button2_click},
    {WM_MOUSEMOVE, on_mouse_move},
    {WM_CLOSE, on_close},
    {WM_COMMAND, on_command},
};

}  // namespace

LONG current_width(const ClockState& s) { return window_width(s.settings.large, s.settings.seconds); }
LONG current_height(const ClockState& s) { return window_height(s.settings.large); }

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE && creating) WinSetWindowPtr(hwnd, QWL_USER, creating);
  ClockState* s = state_of(hwnd);
  if (s) {
    for (const Route& route : kRoutes) {
      if (route.msg == msg) return route.handler(*s, hwnd, mp1, mp2);
    }
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool register_client_class(HAB hab) { return WinRegisterClass(hab, kClientClass, client_proc, 0, 0) != FALSE; }

HWND create_clock_frame(ClockState& state) {
  ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON | FCF_AUTOICON;
  HWND client = NULLHANDLE;
  creating = &state;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, nullptr, 0, NULLHANDLE, ID_FRAME, &client);
  creating = nullptr;
  state.frame = frame;
  state.client = client;
  return frame;
}

}  // namespace tvx::clk
