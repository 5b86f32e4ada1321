// The player's client window: creation and destruction, and one table that maps each
// message to its handler. Commands, painting, the buttons, the menu and the notebook live in
// their own files (player_window.h lists them).
#include "cd/layout.h"
#include "cd/player_window.h"
#include "kit/client_window.h"
#include "platform/gpi/gpi.h"
#include "platform/win/controls.h"
#include "platform/win/win.h"

namespace tvx::cd {

// Reads the client handle once per request; after on_destroy clears it, the player's requests are
// dropped instead of being posted to a window that is gone.
void WindowRequests::post(PlayerRequest request) {
  if (const HWND client = client_.load()) WinPostMsg(client, WM_PLAYER, MPFROMLONG(request), nullptr);
}

namespace {

MRESULT on_create(CdState& s, HWND hwnd, MPARAM, MPARAM) {
  // A nonzero stage means this state already went through creation, so a second WM_CREATE changes
  // nothing; FALSE lets the frame's creation go on either way.
  if (s.creation_stage != 0) return MRFROMLONG(FALSE);
  s.creation_stage = 1;
  s.client = hwnd;
  s.frame = WinQueryWindow(hwnd, QW_PARENT);
  s.floating.attach(s.frame);
  // Glyph i comes from resource IDB_TIMEMODE + i, so the array follows the ids 201..208, and a
  // button face is found as glyphs[IDB_x - IDB_TIMEMODE].
  for (ULONG i = 0; i < kGlyphCount; ++i) s.glyphs[i] = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, IDB_TIMEMODE + i, 16, 6);
  for (ULONG i = 0; i < kMarkCount; ++i) s.marks[i] = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, IDB_MARK_READY + i, 6, 5);
  load_menu(s);
  // The requests get their client before the player gets the requests, so anything the player
  // posts from then on finds a window.
  s.requests.set_client(hwnd);
  s.player.set_window(&s.requests);
  // Every 500 ms this timer drives player.tick() and the floating rules in on_timer.
  WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, ID_TIMER, 500);
  return MRFROMLONG(FALSE);
}

MRESULT on_destroy(CdState& s, HWND hwnd, MPARAM, MPARAM) {
  // Stage 0 means creation never ran, so there is nothing to stop or free.
  if (s.creation_stage == 0) return nullptr;
  // The player stops and forgets the window before the client handle is cleared, so it cannot post
  // into a half-destroyed window.
  s.player.stop_running();
  s.player.set_window(nullptr);
  s.requests.set_client(NULLHANDLE);
  s.creation_stage = 0;
  WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, ID_TIMER);
  for (HBITMAP& b : s.glyphs) {
    if (b) GpiDeleteBitmap(b);
    b = NULLHANDLE;
  }
  for (HBITMAP& b : s.marks) {
    if (b) GpiDeleteBitmap(b);
    b = NULLHANDLE;
  }
  return nullptr;
}

MRESULT on_erase(CdState& s, HWND, MPARAM, MPARAM) {
  // Only records the erase in s.erase for the painting code; FALSE is returned.
  s.erase = true;
  return MRFROMLONG(FALSE);
}

MRESULT on_paint(CdState& s, HWND, MPARAM, MPARAM) {
  paint_player(s);
  return nullptr;
}

MRESULT on_timer(CdState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // Timers other than ID_TIMER go to the default procedure.
  if (SHORT1FROMMP(mp1) != ID_TIMER) return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
  s.player.tick();
  s.floating.tick(s.settings.topmost, current_size(s));
  return nullptr;
}

// A button asks for its face: drawn at once on the button's own presentation space.
MRESULT on_control(CdState& s, HWND, MPARAM mp1, MPARAM mp2) {
  const USHORT id = SHORT1FROMMP(mp1);
  // Acts only on BN_PAINT from the five buttons and only with a USERBUTTON present.
  if (id >= ID_BUTTON && id < ID_BUTTON + kButtons && SHORT2FROMMP(mp1) == BN_PAINT && mp2) {
    const auto* ub = static_cast<const USERBUTTON*>(PVOIDFROMMP(mp2));
    draw_button_face(s, id - ID_BUTTON, ub->hps, (ub->fsState & BDS_HILITED) != 0);
  }
  return nullptr;
}

MRESULT on_button1_down(CdState& s, HWND, MPARAM, MPARAM) {
  s.floating.button1_down(s.settings.lock);
  return MRFROMLONG(TRUE);
}

MRESULT on_button2_click(CdState& s, HWND, MPARAM mp1, MPARAM) {
  s.floating.clear_raised();
  show_menu(s, POINTL{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))});
  return MRFROMLONG(TRUE);
}

MRESULT on_mouse_move(CdState& s, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  s.floating.pointer_moved(s.settings.topmost);
  return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT on_close(CdState& s, HWND hwnd, MPARAM, MPARAM) {
  // The settings are written first, then the disc is paused and the player closed, then WM_QUIT
  // ends the message loop.
  save_settings(s);
  s.player.pause_and_close();  // the disc stops when the player closes
  WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
  return nullptr;
}

MRESULT on_command(CdState& s, HWND, MPARAM mp1, MPARAM) {
  run_command(s, SHORT1FROMMP(mp1));
  return nullptr;
}

MRESULT on_player(CdState& s, HWND, MPARAM mp1, MPARAM) {
  switch (LONGFROMMP(mp1)) {
    case RequestMenu: RebuildPlayMenu(s, false); break;
    case RequestEmptyMenu: RebuildPlayMenu(s, true); break;
    case RequestAll: repaint_all(s); break;
    case RequestDigits: invalidate_digits(s); break;
    case RequestText: invalidate_text(s); break;
    default: break;
  }
  // Runs after every player request, unknown ones included, so --print can follow each change.
  print_if_changed(s);
  return nullptr;
}

constexpr kit::MessageRow<CdState> kRoutes[] = {
    {WM_CREATE, on_create},
    {WM_DESTROY, on_destroy},
    {WM_ERASEBACKGROUND, on_erase},
    {WM_PAINT, on_paint},
    {WM_TIMER, on_timer},
    {WM_CONTROL, on_control},
    {WM_BUTTON1DOWN, on_button1_down},
    {WM_BUTTON2CLICK, on_button2_click},
    {WM_MOUSEMOVE, on_mouse_move},
    {WM_CLOSE, on_close},
    {WM_COMMAND, on_command},
    {WM_PLAYER, on_player},
};

}  // namespace

bool register_client_class(HAB hab) {
  // Every message of the class goes through kRoutes; no window words are reserved.
  return WinRegisterClass(hab, kClientClass, kit::routed_client_proc<CdState, kRoutes>, 0, 0) != FALSE;
}

HWND create_player_frame(CdState& state) {
  HWND client = NULLHANDLE;
  // The client handle comes back through the out parameter.
  state.frame = kit::create_floating_frame(kClientClass, ID_FRAME, &state, &client);
  state.client = client;
  return state.frame;
}

}  // namespace tvx::cd
