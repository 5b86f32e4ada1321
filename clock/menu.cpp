// The clock's pop-up menu 300 (template in resources.cpp): loaded with the client, shown at
// the pointer on a button-2 click. Its items post 310 (Properties) and 308 (Close).
#include "clock/clock_window.h"
#include "clock/tvx_clock_res.h"
#include "platform/win/menus.h"

namespace tvx::clk {

void load_menu(ClockState& s) { s.menu = WinLoadMenu(s.client, NULLHANDLE, IDM_POPUP); }

void show_menu(ClockState& s) {
  POINTL at;
  if (!s.menu || !WinQueryPointerPos(HWND_DESKTOP, &at)) return;
  WinPopupMenu(HWND_DESKTOP, s.client, s.menu, at.x, at.y, 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
}

}  // namespace tvx::clk
