// --i3bar's way back: the clicks that i3bar or swaybar write to the bar's standard input,
// read on a thread of their own and handed to the bar's window as clicks on their cells
// (command 391), whose click programs then run on the main thread.
#pragma once

#include <memory>

#include "platform/app/line_reader.h"
#include "platform/base/types.h"

namespace tvx::pipe {

// Reads click events from fd until the reader is destroyed (before the bar's window is).
std::unique_ptr<app::LineReader> read_status_clicks(int fd, HWND client);

}  // namespace tvx::pipe
