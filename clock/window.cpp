// The clock's client window: creation and destruction, and one table that maps each
// message to its handler. Commands, painting, the menu and the notebook live in their own
// files (clock_window.h lists them).
#include "clock/clock_window.h"
#include "clock/layout.h"
#include "clock/tvx_clock_res.h"
#include "kit/client_window.h"
#include "platform/gpi/gpi.h"
#include "platform/win/win.h"

namespace tvx::clk {
namespace {

// Records both window handles and attaches the floating behaviour to the frame before the timer
// starts. Returning FALSE lets the window creation go on.
MRESULT on_create(ClockState& s, HWND hwnd, MPARAM, MPARAM) {
  s.client = hwnd;
  s.frame = WinQueryWindow(hwnd, QW_PARENT);
  s.floating.attach(s.frame);
  s.canvas.open(window_width(true, true), window_height(true));  // room for the largest face
  load_menu(s);
  WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, ID_TIMER, 1000);
  return MRFROMLONG(FALSE);
}

// Each strip handle and the menu are reset to NULLHANDLE after they are freed, so a later pass
// finds nothing left to free.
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

// Only sets the flag and returns FALSE. Nothing is erased here.
MRESULT on_erase(ClockState& s, HWND, MPARAM, MPARAM) {
  s.erase = true;
  return MRFROMLONG(FALSE);
}

MRESULT on_paint(ClockState& s, HWND, MPARAM, MPARAM) {
  paint_clock(s);
  return nullptr;
}

// Timers other than ID_TIMER go to the default procedure. The clock's own one-second tick repaints
// the face and passes the current topmost mode and size to the floating logic.
MRESULT on_timer(ClockState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) != ID_TIMER) return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
  invalidate_refresh(s);
  s.floating.tick(s.settings.topmost, current_size(s));
  return nullptr;
}

// The lock setting goes along with the press. Returning TRUE marks the message as handled.
MRESULT on_button1_down(ClockState& s, HWND, MPARAM, MPARAM) {
  s.floating.button1_down(s.settings.lock);
  return MRFROMLONG(TRUE);
}

MRESULT on_button2_click(ClockState& s, HWND, MPARAM, MPARAM) {
  s.floating.clear_raised();
  show_menu(s);
  return MRFROMLONG(TRUE);
}

// After the floating logic sees the move, the message still reaches the default procedure.
MRESULT on_mouse_move(ClockState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  s.floating.pointer_moved(s.settings.topmost);
  return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

// The settings are saved before WM_QUIT is posted, so the file is written while the window still
// exists.
MRESULT on_close(ClockState& s, HWND hwnd, MPARAM, MPARAM) {
  save_settings(s);
  WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
  return nullptr;
}

MRESULT on_command(ClockState& s, HWND, MPARAM mp1, MPARAM) {
  run_command(s, SHORT1FROMMP(mp1));
  return nullptr;
}

constexpr kit::MessageRow<ClockState> kRoutes[] = {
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

// Width depends on both size and seconds; height depends on size alone. The X11 test expects large
// with seconds to be 134 by 33.
LONG current_width(const ClockState& s) { return window_width(s.settings.large, s.settings.seconds); }
LONG current_height(const ClockState& s) { return window_height(s.settings.large); }
SIZEL current_size(const ClockState& s) { return {current_width(s), current_height(s)}; }

bool register_client_class(HAB hab) {
  return WinRegisterClass(hab, kClientClass, kit::routed_client_proc<ClockState, kRoutes>, 0, 0) != FALSE;
}

// The client handle comes back through the out-pointer. Both handles are stored here as well as in
// on_create.
HWND create_clock_frame(ClockState& state) {
  HWND client = NULLHANDLE;
  state.frame = kit::create_floating_frame(kClientClass, ID_FRAME, &state, &client);
  state.client = client;
  return state.frame;
}

}  // namespace tvx::clk
