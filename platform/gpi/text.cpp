// Character strings: measuring (GpiQueryTextBox) and drawing (GpiCharStringPosAt) share
// one layout, so a string is drawn exactly inside the box it reports. Start points and
// boxes are on pixel edges: with TA_LEFT | TA_BASE the first column is the start x and
// the lowest ascender row the start y; box tops and rights lie just outside the box.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gpi/fontcache.h"
#include "platform/gpi/painter.h"
#include "platform/gpi/utf8.h"

using namespace tvx::gpi;

namespace {

constexpr int kMaxIncrement = 1 << 12;

// A string laid out relative to its start point.
struct Layout {
  std::vector<const Glyph*> glyphs;
  std::vector<int> advances;
  int width = 0;
  int left = 0;      // first column
  int baseline = 0;  // row just above the baseline
  int bottom = 0, top = 0;  // lowest row, row just above the box
};

std::optional<Layout> lay_out(const PresentationSpace& ps, const LogicalFont& lf, LONG count, PCSZ text,
                              const LONG* increments) {
  if (lf.font == nullptr || count < 0 || (count > 0 && text == nullptr)) return std::nullopt;
  Layout l;
  const std::u32string chars = decode_text(text, size_t(count));
  lf.font->glyphs(chars, l.glyphs);
  for (size_t i = 0; i < l.glyphs.size(); ++i) {
    // Caller-given increments are bounded so that no sum of them can overflow.
    l.advances.push_back(increments ? std::clamp(int(increments[i]), -kMaxIncrement, kMaxIncrement)
                                    : l.glyphs[i]->advance);
    l.width += l.advances.back();
  }
  const FontSize& s = lf.font->size();
  switch (ps.chars.h_align) {
    case TA_CENTER: l.left = -(l.width / 2); break;
    case TA_RIGHT: l.left = -l.width; break;
    default: l.left = 0; break;
  }
  switch (ps.chars.v_align) {
    case TA_BOTTOM: l.baseline = s.descender; break;
    case TA_TOP: l.baseline = -s.ascender; break;
    case TA_HALF: l.baseline = s.descender - s.line_height / 2; break;
    default: l.baseline = 0; break;
  }
  l.bottom = l.baseline - s.descender;
  l.top = l.baseline + s.ascender;
  return l;
}

void draw_glyphs(Painter& p, const Layout& l, const LogicalFont& lf, int x0, int y0, Pixel color, LONG mix) {
  if (mix == FM_LEAVEALONE) return;
  int pen = x0 + l.left;
  const int base = y0 + l.baseline;
  for (size_t i = 0; i < l.glyphs.size(); ++i) {
    const Glyph& g = *l.glyphs[i];
    for (int r = 0; r < g.rows; ++r) {
      const int y = base + g.top - 1 - r;
      for (int c = 0; c < g.width; ++c) {
        const unsigned coverage = g.coverage[size_t(r) * g.width + c];
        if (mix == FM_OVERPAINT)
          p.blend(pen + g.left + c, y, color, coverage);
        else if (coverage >= 128)
          p.put(pen + g.left + c, y, color, mix);
      }
    }
    pen += l.advances[i];
  }
  const FontSize& s = lf.font->size();
  const int x_from = x0 + l.left, x_to = x0 + l.left + l.width;
  if (lf.underscore) {
    const int row = base - s.underline_offset;
    p.fill(PixelRect{x_from, row - s.underline_thickness + 1, x_to, row + 1}, color, mix);
  }
  if (lf.strikeout) {
    const int row = base + s.strikeout_offset - s.strikeout_thickness / 2;
    p.fill(PixelRect{x_from, row, x_to, row + s.strikeout_thickness}, color, mix);
  }
}

}  // namespace

LONG GpiCharStringPosAt(HPS hps, const POINTL* start, const RECTL* rect, ULONG options, LONG count, PCSZ text,
                        const LONG* increments) {
  LockedSpace ps(hps);
  if (!ps || start == nullptr) return GPI_ERROR;
  if ((options & (CHS_OPAQUE | CHS_CLIP)) && rect == nullptr) return GPI_ERROR;
  const LogicalFont lf = current_font(*ps);
  const auto l = lay_out(*ps, lf, count, text, (options & CHS_VECTOR) ? increments : nullptr);
  if (!l) return GPI_ERROR;
  const DrawTarget target = target_of(ps.registry(), *ps);
  const CharAttrs& a = ps->chars;
  const int x = tame_coordinate(start->x), y = tame_coordinate(start->y);
  if (options & CHS_OPAQUE) {
    Painter back(target);
    back.fill(inclusive_rect(rect->xLeft, rect->yBottom, rect->xRight, rect->yTop), color_value(a.back_color));
  }
  {
    Painter p(target);
    if (options & CHS_CLIP) p.restrict(inclusive_rect(rect->xLeft, rect->yBottom, rect->xRight, rect->yTop));
    if (a.back_mix == BM_OVERPAINT)
      p.fill(PixelRect{x + l->left, y + l->bottom, x + l->left + l->width, y + l->top}, color_value(a.back_color));
    draw_glyphs(p, *l, lf, x, y, color_value(a.color), a.mix);
  }
  if (!(options & CHS_LEAVEPOS)) ps->position = POINTL{x + l->left + l->width, y};
  return GPI_OK;
}

LONG GpiCharStringAt(HPS hps, const POINTL* start, LONG count, PCSZ text) {
  return GpiCharStringPosAt(hps, start, nullptr, 0, count, text, nullptr);
}

BOOL GpiQueryTextBox(HPS hps, LONG count, PCSZ text, LONG npoints, POINTL* points) {
  LockedSpace ps(hps);
  if (!ps || points == nullptr || npoints < 1 || npoints > TXTBOX_COUNT) return FALSE;
  const auto l = lay_out(*ps, current_font(*ps), count, text, nullptr);
  if (!l) return FALSE;
  const int right = l->left + l->width;
  const POINTL box[TXTBOX_COUNT] = {
      {l->left, l->top}, {l->left, l->bottom}, {right, l->top}, {right, l->bottom}, {right, 0}};
  std::copy(box, box + npoints, points);
  return TRUE;
}
