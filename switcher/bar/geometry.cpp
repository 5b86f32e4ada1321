// The bar's geometry; see geometry.h.
#include "switcher/bar/geometry.h"

#include <algorithm>
#include <cstdint>

namespace tvx::sw {
namespace {

// No window gets larger than this; a hostile cell size or count cannot overflow anything.
constexpr int64_t kMaxExtent = 32767;

// Clamps to plus or minus 32767; 100000 slots of 40 give 4000000, which becomes 32767.
LONG tame(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, -kMaxExtent, kMaxExtent)); }

}  // namespace

LONG cell_size_of(int size_mode, LONG fit_size, LONG custom_size) {
  // Only the low two bits count: mode 6 acts as 2 and returns fit_size.
  switch (size_mode & 3) {
    case 0: return kSmallCell;
    case 1: return kLargeCell;
    case 2: return fit_size;
    default: return custom_size;
  }
}

SIZEL BarGeometry::size() const {
  // Cells plus 12 along the bar and cell plus 4 across it: 5 slots of 24 give 132 by 28 when
  // horizontal.
  const LONG along = tame(int64_t{slots} * cell + 12);
  const LONG across = tame(int64_t{cell} + 4);
  return vertical() ? SIZEL{across, along} : SIZEL{along, across};
}

RECTL BarGeometry::cell_area() const {
  // Bounds are inclusive. East leaves 10 spare pixels before the cells (5 slots of 24 give x from
  // 10 to 129), while South and West leave them after.
  const LONG end = tame(int64_t{slots} * cell + 1);
  switch (orientation) {
    case kEast: return {10, 2, tame(int64_t{end} + 8), tame(int64_t{cell} + 1)};
    case kSouth: return {2, 2, tame(int64_t{cell} + 1), end};
    case kWest: return {2, 2, end, tame(int64_t{cell} + 1)};
    default: return {2, 10, tame(int64_t{cell} + 1), tame(int64_t{end} + 8)};
  }
}

bool BarGeometry::in_cell_area(POINTL p) const {
  const RECTL a = cell_area();
  return p.x >= a.xLeft && p.x <= a.xRight && p.y >= a.yBottom && p.y <= a.yTop;
}

POINTL BarGeometry::border_corner(int k) const {
  const SIZEL sz = size();
  // The lower-left corner of cell k; for South and West k counts from the far end, so West with 5
  // slots of 24 gives x = 132 - 24 - 10 = 98 for k = 0.
  const int64_t step = int64_t{k} * cell;
  switch (orientation) {
    case kEast: return {tame(10 + step), 2};
    case kSouth: return {2, tame(int64_t{sz.cy} - cell - 10 - step)};
    case kWest: return {tame(int64_t{sz.cx} - cell - 10 - step), 2};
    default: return {2, tame(10 + step)};
  }
}

int BarGeometry::hit_test(POINTL p) const {
  const RECTL a = cell_area();
  const LONG along = vertical() ? p.y - a.yBottom : p.x - a.xLeft;
  if (cell <= 0) return -1;
  int i = along / cell;
  // South and West reverse the index: West with 5 slots of 24 at x = 100 gives along 98, index 4,
  // then 0.
  if (orientation == kSouth || orientation == kWest) i = static_cast<int>(slots) - i - 1;
  return i;
}

ULONG orientation_for_corner(int corner, ULONG orientation) {
  const bool vertical = orientation == kSouth || orientation == kNorth;
  switch (corner) {
    // Corners 1 to 4 keep the bar vertical or horizontal and only pick its direction; any other
    // value keeps the orientation.
    case 1: return vertical ? kSouth : kEast;
    case 2: return vertical ? kSouth : kWest;
    case 3: return vertical ? kNorth : kEast;
    case 4: return vertical ? kNorth : kWest;
    default: return orientation;
  }
}

POINTL moved_for_slots(ULONG orientation, LONG cell, ULONG before, ULONG after, POINTL at) {
  // An unchanged slot count, or a position with both coordinates at or below zero, is returned as
  // it is.
  if (after == before || (at.x <= 0 && at.y <= 0)) return at;
  const int64_t delta = (int64_t{after} - before) * cell;
  // South and West shift the origin by the change so that the end holding cell 0 stays put: West,
  // cell 24, going from 5 to 7 slots moves x left by 48.
  if (orientation == kSouth) at.y = tame(at.y - delta);
  if (orientation == kWest) at.x = tame(at.x - delta);
  return at;
}

}  // namespace tvx::sw
