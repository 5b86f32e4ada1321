// The bar's geometry by orientation: sizes, cell areas, borders, hit tests, the corner's
// orientation and how a growing bar keeps its far edge.
#include "switcher/bar/geometry.h"

#include <gtest/gtest.h>

namespace tvx::sw {
namespace {

TEST(BarGeometry, SizesAndHitsByOrientation) {
  struct Case {
    ULONG orientation;
    LONG x, y;      // a point of the bar
    int slot;       // what it hits (-1: outside the cell area)
  };
  // Three tasks of 22 pixels: 78 x 26 across, 26 x 78 upright.
  const Case cases[] = {
      {kEast, 10, 5, 0}, {kEast, 75, 5, 2}, {kEast, 5, 5, -1}, {kEast, 31, 23, 0}, {kEast, 32, 23, 1}, {kEast, 76, 5, -1},
      {kWest, 2, 5, 2},  {kWest, 67, 5, 0}, {kWest, 70, 5, -1}, {kWest, 1, 5, -1},
      {kNorth, 5, 10, 0}, {kNorth, 5, 75, 2}, {kNorth, 5, 5, -1},
      {kSouth, 5, 2, 2},  {kSouth, 5, 67, 0}, {kSouth, 5, 70, -1},
  };
  for (const Case& c : cases) {
    const BarGeometry g{c.orientation, 22, 3};
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " at " << c.x << "," << c.y);
    const SIZEL size = g.size();
    EXPECT_EQ(g.vertical() ? size.cy : size.cx, 78);
    EXPECT_EQ(g.vertical() ? size.cx : size.cy, 26);
    const bool inside = g.in_cell_area({c.x, c.y});
    EXPECT_EQ(inside, c.slot >= 0);
    if (inside) {
      EXPECT_EQ(g.hit_test({c.x, c.y}), c.slot);
    }
  }
}

TEST(BarGeometry, CellZeroLiesNextToTheGrip) {
  const struct {
    ULONG orientation;
    POINTL first, second;
  } cases[] = {
      {kEast, {10, 2}, {32, 2}}, {kWest, {46, 2}, {24, 2}}, {kNorth, {2, 10}, {2, 32}}, {kSouth, {2, 46}, {2, 24}},
  };
  for (const auto& c : cases) {
    const BarGeometry g{c.orientation, 22, 3};
    EXPECT_EQ(g.border_corner(0).x, c.first.x) << c.orientation;
    EXPECT_EQ(g.border_corner(0).y, c.first.y) << c.orientation;
    EXPECT_EQ(g.border_corner(1).x, c.second.x) << c.orientation;
    EXPECT_EQ(g.border_corner(1).y, c.second.y) << c.orientation;
    EXPECT_EQ(g.hit_test(g.border_corner(1)), 1) << c.orientation;
  }
}

TEST(BarGeometry, CornersAndGrowth) {
  EXPECT_EQ(orientation_for_corner(4, kEast), kWest);
  EXPECT_EQ(orientation_for_corner(4, kSouth), kNorth);
  EXPECT_EQ(orientation_for_corner(1, kWest), kEast);
  EXPECT_EQ(orientation_for_corner(2, kNorth), kSouth);
  EXPECT_EQ(orientation_for_corner(3, kSouth), kNorth);
  EXPECT_EQ(orientation_for_corner(0, kSouth), kSouth);

  // 3 to 4 tasks: South keeps its top edge (y goes down by a cell), West its right edge.
  EXPECT_EQ(moved_for_slots(kSouth, 22, 3, 4, {100, 500}).y, 478);
  EXPECT_EQ(moved_for_slots(kWest, 22, 3, 4, {100, 500}).x, 78);
  EXPECT_EQ(moved_for_slots(kEast, 22, 3, 4, {100, 500}).x, 100);
  EXPECT_EQ(moved_for_slots(kSouth, 22, 3, 4, {0, 0}).y, 0);  // at the origin nothing moves
  // A restart: the saved far end, grown by five cells, comes back to y = 500.
  EXPECT_EQ(moved_for_slots(kSouth, 22, 0, 5, {40, 610}).y, 500);

  // Hostile sizes stay within what a window can be.
  const BarGeometry huge{kEast, 2000000000, 255};
  EXPECT_LE(huge.size().cx, 32767);
  EXPECT_EQ(cell_size_of(2, 36, 40), 36);
  EXPECT_EQ(cell_size_of(3, 36, 40), 40);
  EXPECT_EQ(cell_size_of(1, 36, 40), 29);
}

}  // namespace
}  // namespace tvx::sw
