// The floating rules; see floating.h.
#include "kit/floating.h"

#include <cstdint>

#include "platform/win/monitors.h"
#include "platform/win/pointer.h"
#include "platform/win/win.h"

namespace tvx::kit {
namespace {

bool pops_up(int topmost) { return topmost == kTopmostPopUp || topmost == kTopmostPopHide; }

}  // namespace

POINTL corner_position(int corner, SIZEL window, const RECTL& area) {
  POINTL p{area.xLeft - 1, area.yBottom - 1};
  if (corner == 1 || corner == 2) p.y = area.yTop - window.cy + 1;
  if (corner == 2 || corner == 4) p.x = area.xRight - window.cx + 1;
  return p;
}

void bind_to_corner(HWND frame, int corner, SIZEL size, CornerMove move) {
  if (corner < 1 || corner > 4) return;
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  const RECTL now{swp.x, swp.y, swp.x + size.cx, swp.y + size.cy};
  const POINTL at = corner_position(corner, size, win::work_area_of(now));
  if (move == CornerMove::Raise) {
    WinSetWindowPos(frame, HWND_TOP, at.x, at.y, 0, 0, SWP_MOVE | SWP_ZORDER);
  } else {
    WinSetWindowPos(frame, NULLHANDLE, at.x, at.y, 0, 0, SWP_MOVE);
  }
}

bool pointer_in(HWND frame, POINTL& at) {
  // Off the frame since the desktop said so: a point outside it, without a round trip to
  // the display every second.
  if (win::pointer_known_outside(frame)) {
    at = {-1, -1};
    return true;
  }
  POINTL pointer{};
  SWP swp{};
  if (!WinQueryPointerPos(HWND_DESKTOP, &pointer) || !WinQueryWindowPos(frame, &swp)) return false;
  at = {pointer.x - swp.x, pointer.y - swp.y};
  return true;
}

void Floating::raise(int topmost) {
  if (pops_up(topmost)) above_ = WinQueryWindow(frame_, QW_PREV);
  WinSetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW);
  raised_ = true;
}

// Back behind the window that was above before the pointer came. Nothing was above, or that
// window is gone: the frame stays where it is.
void Floating::put_back() {
  if (above_ == HWND_TOP || (above_ != NULLHANDLE && WinIsWindow(NULLHANDLE, above_))) {
    WinSetWindowPos(frame_, above_, 0, 0, 0, 0, SWP_ZORDER);
  }
}

void Floating::tick(int topmost, POINTL pointer, SIZEL size, bool pointer_known) {
  if (topmost == kTopmostAlways) {
    raise(topmost);
    return;
  }
  if (!pops_up(topmost)) return;
  const bool inside = pointer_known && pointer.x >= 0 && int64_t{pointer.x} < size.cx && pointer.y >= 0 &&
                      int64_t{pointer.y} < size.cy;
  if (inside && !raised_) {
    raise(topmost);
  } else if (!inside && raised_) {
    if (topmost == kTopmostPopHide) put_back();
    raised_ = false;
  }
}

void Floating::tick(int topmost, SIZEL size) {
  POINTL at{};
  // Only the pop-up modes look at the pointer: the others ask the display nothing.
  const bool known = pops_up(topmost) && pointer_in(frame_, at);
  tick(topmost, at, size, known);
}

void Floating::pointer_moved(int topmost) {
  if (pops_up(topmost) && !raised_) raise(topmost);
}

void Floating::button1_down(bool locked) {
  raised_ = false;
  if (!locked) WinPostMsg(frame_, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), nullptr);
}

}  // namespace tvx::kit
