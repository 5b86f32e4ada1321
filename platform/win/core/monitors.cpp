// The monitors' work areas from the display, and choosing one; see monitors.h.
#include "platform/win/monitors.h"

#include <algorithm>
#include <cstdint>

#include "platform/win/backend.h"

namespace tvx::win {
namespace {

// Area shared by two rectangles, 0 when they only touch or miss. Products are computed in 64 bits.
// Example: 0..100 and 50..150 on both axes give 50*50 = 2500.
int64_t overlap(const RECTL& a, const RECTL& b) {
  const int64_t w = int64_t{std::min(a.xRight, b.xRight)} - std::max(a.xLeft, b.xLeft);
  const int64_t h = int64_t{std::min(a.yTop, b.yTop)} - std::max(a.yBottom, b.yBottom);
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance from the point to the nearest pixel of the area.
int64_t distance(const RECTL& a, POINTL p) {
  // Right and top edges are exclusive, hence the +1: with xRight 100, x = 100 is 1 away.
  const int64_t dx = p.x < a.xLeft ? int64_t{a.xLeft} - p.x : p.x >= a.xRight ? int64_t{p.x} - a.xRight + 1 : 0;
  const int64_t dy = p.y < a.yBottom ? int64_t{a.yBottom} - p.y : p.y >= a.yTop ? int64_t{p.y} - a.yTop + 1 : 0;
  return dx * dx + dy * dy;
}

}  // namespace

// Nearest area to the point; an area containing it has distance 0, and ties go to the first. The
// span must not be empty.
RECTL pick_work_area_at(std::span<const RECTL> areas, POINTL p) {
  return *std::min_element(areas.begin(), areas.end(),
                           [p](const RECTL& a, const RECTL& b) { return distance(a, p) < distance(b, p); });
}

// The area that overlaps r most, the first one on ties. When none overlaps, the one nearest r's
// centre.
RECTL pick_work_area_of(std::span<const RECTL> areas, const RECTL& r) {
  const RECTL* best = nullptr;
  for (const RECTL& a : areas) {
    if (overlap(a, r) > 0 && (!best || overlap(a, r) > overlap(*best, r))) best = &a;
  }
  if (best) return *best;
  return pick_work_area_at(areas, POINTL{LONG((int64_t{r.xLeft} + r.xRight) / 2), LONG((int64_t{r.yBottom} + r.yTop) / 2)});
}

// An empty list from the backend becomes one area covering the whole screen.
std::vector<RECTL> work_areas() {
  std::vector<RECTL> areas = backend().work_areas();
  if (areas.empty()) {
    const SIZEL screen = backend().screen_size();
    areas.push_back(RECTL{0, 0, screen.cx, screen.cy});
  }
  return areas;
}

RECTL work_area_at(POINTL p) { return pick_work_area_at(work_areas(), p); }

RECTL work_area_of(const RECTL& r) { return pick_work_area_of(work_areas(), r); }

}  // namespace tvx::win
