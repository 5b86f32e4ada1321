// The switcher's pixel art (art.cpp): the default task image and the program's icon.
#pragma once

#include "platform/gpi/resources.h"

namespace tvx::sw {

extern const tvx::gpi::BitmapResource default_task_art;  // bitmap 600
extern const tvx::gpi::BitmapResource icon_art;          // icon 1

}  // namespace tvx::sw
