// The floating rules every program of the suite keeps, as one table run against each
// program on the virtual desktop (1024 x 768, manual clock): the four display-on-top modes
// against a window that covers the program, corner binding with the one-pixel overhang, and
// dragging with button 1 unless the position is locked. A program's tests say how to start
// and bind it (FloatingSubject) and call expect_floating_rules.
#pragma once

#include <functional>

#include "platform/base/types.h"

namespace tvx::kit::testing {

struct FloatingStart {
  int topmost;
  bool locked;
  LONG x, y;  // where the frame starts
};

// How the table works the program.
struct FloatingSubject {
  // Starts the program shown at (x, y) with these settings, corner binding off, and settles;
  // returns its frame. A program already running is stopped first.
  std::function<HWND(const FloatingStart& how)> start;
  // Posts the program's corner binding command for corner 0..4 and settles.
  std::function<void(int corner)> bind_corner;
  // A point in frame coordinates where a button-1 press drags the window.
  POINTL grip{3, 3};
};

// Runs every row of the table against the subject (failures name the row).
void expect_floating_rules(const FloatingSubject& subject);

}  // namespace tvx::kit::testing
