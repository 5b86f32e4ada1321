// The program's own resources: the month strips and the icon (pixel art in month_art.cpp).
#include "clock/month_art.h"

namespace tvx::clk {

void register_art() {
  tvx::gpi::register_bitmaps(NULLHANDLE, month_strips, month_strip_count);
  tvx::gpi::register_bitmaps(NULLHANDLE, &icon_art, 1);
}

}  // namespace tvx::clk
