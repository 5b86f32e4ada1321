// The clock as a floating window: the display-on-top rules run on every timer tick and on
// pointer moves, and corner binding puts the frame one pixel past the screen's edges.
#include <cstdint>

#include "clock/clock_window.h"
#include "clock/layout.h"
#include "platform/win/win.h"

namespace tvx::clk {
namespace {

bool pops_up(const ClockState& s) { return s.settings.topmost == 2 || s.settings.topmost == 3; }

bool pointer_inside(const ClockState& s) {
  POINTL pointer;
  SWP swp;
  if (!WinQueryPointerPos(HWND_DESKTOP, &pointer) || !WinQueryWindowPos(s.frame, &swp)) return false;
  const int64_t dx = int64_t(pointer.x) - swp.x, dy = int64_t(pointer.y) - swp.y;
  return dx >= 0 && dx < current_width(s) && dy >= 0 && dy < current_height(s);
}

// Back behind the window that was in front before the pointer came. Nothing was in front,
// or that window is gone: the frame stays where it is.
void put_back(ClockState& s) {
  if (s.neighbour == HWND_TOP || (s.neighbour != NULLHANDLE && WinIsWindow(NULLHANDLE, s.neighbour))) {
    WinSetWindowPos(s.frame, s.neighbour, 0, 0, 0, 0, SWP_ZORDER);
  }
}

}  // namespace

void bring_to_top(ClockState& s) {
  if (pops_up(s)) s.neighbour = WinQueryWindow(s.frame, QW_PREV);
  WinSetWindowPos(s.frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW);
  s.raised = true;
}

void apply_topmost_rules(ClockState& s) {
  if (pops_up(s)) {
    const bool inside = pointer_inside(s);
    if (inside && !s.raised) {
      bring_to_top(s);
    } else if (!inside && s.raised) {
      if (s.settings.topmost == 3) put_back(s);
      s.raised = false;
    }
  } else if (s.settings.topmost == 1) {
    bring_to_top(s);
  }
}

void bind_to_corner(ClockState& s) {
  if (s.settings.corner == 0) return;
  const POINTL at =
      corner_position(s.settings.corner, current_width(s), current_height(s),
                      WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  WinSetWindowPos(s.frame, NULLHANDLE, at.x, at.y, 0, 0, SWP_MOVE);
}

}  // namespace tvx::clk
