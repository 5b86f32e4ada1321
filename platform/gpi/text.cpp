// Character strings of the public interface: GpiCharStringPosAt (opaque background,
// clip rectangle, current position) and GpiQueryTextBox, both over lay_out_text().
#include <algorithm>

#include "platform/gpi/text_layout.h"
#include "platform/gpi/utf8.h"

using namespace tvx::gpi;

namespace {

// Rejects a negative count, or a null text with a positive count; a count of 0 with null text lays
// out an empty string. Bytes are decoded as UTF-8, with Latin-1 for stray bytes, and placed by the
// space's current alignment. The result is also empty when the font is null.
std::optional<TextLayout> lay_out(const PresentationSpace& ps, Font* font, LONG count, PCSZ text,
                                  const LONG* increments) {
  if (count < 0 || (count > 0 && text == nullptr)) return std::nullopt;
  return lay_out_text(font, decode_text(text, size_t(count)), ps.chars.h_align, ps.chars.v_align, increments);
}

}  // namespace

// Validates, lays out, and paints the opaque rectangle. It then paints the background box and the
// glyphs through a second painter, which CHS_CLIP may restrict. Last, it moves the current
// position.
LONG GpiCharStringPosAt(HPS hps, const POINTL* start, const RECTL* rect, ULONG options, LONG count, PCSZ text,
                        const LONG* increments) {
  LockedSpace ps(hps);
  if (!ps || start == nullptr) return GPI_ERROR;
  // Only these two options read the rectangle, so other calls may pass null.
  if ((options & (CHS_OPAQUE | CHS_CLIP)) && rect == nullptr) return GPI_ERROR;
  const LogicalFont lf = current_font(*ps);
  // Caller increments replace glyph advances only under CHS_VECTOR.
  const auto l = lay_out(*ps, lf.font, count, text, (options & CHS_VECTOR) ? increments : nullptr);
  if (!l) return GPI_ERROR;
  const DrawTarget target = target_of(ps.registry(), *ps);
  const CharAttrs& a = ps->chars;
  const int x = tame_coordinate(start->x), y = tame_coordinate(start->y);
  // This fill uses its own painter, so the clip set below never limits it, and it lands before any
  // text.
  if (options & CHS_OPAQUE) {
    Painter back(target);
    back.fill(inclusive_rect(rect->xLeft, rect->yBottom, rect->xRight, rect->yTop), color_value(a.back_color));
  }
  {
    Painter p(target);
    if (options & CHS_CLIP) p.restrict(inclusive_rect(rect->xLeft, rect->yBottom, rect->xRight, rect->yTop));
    // The overpaint background covers only the layout box, from left to left + width and bottom to
    // top, inside any clip.
    if (a.back_mix == BM_OVERPAINT)
      p.fill(PixelRect{x + l->left, y + l->bottom, x + l->left + l->width, y + l->top}, color_value(a.back_color));
    draw_text_layout(p, *l, lf, x, y, color_value(a.color), a.mix);
  }
  // The new position is the box's right edge on the start row. For example, left-aligned text of
  // width 50 started at x 10 ends at 60; right-aligned text has left = -width, so the position
  // stays at x.
  if (!(options & CHS_LEAVEPOS)) ps->position = POINTL{x + l->left + l->width, y};
  return GPI_OK;
}

// No options, so no rectangle is needed and glyph advances are used.
LONG GpiCharStringAt(HPS hps, const POINTL* start, LONG count, PCSZ text) {
  return GpiCharStringPosAt(hps, start, nullptr, 0, count, text, nullptr);
}

// Accepts 1 to TXTBOX_COUNT points and copies the first npoints of the box in this order:
// top-left, bottom-left, top-right, bottom-right, then (right, 0). Points are relative to the
// start point and use the same layout as drawing.
BOOL GpiQueryTextBox(HPS hps, LONG count, PCSZ text, LONG npoints, POINTL* points) {
  LockedSpace ps(hps);
  if (!ps || points == nullptr || npoints < 1 || npoints > TXTBOX_COUNT) return FALSE;
  const auto l = lay_out(*ps, current_font(*ps).font, count, text, nullptr);
  if (!l) return FALSE;
  const int right = l->left + l->width;
  // The last point's y is 0, the start row, whatever the vertical alignment.
  const POINTL box[TXTBOX_COUNT] = {
      {l->left, l->top}, {l->left, l->bottom}, {right, l->top}, {right, l->bottom}, {right, 0}};
  std::copy(box, box + npoints, points);
  return TRUE;
}
