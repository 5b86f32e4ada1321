// Clipped pixel access for the drawing calls; see painter.h. Damage is gathered as one
// bounding box per drawing call so a surface's damage list stays short.
#include "platform/gpi/painter.h"

#include <algorithm>
#include <cstdint>

namespace tvx::gpi {

// Clamps to plus or minus 2^28, far inside int's range. This leaves room for later arithmetic: for
// example, an input of 3,000,000,000 becomes 268,435,456, and adding an origin or the +1 of an
// exclusive edge still fits in an int.
int tame_coordinate(int64_t v) {
  constexpr int64_t kFar = 1 << 28;  // far outside any surface, far from overflowing
  return int(std::clamp<int64_t>(v, -kFar, kFar));
}

namespace {

// r moved by (dx, dy), computed wide so that any int input stays meaningful.
PixelRect shifted(const PixelRect& r, int dx, int dy) {
  return PixelRect{tame_coordinate(int64_t(r.x0) + dx), tame_coordinate(int64_t(r.y0) + dy),
                   tame_coordinate(int64_t(r.x1) + dx), tame_coordinate(int64_t(r.y1) + dy)};
}

// drawn over under with coverage 1..254 of 255, each channel rounded.
Pixel mixed(Pixel under, Pixel drawn, unsigned coverage) {
  // The alpha byte starts at 0xFF and is never blended. Only the three low bytes are mixed. For
  // example, under 0, drawn 255 and coverage 128 give (32640 + 127) / 255 = 128.
  Pixel out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (under >> shift) & 0xFF, b = (drawn >> shift) & 0xFF;
    out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return out;
}

// Any mix not listed, including FM_OVERPAINT and FM_DEFAULT, replaces the pixel. XOR forces alpha
// back to opaque because XOR would clear it.
Pixel apply_mix(Pixel under, Pixel drawn, LONG mix) {
  switch (mix) {
    case FM_OR: return under | drawn;
    case FM_XOR: return (under ^ drawn) | 0xFF000000u;
    case FM_LEAVEALONE: return under;
    default: return drawn;
  }
}

}  // namespace

// The +1 is added after clamping, which makes the right and top edges exclusive. For example,
// (5,2) to (3,7) gives {3,2,6,8}.
PixelRect inclusive_rect(LONG x0, LONG y0, LONG x1, LONG y1) {
  return PixelRect{tame_coordinate(std::min(x0, x1)), tame_coordinate(std::min(y0, y1)),
                   tame_coordinate(std::max(x0, x1)) + 1, tame_coordinate(std::max(y0, y1)) + 1};
}

// With no surface the clip is empty. inside() is then always false, so put, blend and fill return
// before touching surface_.
Painter::Painter(const DrawTarget& target)
    : surface_(target.surface), ox_(target.origin_x), oy_(target.origin_y),
      clip_(target.surface ? target.clip : PixelRect{}) {}

// damage_ is one bounding box of every pixel this painter touched, handed to the surface in a
// single call.
Painter::~Painter() {
  if (surface_ != nullptr) surface_->add_damage(damage_);
}

// r is in space coordinates and is moved by the origin into surface pixels, so this can only
// shrink the clip.
void Painter::restrict(const PixelRect& r) {
  clip_ = intersect(clip_, shifted(r, ox_, oy_));
}

PixelRect Painter::clip() const {
  if (clip_.empty()) return PixelRect{};
  return PixelRect{clip_.x0 - ox_, clip_.y0 - oy_, clip_.x1 - ox_, clip_.y1 - oy_};
}

bool Painter::inside(int x, int y) const {
  // The sums are done in 64 bits so that an x near INT_MAX plus the origin cannot wrap into the
  // clip.
  const int64_t sx = int64_t(x) + ox_, sy = int64_t(y) + oy_;
  return sx >= clip_.x0 && sx < clip_.x1 && sy >= clip_.y0 && sy < clip_.y1;
}

// There is no clip check here, so the caller must test inside() first.
Pixel Painter::get(int x, int y) const { return surface_->get(x + ox_, y + oy_); }

void Painter::put(int x, int y, Pixel p, LONG mix) {
  if (!inside(x, y)) return;
  const int sx = x + ox_, sy = y + oy_;
  surface_->set(sx, sy, apply_mix(surface_->get(sx, sy), p, mix));
  damage_ = unite(damage_, PixelRect{sx, sy, sx + 1, sy + 1});
}

void Painter::blend(int x, int y, Pixel p, unsigned coverage) {
  if (coverage == 0 || !inside(x, y)) return;
  // Full coverage goes through put with overpaint, so it records the same damage as an opaque
  // pixel.
  if (coverage >= 255) {
    put(x, y, p);
    return;
  }
  const int sx = x + ox_, sy = y + oy_;
  surface_->set(sx, sy, mixed(surface_->get(sx, sy), p, coverage));
  damage_ = unite(damage_, PixelRect{sx, sy, sx + 1, sy + 1});
}

void Painter::blend_span(int x, int y, Pixel p, const uint8_t* coverage, int n) {
  if (surface_ == nullptr || n <= 0) return;
  // Unlike put, the run is also cut to the surface bounds, because it writes the row array
  // directly.
  const PixelRect c = intersect(clip_, PixelRect{0, 0, surface_->width(), surface_->height()});
  const int64_t sy = int64_t(y) + oy_, start = int64_t(x) + ox_;
  if (sy < c.y0 || sy >= c.y1) return;
  const int64_t from = std::max<int64_t>(start, c.x0), to = std::min<int64_t>(start + n, c.x1);
  // Surface y counts up from the bottom. With height 100, sy 0 is top-down row 99.
  Pixel* row = surface_->row_top_down(surface_->height() - 1 - int(sy));
  // These start values mean that if every coverage is 0, first stays past last and no damage is
  // recorded.
  int64_t first = to, last = from - 1;
  for (int64_t sx = from; sx < to; ++sx) {
    const unsigned a = coverage[sx - start];
    if (a == 0) continue;
    row[sx] = a >= 255 ? p : mixed(row[sx], p, a);
    first = std::min(first, sx);
    last = sx;
  }
  if (first <= last) damage_ = unite(damage_, PixelRect{int(first), int(sy), int(last) + 1, int(sy) + 1});
}

void Painter::fill(const PixelRect& r, Pixel p, LONG mix) {
  const PixelRect c = intersect(clip_, shifted(r, ox_, oy_));
  if (c.empty() || mix == FM_LEAVEALONE) return;
  // Plain overpaint uses the surface's bulk fill. Other mixes must read each pixel back, so they
  // go pixel by pixel.
  if (mix == FM_OVERPAINT || mix == FM_DEFAULT) {
    surface_->fill(c, p);
  } else {
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x) surface_->set(x, y, apply_mix(surface_->get(x, y), p, mix));
  }
  damage_ = unite(damage_, c);
}

}  // namespace tvx::gpi
