// Where everything of the bar lies, as pure functions of the orientation, the cell size and
// the slot count: the bar's size, the cell area, each cell's border and image, hit tests.
#pragma once

#include "platform/base/types.h"

namespace tvx::sw {

enum Orientation : ULONG { kEast = 0, kSouth = 1, kWest = 2, kNorth = 3 };

constexpr LONG kSmallCell = 22;
constexpr LONG kLargeCell = 29;

// The cell size of a size mode: 0 Small, 1 Large, 2 fit (the system icon + 4), 3 custom.
LONG cell_size_of(int size_mode, LONG fit_size, LONG custom_size);

struct BarGeometry {
  ULONG orientation = kEast;
  LONG cell = kSmallCell;  // s
  ULONG slots = 0;

  // The bar's size: slots x s + 12 along, s + 4 across (kept within what a window can be).
  SIZEL size() const;
  // The cell area, corners inclusive.
  RECTL cell_area() const;
  bool in_cell_area(POINTL p) const;
  // Lower-left corner of cell k's border (s x s) and of its image (one pixel inside).
  POINTL border_corner(int k) const;
  POINTL image_origin(int k) const { return {border_corner(k).x + 1, border_corner(k).y + 1}; }
  // The slot under p (meaningful inside the cell area: 0 <= slot < slots).
  int hit_test(POINTL p) const;
  bool vertical() const { return orientation == kSouth || orientation == kNorth; }
};

// The orientation a corner binding asks for: the one that grows away from the corner, keeping
// the bar vertical or horizontal as it is.
ULONG orientation_for_corner(int corner, ULONG orientation);

// How the frame moves when the slot count changes from `before` to `after` (x, y the frame's
// position): South keeps the top edge, West the right edge; nothing moves when the frame
// lies at or left of and below the origin.
POINTL moved_for_slots(ULONG orientation, LONG cell, ULONG before, ULONG after, POINTL at);

}  // namespace tvx::sw
