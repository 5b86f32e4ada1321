// An RGBA pixel surface: what every window, memory bitmap and resource bitmap draws into.
// Coordinates are pixels with the origin at the lower-left and y upwards, like the rest of
// the graphics interface; memory is stored top row first so that X11 and PNG take it as is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvx::gpi {

// 0xAARRGGBB; alpha is 0xFF for every pixel we draw.
using Pixel = uint32_t;

constexpr Pixel rgb(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// A rectangle in surface pixels, left/bottom inside, right/top outside.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};
PixelRect intersect(const PixelRect& a, const PixelRect& b);
PixelRect unite(const PixelRect& a, const PixelRect& b);  // bounding box; empty a or b ignored

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = rgb(0, 0, 0));

  int width() const { return width_; }
  int height() const { return height_; }
  // Resizes, keeping the lower-left part that still fits; new pixels get fill.
  void resize(int width, int height, Pixel fill = rgb(0, 0, 0));

  Pixel get(int x, int y) const;  // 0 outside the surface
  void set(int x, int y, Pixel p);  // ignored outside the surface
  void fill(const PixelRect& r, Pixel p);  // clipped to the surface
  // Raw rows, top row first, width() pixels each.
  const Pixel* row_top_down(int row) const { return pixels_.data() + size_t(row) * width_; }
  Pixel* row_top_down(int row) { return pixels_.data() + size_t(row) * width_; }
  const std::vector<Pixel>& pixels() const { return pixels_; }

  // Damage: the parts changed since the last take_damage(), for backends that copy
  // changed areas to a server. Drawing functions record what they touch.
  void add_damage(const PixelRect& r);
  std::vector<PixelRect> take_damage();
  bool has_damage() const { return !damage_.empty(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
  std::vector<PixelRect> damage_;
};

// Writes the surface as an 8-bit RGB PNG; false on failure.
bool write_png(const Surface& s, const char* path);
// Reads an 8-bit RGB or RGBA PNG (tests compare screenshots); false on failure.
bool read_png(const char* path, Surface& out);

}  // namespace tvx::gpi
