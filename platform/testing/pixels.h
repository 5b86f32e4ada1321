// Test helpers that look at pixels: the RGB value a colour index is drawn in, and the
// surfaces behind bitmap handles and resource bitmaps, for tests that compare what a window
// shows with what it was drawn from.
#pragma once

#include "platform/base/types.h"
#include "platform/gpi/surface.h"

namespace tvx::testing {

// The pixel a colour index or system colour (CLR_*, SYSCLR_*) is drawn in.
gpi::Pixel color_value(LONG color);
// The pixels a bitmap handle owns (resource and memory bitmaps); null for anything else.
gpi::Surface* bitmap_surface(HBITMAP hbm);
// A module's resource bitmap as pixels; an empty surface when the module has no such bitmap.
gpi::Surface resource_bitmap(HMODULE module, ULONG id);
// A new bitmap handle holding a copy of `pixels` (delete it with GpiDeleteBitmap).
HBITMAP bitmap_from(const gpi::Surface& pixels);

}  // namespace tvx::testing
