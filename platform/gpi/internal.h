// What the window core and the controls need from the graphics layer beyond the public
// interface: presentation spaces bound to a window's place on a surface, colour values,
// and a small painter for text and bevels used by the platform's own controls.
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

// ---- The painter of the platform's own controls ----------------------------------------------
// Placement of text in a rectangle: one horizontal and one vertical value, combined with |.
constexpr unsigned TEXT_LEFT = 0x01;
constexpr unsigned TEXT_HCENTER = 0x02;
constexpr unsigned TEXT_RIGHT = 0x04;
constexpr unsigned TEXT_TOP = 0x10;
constexpr unsigned TEXT_VCENTER = 0x20;
constexpr unsigned TEXT_BOTTOM = 0x40;
// "~" marks the next character as the mnemonic and underlines it; "~~" shows one "~".
constexpr unsigned TEXT_MNEMONIC = 0x100;

// Size in pixels of text (UTF-8, lines split at "\n") in the space's current font: the
// widest line by the number of lines times the line height. {0, 0} for a bad space.
SIZEL text_extent(HPS hps, std::string_view text, unsigned flags = 0);
// Draws text in the space's character colour inside r (space coordinates, right and top
// outside), placed by flags and clipped to r. False for a bad space or when no font exists.
bool draw_text_in(HPS hps, const PixelRect& r, std::string_view text, unsigned flags);
// A 3-D edge `width` pixels wide along the inside of r: `light` on the left and top,
// `dark` on the right and bottom (swap them for a sunken look). False for a bad space or colour.
bool draw_bevel(HPS hps, const PixelRect& r, LONG light, LONG dark, int width);

// The surface a bitmap handle owns (resource bitmaps, memory bitmaps); null if none.
Surface* bitmap_surface(HBITMAP hbm);
// A new bitmap handle owning a copy of `pixels` (resources, icons).
HBITMAP create_bitmap_from(const Surface& pixels);

// Decodes a resource into a surface; false when the module has no such bitmap.
bool decode_bitmap_resource(HMODULE module, ULONG id, Surface& out);

}  // namespace tvx::gpi
