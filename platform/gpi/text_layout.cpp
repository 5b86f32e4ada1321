// Laying out and drawing strings; see text_layout.h. Widths and pen positions are kept
// far from overflow however long or strangely spaced a string is.
#include "platform/gpi/text_layout.h"

#include <algorithm>
#include <cstdint>

namespace tvx::gpi {

namespace {
// Caller increments are clamped to -4096..4096, which bounds every pen step.
constexpr int kMaxIncrement = 1 << 12;
}  // namespace

// Advances are summed in 64 bits and then tamed into width. Left comes from the horizontal
// alignment; for example, centred width 51 gives left -25. The vertical alignment shifts the
// baseline, and bottom and top follow from it. TA_BOTTOM gives bottom 0, and TA_TOP gives top 0,
// so the box starts or ends on the start row.
std::optional<TextLayout> lay_out_text(Font* font, std::u32string_view chars, USHORT h_align, USHORT v_align,
                                       const LONG* increments) {
  if (font == nullptr) return std::nullopt;
  TextLayout l;
  font->glyphs(chars, l.glyphs);
  int64_t width = 0;
  for (size_t i = 0; i < l.glyphs.size(); ++i) {
    l.advances.push_back(increments ? std::clamp(int(increments[i]), -kMaxIncrement, kMaxIncrement)
                                    : l.glyphs[i]->advance);
    // Summing in 64 bits means even long strings of large or negative advances cannot overflow
    // before tame_coordinate.
    width += l.advances.back();
  }
  l.width = tame_coordinate(width);
  const FontSize& s = font->size();
  switch (h_align) {
    case TA_CENTER: l.left = -(l.width / 2); break;
    case TA_RIGHT: l.left = -l.width; break;
    default: l.left = 0; break;
  }
  switch (v_align) {
    case TA_BOTTOM: l.baseline = s.descender; break;
    case TA_TOP: l.baseline = -s.ascender; break;
    case TA_HALF: l.baseline = s.descender - s.line_height / 2; break;
    default: l.baseline = 0; break;
  }
  // Bottom lies descender rows below the baseline and top lies ascender rows above it. With no
  // vertical alignment, bottom is -descender.
  l.bottom = l.baseline - s.descender;
  l.top = l.baseline + s.ascender;
  return l;
}

// FM_LEAVEALONE, or a null font, draws nothing, not even underscore or strikeout. The pen runs in
// 64 bits from x + left and advances by each stored advance.
void draw_text_layout(Painter& p, const TextLayout& l, const LogicalFont& lf, int x, int y, Pixel color,
                      LONG mix) {
  if (mix == FM_LEAVEALONE || lf.font == nullptr) return;
  int64_t pen = int64_t(x) + l.left;
  const int base = y + l.baseline;
  for (size_t i = 0; i < l.glyphs.size(); pen += l.advances[i], ++i) {
    const Glyph& g = *l.glyphs[i];
    // The glyph is skipped, but the loop header still advances the pen, so later glyphs keep their
    // places.
    if (pen != tame_coordinate(pen)) continue;  // far beyond any surface
    for (int r = 0; r < g.rows; ++r) {
      // Coverage row 0 is the glyph's top. With top 10 on baseline 0 it lands on row 9, and later
      // rows go downward.
      const int row = base + g.top - 1 - r;
      // Coverage is row-major, with width bytes per row.
      const uint8_t* coverage = g.coverage.data() + size_t(r) * g.width;
      // Overpaint blends whole coverage rows; other mixes set only pixels with coverage of at
      // least 128.
      if (mix == FM_OVERPAINT) {
        p.blend_span(int(pen) + g.left, row, color, coverage, g.width);
        continue;
      }
      for (int c = 0; c < g.width; ++c) {
        if (coverage[c] >= 128) p.put(int(pen) + g.left + c, row, color, mix);
      }
    }
  }
  const FontSize& s = lf.font->size();
  // The lines span the layout box, not the glyphs' inked extent.
  const int from = x + l.left, to = x + l.left + l.width;
  if (lf.underscore) {
    // The line grows downward from row. Thickness 2 at row 5 fills rows 4 and 5, because the upper
    // bound is exclusive.
    const int row = base - s.underline_offset;
    p.fill(PixelRect{from, row - s.underline_thickness + 1, to, row + 1}, color, mix);
  }
  if (lf.strikeout) {
    // The line is centred on baseline + offset. Offset 4 with thickness 3 gives row 3 and fills
    // rows 3 to 5.
    const int row = base + s.strikeout_offset - s.strikeout_thickness / 2;
    p.fill(PixelRect{from, row, to, row + s.strikeout_thickness}, color, mix);
  }
}

}  // namespace tvx::gpi
