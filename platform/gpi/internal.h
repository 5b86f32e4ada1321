// What the window core and the controls need from the graphics layer beyond the public
// interface: presentation spaces bound to a window's place on a surface, colour values,
// and the pixels behind bitmap handles and resource bitmaps.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/gpi/gpi.h"
#include "platform/gpi/resources.h"
#include "platform/gpi/surface.h"

namespace tvx::gpi {

// RGB value of a colour index or system colour (CLR_*, SYSCLR_*); black for anything else.
Pixel color_value(LONG color);
// True for every value color_value() knows (CLR_DEFAULT..CLR_PALEGRAY, SYSCLR_*).
bool is_color(LONG color);
// What GpiQueryPel reports for a pixel: the index of a named colour (CLR_BLACK, CLR_WHITE,
// CLR_BLUE..CLR_PALEGRAY) when it is exactly one, else 0x01000000 | its RGB value.
LONG color_index_of(Pixel p);

// A presentation space drawing into `surface`, with its origin at surface pixel
// (origin_x, origin_y) and every drawing clipped to `clip` (surface pixels).
HPS open_surface_ps(Surface* surface, int origin_x, int origin_y, const PixelRect& clip);
// Re-targets an open surface presentation space (the window moved or resized).
void retarget_surface_ps(HPS hps, Surface* surface, int origin_x, int origin_y, const PixelRect& clip);
void close_surface_ps(HPS hps);

// Fills r (space coordinates, right and top outside) with a colour, clipped like every
// drawing; mixes do not apply (WinFillRect). False for a bad space or colour.
bool fill_rect(HPS hps, const PixelRect& r, LONG color);

// The surface a bitmap handle owns (resource bitmaps, memory bitmaps); null if none.
Surface* bitmap_surface(HBITMAP hbm);
// Draws icon (a bitmap handle with alpha) with its lower-left corner at (x, y) of the space,
// each pixel mixed over the space's by its alpha; half: at half size, 2 x 2 blocks averaged.
bool draw_icon(HPS hps, LONG x, LONG y, HBITMAP icon, bool half);
// A new bitmap handle owning a copy of `pixels` (resources, icons).
HBITMAP create_bitmap_from(const Surface& pixels);

// Decodes a resource into a surface; false when the module has no such bitmap.
bool decode_bitmap_resource(HMODULE module, ULONG id, Surface& out);

}  // namespace tvx::gpi
