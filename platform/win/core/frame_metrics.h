// Sizes of the frame decorations the core draws itself on the headless desktop, and the
// hook through which the controls layer paints them in the suite's look.
#pragma once

#include "platform/base/types.h"

namespace tvx::win {

struct Window;

constexpr LONG kTitleBarHeight = 18;
constexpr LONG kDialogBorder = 3;

bool frame_is_decorated(ULONG create_flags);
// Width of a decorated frame's border: kDialogBorder for dialog and sizing borders, else 1;
// 0 for an undecorated frame.
LONG frame_border(ULONG create_flags);
// What the decorations the core draws take from each side of a frame: all 0 when the frame
// is undecorated or a window manager draws them.
struct FrameInsets {
  LONG left = 0, bottom = 0, right = 0, top = 0;
};
FrameInsets frame_insets(ULONG create_flags);
// The client area of a frame in frame coordinates.
RECTL frame_client_rect(const Window* frame);

// Paints title bar and border of a decorated frame into hps (frame coordinates).
using FramePainter = void (*)(HWND frame, HPS hps);
void set_frame_painter(FramePainter painter);

}  // namespace tvx::win
