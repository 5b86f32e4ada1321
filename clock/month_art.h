// The clock's own pixel art: the four month strips (ids 202-205) and icon 1. The rows live
// in month_art.cpp, which tools/month_art.py generates; resources.cpp registers them.
#pragma once

#include "platform/gpi/resources.h"

namespace tvx::clk {

constexpr int month_strip_count = 4;
extern const tvx::gpi::BitmapResource month_strips[month_strip_count];  // 202, 203, 204, 205
extern const tvx::gpi::BitmapResource icon_art;                         // icon 1

}  // namespace tvx::clk
