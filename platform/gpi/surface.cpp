// Surface storage and damage bookkeeping. Pixels live top row first; every accessor here
// takes lower-left based coordinates and flips the row once.
#include "platform/gpi/surface.h"

#include <algorithm>

namespace tvx::gpi {

namespace {

// Beyond this many separate damage rectangles they are merged into one bounding box, so
// surfaces nobody takes damage from (memory bitmaps) never grow a list.
constexpr size_t kMaxDamageRects = 16;

int clamp_size(int v) { return v < 0 ? 0 : v; }

bool contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  if (r.empty()) return PixelRect{};
  return r;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Surface::Surface(int width, int height, Pixel fill)
    : width_(clamp_size(width)), height_(clamp_size(height)), pixels_(size_t(width_) * height_, fill) {}

void Surface::resize(int width, int height, Pixel fill) {
  width = clamp_size(width);
  height = clamp_size(height);
  if (width == width_ && height == height_) return;
  std::vector<Pixel> next(size_t(width) * height, fill);
  const int keep_w = std::min(width, width_);
  const int keep_h = std::min(height, height_);
  // Lower-left anchored: surface row y sits at memory row height - 1 - y in both.
  for (int y = 0; y < keep_h; ++y) {
    const Pixel* from = pixels_.data() + size_t(height_ - 1 - y) * width_;
    std::copy(from, from + keep_w, next.data() + size_t(height - 1 - y) * width);
  }
  pixels_.swap(next);
  width_ = width;
  height_ = height;
  damage_.clear();
  add_damage(PixelRect{0, 0, width_, height_});
}

Pixel Surface::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[size_t(height_ - 1 - y) * width_ + x];
}

void Surface::set(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(height_ - 1 - y) * width_ + x] = p;
}

void Surface::fill(const PixelRect& r, Pixel p) {
  const PixelRect c = intersect(r, PixelRect{0, 0, width_, height_});
  for (int y = c.y0; y < c.y1; ++y) {
    Pixel* row = row_top_down(height_ - 1 - y);
    std::fill(row + c.x0, row + c.x1, p);
  }
}

void Surface::add_damage(const PixelRect& r) {
  const PixelRect c = intersect(r, PixelRect{0, 0, width_, height_});
  if (c.empty()) return;
  for (const PixelRect& d : damage_) {
    if (contains(d, c)) return;
  }
  std::erase_if(damage_, [&](const PixelRect& d) { return contains(c, d); });
  damage_.push_back(c);
  if (damage_.size() > kMaxDamageRects) {
    PixelRect all;
    for (const PixelRect& d : damage_) all = unite(all, d);
    damage_.assign(1, all);
  }
}

std::vector<PixelRect> Surface::take_damage() {
  std::vector<PixelRect> out;
  out.swap(damage_);
  return out;
}

}  // namespace tvx::gpi
