// The rasteriser under every drawing call: pixels in presentation-space coordinates,
// clipped to the space's clip (and any narrower rectangle a call adds), with the touched
// area recorded as damage on the surface when the painter goes away.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gpi/registry.h"

namespace tvx::gpi {

// The rectangle with both corners inside, in either order; coordinates are clamped far
// outside any surface so that arithmetic on them cannot overflow.
PixelRect inclusive_rect(LONG x0, LONG y0, LONG x1, LONG y1);
// One coordinate clamped the same way.
int tame_coordinate(int64_t v);

class Painter {
 public:
  explicit Painter(const DrawTarget& target);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Narrows the clip to r (space coordinates, right and top outside).
  void restrict(const PixelRect& r);
  // The clip in space coordinates.
  PixelRect clip() const;

  bool draws_on(const Surface* s) const { return surface_ == s; }
  bool inside(int x, int y) const;
  Pixel get(int x, int y) const;  // call only inside()
  // Combines p with the pixel under it by a foreground mix (FM_*).
  void put(int x, int y, Pixel p, LONG mix = FM_OVERPAINT);
  // Mixes p over the pixel with coverage 0..255 (anti-aliased text).
  void blend(int x, int y, Pixel p, unsigned coverage);
  // blend() for the n pixels from (x, y) rightwards, coverage[i] for pixel i: the same
  // pixels and damage, clipped once for the run instead of once per pixel.
  void blend_span(int x, int y, Pixel p, const uint8_t* coverage, int n);
  // The n pixels from (x, y) rightwards, pixel i replaced by combine(i, pixel under it):
  // clipped once for the run, its damage recorded once (blits a row at a time).
  template <class Combine>
  void combine_span(int x, int y, int n, Combine combine);
  void fill(const PixelRect& r, Pixel p, LONG mix = FM_OVERPAINT);

 private:
  Surface* surface_;
  int ox_, oy_;
  PixelRect clip_;    // surface pixels
  PixelRect damage_;  // surface pixels
};

template <class Combine>
void Painter::combine_span(int x, int y, int n, Combine combine) {
  if (surface_ == nullptr || n <= 0) return;
  const PixelRect c = intersect(clip_, PixelRect{0, 0, surface_->width(), surface_->height()});
  const int64_t sy = int64_t(y) + oy_, start = int64_t(x) + ox_;
  if (sy < c.y0 || sy >= c.y1) return;
  const int64_t from = std::max<int64_t>(start, c.x0), to = std::min<int64_t>(start + n, c.x1);
  if (from >= to) return;
  Pixel* row = surface_->row_top_down(surface_->height() - 1 - int(sy));
  for (int64_t sx = from; sx < to; ++sx) row[sx] = combine(int(sx - start), row[sx]);
  damage_ = unite(damage_, PixelRect{int(from), int(sy), int(to), int(sy) + 1});
}

}  // namespace tvx::gpi
