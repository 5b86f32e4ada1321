// The bar's client window: its messages (a table), its commands (a table of ranges), the
// one-second tick with the hover check and the display-on-top modes (the kit's floating
// rules), the mouse, and the description window beside the hovered cell.
#include <cstring>
#include <string>

#include "kit/client_window.h"
#include "pipe/core/monitor.h"
#include "pipe/sources/actions.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/win/controls.h"
#include "platform/win/win.h"

namespace tvx::pipe {

namespace {

// The bounds check matters because target keeps its index after cells are removed.
bool has_target(const Monitor& m) { return m.bar.target >= 0 && static_cast<size_t>(m.bar.target) < m.cells.size(); }

// ---- Commands ----

void update_display_page(Monitor& m) {
  const HWND page = m.bar.display_page;
  // Nothing to update while the display page is not open.
  if (!page) return;
  WinCheckButton(page, 231 + m.settings.cornerbind, 1);
  WinCheckButton(page, 211 + m.settings.orientation, 1);
  WinCheckButton(page, 240, m.settings.lockposition ? 1 : 0);
}

// The command is posted rather than called, so the corner is reapplied after the current layout
// finishes. A cornerbind of 0 means the bar is not bound to a corner.
void reapply_corner(Monitor& m) {
  if (m.settings.cornerbind != 0)
    WinPostMsg(m.client, WM_COMMAND, MPFROMSHORT(CMD_CORNERBIND + m.settings.cornerbind), nullptr);
}

// Corners 1 and 3 give orientation 1, the others 0. A mismatch posts an orientation change, and
// its reapply_corner posts the corner command again. By then the orientations agree, so this round
// ends after one repeat.
void bind_to_corner(Monitor& m) {
  kit::bind_to_corner(m.frame, m.settings.cornerbind, bar_size(m), kit::CornerMove::Raise);
  const LONG direction = (m.settings.cornerbind == 1 || m.settings.cornerbind == 3) ? 1 : 0;
  if (direction != m.settings.orientation)
    WinPostMsg(m.client, WM_COMMAND, MPFROMSHORT(CMD_ORIENTATION + direction), nullptr);
}

void cmd_close(Monitor& m, USHORT, MPARAM) { WinPostMsg(m.frame, WM_CLOSE, nullptr, nullptr); }
void cmd_save(Monitor& m, USHORT, MPARAM) { save(m); }
void cmd_properties(Monitor& m, USHORT, MPARAM) {
  if (m.extensions.open_properties) m.extensions.open_properties(m);
}
// The range table limits cmd to CMD_ORIENTATION and CMD_ORIENTATION+1, giving orientation 0 or 1.
// layout with d 0 leaves the x position alone.
void cmd_orientation(Monitor& m, USHORT cmd, MPARAM) {
  m.settings.orientation = cmd - CMD_ORIENTATION;
  layout(m, 0);
  update_display_page(m);
  reapply_corner(m);
}
void cmd_size(Monitor& m, USHORT cmd, MPARAM) {
  // Values 0..3 select bar.heights[size & 3]. Indexes 2 and 3 are the font-based and custom
  // heights that layout fills in.
  m.settings.size = cmd - CMD_SIZE;
  layout(m, 0);
  reapply_corner(m);
}
void cmd_topmost(Monitor& m, USHORT cmd, MPARAM) { m.settings.topmost = cmd - CMD_TOPMOST; }
void cmd_cornerbind(Monitor& m, USHORT cmd, MPARAM) {
  m.settings.cornerbind = cmd - CMD_CORNERBIND;
  if (m.settings.cornerbind != 0) bind_to_corner(m);
}
void cmd_expire(Monitor& m, USHORT, MPARAM mp2) {
  // mp2 packs two values: the low 32 bits form the first argument and the high 32 bits the second.
  const auto both = reinterpret_cast<uintptr_t>(mp2);
  expire_cell(m, static_cast<ULONG>(both & 0xFFFFFFFFu), static_cast<ULONG>(both >> 32));
}
void cmd_lock(Monitor& m, USHORT, MPARAM) { m.settings.lockposition = !m.settings.lockposition; }
// The dialog runs inside a modal scope. The configuration is saved even when no set-up extension
// is present.
void cmd_setup_cell(Monitor& m, USHORT, MPARAM) {
  if (!has_target(m)) return;
  if (m.extensions.open_cell_setup) {
    const kit::ModalScope modal;
    m.extensions.open_cell_setup(m, static_cast<size_t>(m.bar.target));
  }
  save(m);
}
void cmd_copy_cell(Monitor& m, USHORT, MPARAM) {
  if (has_target(m)) copy_cell(m, static_cast<size_t>(m.bar.target));
}
void cmd_remove_cell(Monitor& m, USHORT, MPARAM) {
  if (!has_target(m)) return;
  remove_cell(m, static_cast<size_t>(m.bar.target));
  save(m);
}
void cmd_hide_cell(Monitor& m, USHORT, MPARAM) {
  if (has_target(m)) hide_cell(m, static_cast<size_t>(m.bar.target));
}
// A status bar's click (--i3bar) on the cell with the id in mp2.
void cmd_status_click(Monitor& m, USHORT, MPARAM mp2) {
  // find gives -1 for an id no cell has, and such a click is dropped.
  const int i = m.cells.find(static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2)));
  if (i >= 0) run_click_action(m, static_cast<size_t>(i));
}
void cmd_set_text(Monitor& m, USHORT, MPARAM mp2) {
  // The record was allocated with new by its sender and is owned here. It is applied to the cell,
  // passed to the engine, then deleted. A null record is ignored.
  auto* record = static_cast<CELLTEXT*>(PVOIDFROMMP(mp2));
  if (record == nullptr) return;
  apply_cell_text(m, *record);
  m.engine.text_taken(*record);
  delete record;
}

