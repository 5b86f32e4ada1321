// The floating window every program of the suite shows: the four "display on top" modes,
// corner binding with the one-pixel overhang, and dragging with button 1 unless the
// position is locked. A program keeps one Floating beside its settings and calls it from
// its timer tick, its pointer and button messages, and its corner command.
#pragma once

#include "platform/win/win.h"

namespace tvx::kit {

// The `topmost` setting.
enum Topmost : int { kTopmostNo = 0, kTopmostAlways = 1, kTopmostPopUp = 2, kTopmostPopHide = 3 };

// The `cornerbind` setting: 0 off, 1 top left, 2 top right, 3 bottom left, 4 bottom right.
// Where a window of `window` size goes in that corner of `area` (a monitor's work area, right
// and top edges outside): the bound sides one pixel past the area's edges, so that on a
// monitor without panels the window's outer line lies just off the screen; the area's
// lower-left corner less one pixel for corner 0.
POINTL corner_position(int corner, SIZEL window, const RECTL& area);

// How a corner binding moves the frame in the z-order.
enum class CornerMove { KeepOrder, Raise };
// Moves `frame` of `size` into `corner` of the work area of the monitor it is on (the one
// that shows most of it); nothing for corner 0.
void bind_to_corner(HWND frame, int corner, SIZEL size, CornerMove move);

// The pointer in `frame`'s coordinates (-1, -1 when the desktop said it is off the frame);
// false when either position cannot be read.
bool pointer_in(HWND frame, POINTL& at);

// The raised flag and the window that lay just above the frame when it was last raised.
class Floating {
 public:
  explicit Floating(HWND frame = NULLHANDLE) : frame_(frame) {}
  void attach(HWND frame) { frame_ = frame; }

  // The timer tick with the pointer at `pointer` in frame coordinates (`inside` false when it
  // could not be read) and the frame's `size`: Always raises every tick; Pop-up and Pop/hide
  // raise when the pointer entered, and Pop/hide puts the frame back when it left.
  void tick(int topmost, POINTL pointer, SIZEL size, bool pointer_known = true);
  // The same, reading the pointer itself.
  void tick(int topmost, SIZEL size);
  // The pointer moved over the window (WM_MOUSEMOVE): Pop-up and Pop/hide raise at once.
  void pointer_moved(int topmost);
  // Brings the frame to the top and shows it; in Pop-up and Pop/hide first remembers the
  // window above it, to go back behind.
  void raise(int topmost);
  // A click, a double click or a menu clears the raised flag: the next entry raises again.
  void clear_raised() { raised_ = false; }
  // Button 1 went down on the window: the raised flag clears and, unless the position is
  // locked, the frame follows the pointer (WM_TRACKFRAME with TF_MOVE).
  void button1_down(bool locked);
  // The next time the pointer leaves in Pop/hide mode the frame stays on top (a dialog of the
  // program was opened over it).
  void stay_on_top_when_left() { above_ = HWND_TOP; }

  bool raised() const { return raised_; }

 private:
  void put_back();

  HWND frame_;
  bool raised_ = false;
  HWND above_ = NULLHANDLE;
};

}  // namespace tvx::kit
