// Sizes of the frame decorations the core draws itself on the headless desktop, and the
// hook through which the controls layer paints them in the suite's look.
#pragma once

#include "platform/base/types.h"

namespace tvx::win {

struct Window;

constexpr LONG kTitleBarHeight = 18;
constexpr LONG kDialogBorder = 3;

bool frame_is_decorated(ULONG create_flags);
// The client area of a frame in frame coordinates.
RECTL frame_client_rect(const Window* frame);

// Paints title bar and border of a decorated frame into hps (frame coordinates).
using FramePainter = void (*)(HWND frame, HPS hps);
void set_frame_painter(FramePainter painter);

}  // namespace tvx::win
