// The bar window: creation and destruction, and one table that maps each message to its
// handler. The description window beside the cells has its own small procedure.
#include "kit/client_window.h"
#include "platform/win/menus.h"
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

POINTL point_of(MPARAM mp1) { return {LONG(SHORT1FROMMP(mp1)), LONG(SHORT2FROMMP(mp1))}; }

// Records the client and its parent frame first, since every later handler reads them from the
// state. The floating helper then attaches to the frame, the drawing resources and both menus
// load, and a 1000 ms timer starts that drives the poll tick. Returning FALSE lets creation go on.
MRESULT on_create(SwitcherState& s, HWND hwnd, MPARAM, MPARAM) {
  s.client = hwnd;
  s.frame = WinQueryWindow(hwnd, QW_PARENT);
  s.floating.attach(s.frame);
  open_drawing_resources(s);
  load_menus(s);
  WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, ID_TIMER, 1000);
  return MRFROMLONG(FALSE);
}

// The timer stops first, so no tick polls the model after it has been released. The menu handles
// are reset so that nothing later destroys them twice.
MRESULT on_destroy(SwitcherState& s, HWND hwnd, MPARAM, MPARAM) {
  WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, ID_TIMER);
  s.model.release();
  close_drawing_resources(s);
  for (HWND* menu : {&s.main_menu, &s.cell_menu}) {
    if (*menu) WinDestroyWindow(*menu);
    *menu = NULLHANDLE;
  }
  return nullptr;
}

// Settings are saved while the frame still exists, because the saved position is read from it.
// WM_QUIT then ends the message loop.
MRESULT on_close(SwitcherState& s, HWND hwnd, MPARAM, MPARAM) {
  hide_description(s);
  save_settings(s);
  WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
  return nullptr;
}

// Only marks the next paint as a full one, so paint_bar draws the body and the cell borders.
// Returning FALSE leaves the actual drawing to that paint.
MRESULT on_erase(SwitcherState& s, HWND, MPARAM, MPARAM) {
  s.full_redraw = true;
  return MRFROMLONG(FALSE);
}

MRESULT on_paint(SwitcherState& s, HWND, MPARAM, MPARAM) {
  paint_bar(s);
  return nullptr;
}

MRESULT on_timer(SwitcherState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // Timers other than the bar's poll timer go to the default procedure.
  if (SHORT1FROMMP(mp1) != ID_TIMER) return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
  poll_tick(s);
  // The pointer matters to the tick only for a description to hide and for the pop-up modes;
  // otherwise the question to the display is saved (an idle bar asks nothing every second).
  if (s.desc_cell < 0 && s.settings.topmost < kit::kTopmostPopUp) {
    s.floating.tick(s.settings.topmost, POINTL{-1, -1}, s.geometry.size(), false);
    return nullptr;
  }
  POINTL at{};
  // With the pointer known, hover runs in timer mode, which can only hide a description, never
  // show one.
  const bool known = kit::pointer_in(s.frame, at);
  if (known) hover(s, at, true);
  s.floating.tick(s.settings.topmost, at, s.geometry.size(), known);
  return nullptr;
}

MRESULT on_mouse_move(SwitcherState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // The floating helper hears of the move before hover updates the description.
  s.floating.pointer_moved(s.settings.topmost);
  hover(s, point_of(mp1), false);
  return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT on_button1_down(SwitcherState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // A nonzero result means the press was on a cell or the bar is locked, so the default procedure
  // handles it. Otherwise button1_down has started a drag and the message is consumed.
  if (button1_down(s, point_of(mp1))) return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  return MRFROMLONG(TRUE);
}

MRESULT on_button_up(SwitcherState& s, HWND, MPARAM mp1, MPARAM, ULONG msg) {
  button_up(s, msg, point_of(mp1));
  return MRFROMLONG(TRUE);
}
MRESULT on_button1_up(SwitcherState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  return on_button_up(s, hwnd, mp1, mp2, WM_BUTTON1UP);
}
MRESULT on_button2_up(SwitcherState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  return on_button_up(s, hwnd, mp1, mp2, WM_BUTTON2UP);
}

MRESULT on_menu_end(SwitcherState& s, HWND, MPARAM, MPARAM) {
  // Clearing this lets poll_tick poll again and lets over_cells accept the pointer.
  s.menu_open = false;
  return nullptr;
}

MRESULT on_command(SwitcherState& s, HWND, MPARAM mp1, MPARAM) {
  run_command(s, SHORT1FROMMP(mp1));
  return nullptr;
}

constexpr kit::MessageRow<SwitcherState> kRoutes[] = {
    {WM_CREATE, on_create},
    {WM_DESTROY, on_destroy},
    {WM_CLOSE, on_close},
    {WM_ERASEBACKGROUND, on_erase},
    {WM_PAINT, on_paint},
    {WM_TIMER, on_timer},
    {WM_MOUSEMOVE, on_mouse_move},
    {WM_BUTTON1DOWN, on_button1_down},
    {WM_BUTTON1UP, on_button1_up},
    {WM_BUTTON2UP, on_button2_up},
    {WM_MENUEND, on_menu_end},
    {WM_COMMAND, on_command},
};

// The state pointer is stored only after the window exists, so earlier messages find it null and
// go to the default procedure.
MRESULT desc_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* s = static_cast<SwitcherState*>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (msg == WM_PAINT && s && s->desc) {
    s->desc->PAINT(&s->settings.desc_font, hwnd);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

bool register_classes(HAB hab) {
  return WinRegisterClass(hab, kBarClass, kit::routed_client_proc<SwitcherState, kRoutes>, 0, 0) &&
         WinRegisterClass(hab, kDescClass, desc_proc, CS_SIZEREDRAW, 0);
}

HWND create_bar_frame(SwitcherState& s) {
  HWND client = NULLHANDLE;
  s.frame = kit::create_floating_frame(kBarClass, ID_FRAME, &s, &client);
  s.client = client;
  return s.frame;
}

bool create_description(SwitcherState& s) {
  s.desc = std::make_unique<DESCWINDOW>();
  if (!s.desc->CREATEWINDOW(kDescClass)) return false;
  WinSetWindowPtr(s.desc->client, QWL_USER, &s);
  return true;
}

}  // namespace tvx::sw
