// Lines, boxes, single pels, erasing and the window core's rectangle fill. Lines are one
// pixel wide with both end points drawn; boxes include both corners.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/gpi/painter.h"

using namespace tvx::gpi;

namespace {

int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Steps along the longer axis and rounds the other one to the nearest pixel. Only the
// steps inside the clip are visited, so far-away end points cost nothing.
void draw_line(Painter& p, POINTL a, POINTL b, Pixel color, LONG mix) {
  const bool x_major = std::llabs(int64_t(b.x) - a.x) >= std::llabs(int64_t(b.y) - a.y);
  auto major = [&](const POINTL& q) -> int64_t { return x_major ? q.x : q.y; };
  auto minor = [&](const POINTL& q) -> int64_t { return x_major ? q.y : q.x; };
  if (major(b) < major(a)) std::swap(a, b);
  const int64_t d_major = major(b) - major(a);
  const int64_t d_minor = minor(b) - minor(a);
  const PixelRect clip = p.clip();
  const int64_t lo = std::max<int64_t>(major(a), x_major ? clip.x0 : clip.y0);
  const int64_t hi = std::min<int64_t>(major(b), int64_t(x_major ? clip.x1 : clip.y1) - 1);
  if (d_minor == 0 && mix != FM_LEAVEALONE) {
    // A level or upright line is one run of pixels: filled and recorded as damage once
    // instead of pixel by pixel (the borders every program draws are made of these).
    if (lo > hi) return;
    const int n = tame_coordinate(minor(a));
    p.fill(x_major ? PixelRect{int(lo), n, int(hi) + 1, n + 1} : PixelRect{n, int(lo), n + 1, int(hi) + 1}, color,
           mix);
    return;
  }
  for (int64_t m = lo; m <= hi; ++m) {
    const int64_t t = m - major(a);
    const int64_t n = minor(a) + (d_major == 0 ? 0 : floor_div(2 * t * d_minor + d_major, 2 * d_major));
    if (x_major)
      p.put(int(m), int(n), color, mix);
    else
      p.put(int(n), int(m), color, mix);
  }
}

}  // namespace

namespace tvx::gpi {

bool fill_rect(HPS hps, const PixelRect& r, LONG color) {
  LockedSpace ps(hps);
  if (!ps || !is_color(color)) return false;
  Painter p(target_of(ps.registry(), *ps));
  p.fill(r, color_value(color));
  return true;
}

}  // namespace tvx::gpi

LONG GpiLine(HPS hps, const POINTL* to) {
  LockedSpace ps(hps);
  if (!ps || to == nullptr) return GPI_ERROR;
  Painter p(target_of(ps.registry(), *ps));
  draw_line(p, ps->position, *to, color_value(ps->color), ps->mix);
  ps->position = *to;
  return GPI_OK;
}

LONG GpiPolyLine(HPS hps, LONG count, const POINTL* points) {
  LockedSpace ps(hps);
  if (!ps || count < 0 || (count > 0 && points == nullptr)) return GPI_ERROR;
  Painter p(target_of(ps.registry(), *ps));
  const Pixel color = color_value(ps->color);
  for (LONG i = 0; i < count; ++i) {
    draw_line(p, ps->position, points[i], color, ps->mix);
    ps->position = points[i];
  }
  return GPI_OK;
}

LONG GpiBox(HPS hps, LONG control, const POINTL* corner, LONG, LONG) {
  LockedSpace ps(hps);
  if (!ps || corner == nullptr) return GPI_ERROR;
  if (control != DRO_FILL && control != DRO_OUTLINE && control != DRO_OUTLINEFILL) return GPI_ERROR;
  Painter p(target_of(ps.registry(), *ps));
  const PixelRect r = inclusive_rect(ps->position.x, ps->position.y, corner->x, corner->y);
  const Pixel color = color_value(ps->color);
  if (control != DRO_OUTLINE) {
    p.fill(r, color, ps->mix);  // the outline is part of the filled area
    return GPI_OK;
  }
  // Four edges that do not overlap, so that XOR outlines have solid corners.
  p.fill(PixelRect{r.x0, r.y0, r.x1, r.y0 + 1}, color, ps->mix);
  if (r.height() > 1) p.fill(PixelRect{r.x0, r.y1 - 1, r.x1, r.y1}, color, ps->mix);
  if (r.height() > 2) {
    p.fill(PixelRect{r.x0, r.y0 + 1, r.x0 + 1, r.y1 - 1}, color, ps->mix);
    if (r.width() > 1) p.fill(PixelRect{r.x1 - 1, r.y0 + 1, r.x1, r.y1 - 1}, color, ps->mix);
  }
  return GPI_OK;
}

LONG GpiSetPel(HPS hps, const POINTL* at) {
  LockedSpace ps(hps);
  if (!ps || at == nullptr) return GPI_ERROR;
  Painter p(target_of(ps.registry(), *ps));
  p.put(at->x, at->y, color_value(ps->color), ps->mix);
  return GPI_OK;
}

LONG GpiQueryPel(HPS hps, const POINTL* at) {
  LockedSpace ps(hps);
  if (!ps || at == nullptr) return CLR_ERROR;
  Painter p(target_of(ps.registry(), *ps));
  if (!p.inside(at->x, at->y)) return CLR_ERROR;
  return color_index_of(p.get(at->x, at->y));
}

BOOL GpiErase(HPS hps) {
  LockedSpace ps(hps);
  if (!ps) return FALSE;
  Painter p(target_of(ps.registry(), *ps));
  p.fill(p.clip(), color_value(CLR_BACKGROUND));
  return TRUE;
}
