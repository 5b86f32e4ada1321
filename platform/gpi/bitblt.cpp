// The two bit-blit calls: a bitmap onto a space (GpiWCBitBlt, target corners inside) and
// a space onto a space (GpiBitBlt, target upper-right outside). Both check their points
// and hand the rectangles to blit().
#include <optional>

#include "platform/gpi/blit.h"

using namespace tvx::gpi;

namespace {

bool blit_options_ok(ULONG options) { return options == BBO_OR || options == BBO_AND || options == BBO_IGNORE; }

// The source rectangle: from aptl[2], sized by aptl[3] (outside) when given, else as the target.
std::optional<PixelRect> source_rect(LONG count, const POINTL* aptl, const PixelRect& target) {
  const POINTL& a = aptl[2];
  if (count == 3) {
    const PixelRect at = inclusive_rect(a.x, a.y, a.x, a.y);
    return PixelRect{at.x0, at.y0, at.x0 + target.width(), at.y0 + target.height()};
  }
  if (aptl[3].x <= a.x || aptl[3].y <= a.y) return std::nullopt;
  return inclusive_rect(a.x, a.y, aptl[3].x - 1, aptl[3].y - 1);
}

}  // namespace

LONG GpiWCBitBlt(HPS target, HBITMAP source, LONG count, const POINTL* aptl, LONG rop, ULONG options) {
  if (aptl == nullptr || (count != 3 && count != 4) || !is_raster_op(rop) || !blit_options_ok(options))
    return GPI_ERROR;
  if (aptl[1].x < aptl[0].x || aptl[1].y < aptl[0].y) return GPI_ERROR;
  LockedSpace ps(target);
  if (!ps) return GPI_ERROR;
  const Bitmap* bm = ps.registry().bitmaps.find(source);
  if (bm == nullptr) return GPI_ERROR;
  const PixelRect to = inclusive_rect(aptl[0].x, aptl[0].y, aptl[1].x, aptl[1].y);
  const auto from = source_rect(count, aptl, to);
  if (!from) return GPI_ERROR;
  Painter p(target_of(ps.registry(), *ps));
  blit(p, to, bm->pixels, *from, PixelRect{0, 0, bm->pixels.width(), bm->pixels.height()}, rop, options,
       color_value(ps->color));
  return GPI_OK;
}

LONG GpiBitBlt(HPS target, HPS source, LONG count, const POINTL* aptl, LONG rop, ULONG options) {
  if (aptl == nullptr || (count != 3 && count != 4) || !is_raster_op(rop) || !blit_options_ok(options))
    return GPI_ERROR;
  if (aptl[1].x <= aptl[0].x || aptl[1].y <= aptl[0].y) return GPI_ERROR;
  LockedSpace ps(target);
  if (!ps) return GPI_ERROR;
  // A pattern fill reads no source, so none is needed.
  const PresentationSpace* src_ps = ps.registry().spaces.find(source);
  if (src_ps == nullptr && rop != ROP_PATCOPY) return GPI_ERROR;
  DrawTarget src;
  if (src_ps != nullptr) src = target_of(ps.registry(), *src_ps);
  const PixelRect to = inclusive_rect(aptl[0].x, aptl[0].y, aptl[1].x - 1, aptl[1].y - 1);
  auto from = source_rect(count, aptl, to);
  if (!from) return GPI_ERROR;
  Surface nothing;
  if (src.surface == nullptr) {
    if (rop != ROP_PATCOPY) return GPI_OK;  // nothing to read: nothing changes
    src.surface = &nothing;
  }
  Painter p(target_of(ps.registry(), *ps));
  // The source rectangle is in the source space's coordinates; read only inside its clip.
  from->x0 += src.origin_x;
  from->x1 += src.origin_x;
  from->y0 += src.origin_y;
  from->y1 += src.origin_y;
  blit(p, to, *src.surface, *from, src.clip, rop, options, color_value(ps->color));
  return GPI_OK;
}