// Each row maps a range of command ids to one handler. Ranged handlers turn the id into a value by
// subtracting the first id of the range, e.g. CMD_SIZE+2 sets size 2.
constexpr kit::CommandRange<Monitor, MPARAM> kCommands[] = {
    {IDM_CLOSE, IDM_CLOSE, cmd_close},
    {CMD_SAVE, CMD_SAVE, cmd_save},
    {IDM_PROPERTIES, IDM_PROPERTIES, cmd_properties},
    {CMD_ORIENTATION, CMD_ORIENTATION + 1, cmd_orientation},
    {CMD_SIZE, CMD_SIZE + 3, cmd_size},
    {CMD_TOPMOST, CMD_TOPMOST + 3, cmd_topmost},
    {CMD_CORNERBIND, CMD_CORNERBIND + 4, cmd_cornerbind},
    {CMD_EXPIRE, CMD_EXPIRE, cmd_expire},
    {CMD_LOCKPOSITION, CMD_LOCKPOSITION, cmd_lock},
    {IDM_SETUPCELL, IDM_SETUPCELL, cmd_setup_cell},
    {IDM_COPYCELL, IDM_COPYCELL, cmd_copy_cell},
    {IDM_REMOVECELL, IDM_REMOVECELL, cmd_remove_cell},
    {IDM_HIDECELL, IDM_HIDECELL, cmd_hide_cell},
    {CMD_SETTEXT, CMD_SETTEXT, cmd_set_text},
    {CMD_STATUSCLICK, CMD_STATUSCLICK, cmd_status_click},
};

// ---- Messages ----

MRESULT on_create(Monitor& m, HWND hwnd, MPARAM, MPARAM) {
  // The client handle is stored before create_bar_menu, which owns the menu by m.client. The
  // one-second timer drives on_timer.
  m.client = hwnd;
  m.bar.floating.attach(WinQueryWindow(hwnd, QW_PARENT));
  m.engine.set_window(hwnd);
  create_bar_menu(m);
  WinStartTimer(m.hab, hwnd, ID_TICK_TIMER, 1000);
  return nullptr;
}

MRESULT on_destroy(Monitor& m, HWND hwnd, MPARAM, MPARAM) {
  // Every cell is stopped and logged as closed before the engine stops. The engine loses its
  // window last, after the timer and menu are gone.
  for (size_t i = 0; i < m.cells.size(); ++i) {
    stop_cell(m, i);
    if (m.extensions.write_log) m.extensions.write_log(m, i, "*Closed*\n", false);
  }
  m.engine.stop();
  WinStopTimer(m.hab, hwnd, ID_TICK_TIMER);
  destroy_bar_menu(m);
  m.engine.set_window(NULLHANDLE);
  return nullptr;
}

MRESULT on_close(Monitor& m, HWND hwnd, MPARAM, MPARAM) {
  hide_description(m);
  // This saves and ends the message loop instead of destroying the window here.
  save(m);
  WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
  return nullptr;
}

MRESULT on_paint(Monitor& m, HWND, MPARAM, MPARAM) {
  paint_bar(m);
  return nullptr;
}

MRESULT on_erase(Monitor& m, HWND, MPARAM, MPARAM) {
  // Returning FALSE leaves the erase undone. The flag makes the next paint_bar draw the outer
  // frame.
  m.bar.frame_due = true;
  return MRFROMLONG(FALSE);
}

MRESULT on_timer(Monitor& m, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // Ticks of other timers go to the default procedure.
  if (SHORT1FROMMP(mp1) != ID_TICK_TIMER) return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
  m.engine.tick();
  reap_actions();
  POINTL p{};
  // pointer_in fills p with the pointer position relative to the frame. The quiet hover check only
  // updates or hides the description, never opens one, so the tick cannot pop it up.
  const bool known = kit::pointer_in(m.frame, p);
  hover_check(m, p.x, p.y, true);
  m.bar.floating.tick(m.settings.topmost, p, bar_size(m), known);
  return nullptr;
}

MRESULT on_command(Monitor& m, HWND, MPARAM mp1, MPARAM mp2) {
  const USHORT cmd = SHORT1FROMMP(mp1);
  // The workers' texts are no user commands: with a ticking cell on the bar they arrive every
  // second and would take the description away as soon as it shows (a new width still does).
  if (cmd != CMD_SETTEXT && cmd != CMD_EXPIRE && cmd != CMD_STATUSCLICK) hide_description(m);
  kit::run_command(kCommands, m, cmd, mp2);
  return nullptr;
}

