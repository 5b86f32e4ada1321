// The Pipe Monitor's icon 1, as pixel art: the frame's icon in the task list, and the
// program's icon on the desktop (tools/make_icons.cpp).
#pragma once

#include "platform/gpi/resources.h"

namespace tvx::pipe {

extern const gpi::BitmapResource icon_art;

}  // namespace tvx::pipe
