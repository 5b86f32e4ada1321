// Choosing and scaling icons out of untrusted _NET_WM_ICON data, and the reverse.
#include "platform/x11/icons.h"

#include <algorithm>
#include <cstdint>

namespace tvx::x11 {
namespace {

// Larger sides are not icons; the bound also keeps width x height far from overflowing.
constexpr unsigned long kMaxSide = 4096;

struct Found {
  size_t at = 0;  // index of the first pixel
  unsigned long width = 0, height = 0;
};

// Every well-formed icon in the data, up to the first malformed header.
std::vector<Found> list_icons(const unsigned long* items, size_t count) {
  std::vector<Found> icons;
  size_t i = 0;
  while (count - i >= 2) {
    const unsigned long w = items[i] & 0xFFFFFFFFu;
    const unsigned long h = items[i + 1] & 0xFFFFFFFFu;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) break;
    const size_t pixels = size_t(w) * size_t(h);
    if (pixels > count - i - 2) break;  // claims more than the property holds
    icons.push_back(Found{i + 2, w, h});
    i += 2 + pixels;
  }
  return icons;
}

// The smallest icon covering side x side, else the largest one.
const Found& best_icon(const std::vector<Found>& icons, int side) {
  const Found* best = &icons.front();
  auto covers = [&](const Found& f) { return f.width >= unsigned(side) && f.height >= unsigned(side); };
  auto area = [](const Found& f) { return f.width * f.height; };
  for (const Found& f : icons) {
    if (covers(f) && (!covers(*best) || area(f) < area(*best))) best = &f;
    if (!covers(f) && !covers(*best) && area(f) > area(*best)) best = &f;
  }
  return *best;
}

}  // namespace

std::optional<gpi::Surface> icon_from_items(const unsigned long* items, size_t count, int side) {
  if (!items || side <= 0) return std::nullopt;
  const std::vector<Found> icons = list_icons(items, count);
  if (icons.empty()) return std::nullopt;
  const Found& icon = best_icon(icons, side);
  const unsigned long* src = items + icon.at;
  const int sw = int(icon.width), sh = int(icon.height);

  // Fit into side x side, keeping the aspect.
  const int dw = sw >= sh ? side : std::max(1, int(int64_t(side) * sw / sh));
  const int dh = sh >= sw ? side : std::max(1, int(int64_t(side) * sh / sw));
  const int ox = (side - dw) / 2, oy = (side - dh) / 2;

  gpi::Surface out(side, side, 0);
  for (int dy = 0; dy < dh; ++dy) {
    // Source rows and columns averaged into this pixel (at least one: enlarging repeats).
    const int y0 = int(int64_t(dy) * sh / dh);
    const int y1 = std::max(y0 + 1, int(int64_t(dy + 1) * sh / dh));
    gpi::Pixel* row = out.row_top_down(oy + dy);
    for (int dx = 0; dx < dw; ++dx) {
      const int x0 = int(int64_t(dx) * sw / dw);
      const int x1 = std::max(x0 + 1, int(int64_t(dx + 1) * sw / dw));
      uint64_t a = 0, r = 0, g = 0, b = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const uint32_t p = uint32_t(src[size_t(y) * sw + x]);
          const uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;  // weighted by alpha, so transparent pixels add no colour
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
      if (a == 0) continue;  // stays fully transparent
      row[ox + dx] = (uint32_t(a / n) << 24) | (uint32_t(r / a) << 16) | (uint32_t(g / a) << 8) | uint32_t(b / a);
    }
  }
  return out;
}

std::vector<unsigned long> items_from_icon(const gpi::Surface& icon) {
  std::vector<unsigned long> items;
  if (icon.width() <= 0 || icon.height() <= 0) return items;
  items.reserve(2 + size_t(icon.width()) * icon.height());
  items.push_back(unsigned(icon.width()));
  items.push_back(unsigned(icon.height()));
  for (int row = 0; row < icon.height(); ++row) {
    const gpi::Pixel* p = icon.row_top_down(row);
    items.insert(items.end(), p, p + icon.width());
  }
  return items;
}

}  // namespace tvx::x11
