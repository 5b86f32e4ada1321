// The X11 display backend: every top-level window of the window core becomes a window on
// an X server, painted from the core's surfaces, with input, stacking, the clipboard and
// the switch list taken from the server and its window manager (EWMH).
#pragma once

#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/win/backend.h"

namespace tvx::x11 {

// Connects to display `name` (null: $DISPLAY). Null when that fails; `why` says why.
std::unique_ptr<win::Backend> make_backend(const char* name = nullptr, std::string* why = nullptr);

// The X window that shows top-level window `top`; 0 when it has none or the installed
// backend is not this one. For tests and tools that look at the server from outside.
unsigned long window_id(HWND top);

}  // namespace tvx::x11
