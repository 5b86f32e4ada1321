// Icons drawn over what a space already shows: each pixel mixed in by its alpha, at full
// size or at half size, where each pixel is the average of the 2 x 2 block it stands for.
#include "platform/gpi/painter.h"

namespace tvx::gpi {
namespace {

// The average of the up to 2 x 2 source pixels of half-size pixel (x, y), top-down rows;
// colours weighted by their alpha so that transparent pixels lend no colour.
Pixel half_pixel(const Surface& s, int x, int row) {
  uint32_t a = 0, r = 0, g = 0, b = 0, n = 0;
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const int sx = 2 * x + dx, sr = 2 * row + dy;
      if (sx >= s.width() || sr >= s.height()) continue;
      const Pixel p = s.row_top_down(sr)[sx];
      const uint32_t pa = p >> 24;
      a += pa;
      r += ((p >> 16) & 0xFF) * pa;
      g += ((p >> 8) & 0xFF) * pa;
      b += (p & 0xFF) * pa;
      ++n;
    }
  }
  if (a == 0 || n == 0) return 0;
  return ((a / n) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
}

}  // namespace

bool draw_icon(HPS hps, LONG x, LONG y, HBITMAP icon, bool half) {
  LockedSpace ps(hps);
  if (!ps) return false;
  const Bitmap* bm = ps.registry().bitmaps.find(icon);
  if (bm == nullptr) return false;
  const Surface& s = bm->pixels;
  const int w = half ? (s.width() + 1) / 2 : s.width();
  const int h = half ? (s.height() + 1) / 2 : s.height();
  Painter p(target_of(ps.registry(), *ps));
  for (int row = 0; row < h; ++row) {
    const int py = tame_coordinate(int64_t{y} + h - 1 - row);
    for (int col = 0; col < w; ++col) {
      const Pixel px = half ? half_pixel(s, col, row) : s.row_top_down(row)[col];
      const int qx = tame_coordinate(int64_t{x} + col);
      if ((px >> 24) != 0 && p.inside(qx, py)) p.blend(qx, py, px | 0xFF000000u, px >> 24);
    }
  }
  return true;
}

}  // namespace tvx::gpi
