// Where the pointer is, for a program that looks every second (a floating window's hover
// and pop-up rules): what the desktop already told is used before the display is asked.
#pragma once

#include "platform/base/types.h"

namespace tvx::win {

// True when the desktop told that the pointer left the top-level window `frame` and it has
// not come back; false when that is not known, and the position is then to be asked for
// (WinQueryPointerPos).
bool pointer_known_outside(HWND frame);

}  // namespace tvx::win