MRESULT on_mouse_move(Monitor& m, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  m.bar.floating.pointer_moved(m.settings.topmost);
  // The coordinates are cast to SHORT so positions left of or below the window stay negative.
  hover_check(m, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)), false);
  return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT on_button1_down(Monitor& m, HWND, MPARAM, MPARAM) {
  // The pressed cell becomes the target for the following double-click or menu command.
  m.bar.target = m.bar.hovered;
  hide_description(m);
  m.bar.floating.button1_down(m.settings.lockposition);
  return MRFROMLONG(TRUE);
}

MRESULT on_button1_dblclk(Monitor& m, HWND, MPARAM, MPARAM) {
  m.bar.floating.clear_raised();
  // Lowers any raised floating state before running the cell's click action.
  if (has_target(m)) run_click_action(m, static_cast<size_t>(m.bar.target));
  return MRFROMLONG(TRUE);
}

MRESULT on_context_menu(Monitor& m, HWND, MPARAM mp1, MPARAM) {
  m.bar.floating.clear_raised();
  // The menu acts on the cell under the pointer, or on none (-1), which greys the cell items.
  m.bar.target = m.bar.hovered;
  hide_description(m);
  show_bar_menu(m, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
  return MRFROMLONG(TRUE);
}

MRESULT on_menu_end(Monitor& m, HWND, MPARAM, MPARAM) {
  m.bar.menu_open = false;
  return nullptr;
}

constexpr kit::MessageRow<Monitor> kHandlers[] = {
    {WM_CREATE, on_create},
    {WM_DESTROY, on_destroy},
    {WM_CLOSE, on_close},
    {WM_PAINT, on_paint},
    {WM_ERASEBACKGROUND, on_erase},
    {WM_TIMER, on_timer},
    {WM_COMMAND, on_command},
    {WM_MOUSEMOVE, on_mouse_move},
    {WM_BUTTON1DOWN, on_button1_down},
    {WM_BUTTON1DBLCLK, on_button1_dblclk},
    {WM_CONTEXTMENU, on_context_menu},
    {WM_MENUEND, on_menu_end},
};

}  // namespace

void hide_description(Monitor& m) {
  // A value of -1 means nothing is hovered. Resetting it lets the next hover_check show the
  // description again.
  if (m.bar.hovered == -1) return;
  if (m.desc) m.desc->HIDE();
  m.bar.hovered = -1;
}

void hover_check(Monitor& m, LONG x, LONG y, bool quiet) {
  // The live zone is x 4..width-7 and y 2..height-2. For widths 30 and 40, the bar is 78 wide and
  // x 50 falls in cell 1 (34..73).
  if (x < 4 || x > bar_width(m) - 7 || y < 2 || y > bar_height(m) - 2 || m.bar.menu_open) {
    hide_description(m);
    return;
  }
  const int i = cell_at(m, x);
  // The same cell as before returns early, so the description is not rebuilt on every move.
  if (i == m.bar.hovered) return;
  m.bar.hovered = m.bar.target = i;
  if (i < 0 || quiet || !m.desc) return;
  SWP swp{};
  WinQueryWindowPos(m.frame, &swp);
  const CELL& cell = m.cells[i];
  // The description shows the name, or "name: problem" when the cell reported one.
  m.desc->SETTEXT(cell.problem.empty() ? cell.name : (std::string(cell.name) + ": " + cell.problem).c_str());
  m.desc->ADJUSTSIZE(&m.settings.desc_font, m.client);
  // The description sits at the cell's left edge in screen terms, level with the bar and spanning
  // its inner height.
  m.desc->ADJUSTPOS(swp.x + cell_left(m, static_cast<size_t>(i)), swp.y + 2, 0, bar_height(m) - 4, 0);
}

MRESULT bar_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Routes each message through kHandlers; the routing itself lives in the kit.
  return kit::routed_client_proc<Monitor, kHandlers>(hwnd, msg, mp1, mp2);
}

MRESULT desc_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The Monitor pointer is present only after create_description_window stores it. Until then
  // every message goes to the default procedure.
  auto* m = static_cast<Monitor*>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (msg == WM_PAINT && m != nullptr && m->desc) {
    m->desc->PAINT(&m->settings.desc_font, hwnd);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND create_bar_window(Monitor& m) {
  HWND client = NULLHANDLE;
  m.frame = kit::create_floating_frame(kBarClass, ID_PIPE_ICON, &m, &client);
  m.client = client;
  return m.frame;
}

HWND create_description_window(Monitor& m) {
  // nothrow allocation: a failure returns NULLHANDLE, as does a failed window creation.
  m.desc.reset(new (std::nothrow) DESCWINDOW);
  if (!m.desc || !m.desc->CREATEWINDOW(kDescClass)) return NULLHANDLE;
  WinSetWindowPtr(m.desc->client, QWL_USER, &m);
  return m.desc->frame;
}

}  // namespace tvx::pipe
