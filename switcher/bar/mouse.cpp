// The pointer over the bar: the description of the cell under it, dragging from the grip, and
// the clicks on cells (switch or hide, menu, and the two-button chords that hide or close).
#include "platform/win/win.h"
#include "switcher/bar/switcher_state.h"

namespace tvx::sw {
namespace {

bool over_cells(const SwitcherState& s, POINTL p) { return s.geometry.in_cell_area(p) && !s.menu_open; }

}  // namespace

void hide_description(SwitcherState& s) {
  if (s.desc && s.desc_cell >= 0) s.desc->HIDE();
  s.desc_cell = -1;
}

void hover(SwitcherState& s, POINTL p, bool from_timer) {
  const int i = over_cells(s, p) ? s.geometry.hit_test(p) : -1;
  if (!s.model.is_cell(i)) {
    hide_description(s);
    return;
  }
  if (i == s.desc_cell || from_timer || !s.desc) return;  // the timer only hides descriptions
  s.desc_cell = i;
  s.desc->SETTEXT(s.model.display_title(i, s.settings.switch_list_titles));
  s.desc->ADJUSTSIZE(&s.settings.desc_font, s.client);
  SWP swp{};
  WinQueryWindowPos(s.frame, &swp);
  const POINTL b = s.geometry.border_corner(i);
  const LONG cell = s.geometry.cell;
  s.desc->ADJUSTPOS(swp.x + b.x, swp.y + b.y, cell, cell, s.geometry.vertical() ? 1 : 0);
}

MRESULT button1_down(SwitcherState& s, POINTL p) {
  s.floating.clear_raised();
  hide_description(s);
  // On a cell the press waits for its release; elsewhere (or while a menu is open) it drags.
  if (over_cells(s, p) || s.settings.lock) return MRFROMLONG(TRUE);
  s.floating.button1_down(false);
  return nullptr;
}

void button_up(SwitcherState& s, ULONG msg, POINTL p) {
  if (s.swallowed == msg) {
    s.swallowed = 0;
    return;
  }
  s.floating.clear_raised();
  hide_description(s);
  const bool b2 = msg == WM_BUTTON2UP;
  if (over_cells(s, p)) {
    const bool other_down = WinGetKeyState(HWND_DESKTOP, b2 ? VK_BUTTON1 : VK_BUTTON2) & 0x8000;
    if (other_down) s.swallowed = b2 ? WM_BUTTON1UP : WM_BUTTON2UP;
    const int i = s.geometry.hit_test(p);
    if (s.model.is_cell(i)) {
      const bool menu_button = b2 != s.settings.swap_buttons;
      if (menu_button && !other_down) {
        open_cell_menu(s, i, p);
      } else if (menu_button) {
        s.model.hide(i);
      } else if (!other_down) {
        s.model.toggle(i);
      } else {
        s.model.close(i);
      }
      return;
    }
  }
  if (b2) open_main_menu(s, p);
}

}  // namespace tvx::sw
