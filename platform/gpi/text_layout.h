// One layout for every string the graphics layer measures or draws: characters decoded,
// glyphs fetched, advances summed and the box placed around the start point by the
// alignment. Measuring and drawing both use it, so text lands exactly inside its box.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/gpi/fontcache.h"
#include "platform/gpi/painter.h"

namespace tvx::gpi {

// A string laid out relative to its start point. Boxes lie on pixel edges: the first
// column is `left`, the row just above the baseline `baseline`; `top` is just outside.
struct TextLayout {
  std::vector<GlyphRef> glyphs;
  std::vector<int> advances;
  int width = 0;
  int left = 0;
  int baseline = 0;
  int bottom = 0, top = 0;
};

// Nothing without a font. `increments`, when given, replace
// the glyph advances (one per character).
std::optional<TextLayout> lay_out_text(Font* font, std::u32string_view chars, USHORT h_align, USHORT v_align,
                                       const LONG* increments = nullptr);

// Draws a laid-out string with its start point at (x, y): glyphs blended in `color`
// (other mixes than overpaint draw the pixels at least half covered), then the lines
// of an underscored or struck-out font.
void draw_text_layout(Painter& p, const TextLayout& l, const LogicalFont& lf, int x, int y, Pixel color,
                      LONG mix);

}  // namespace tvx::gpi
