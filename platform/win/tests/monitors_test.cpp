// Choosing a monitor's work area: the one holding a point or the nearest, the one showing
// most of a window or the one nearest to its middle.
#include <gtest/gtest.h>

#include "platform/win/monitors.h"

namespace tvx::win {
namespace {

TEST(Monitors, PointsAndWindowsFindTheirMonitor) {
  // 1024 x 768 on the left, 1280 x 994 (under a panel) on the right, nothing above the left one.
  const std::vector<RECTL> areas = {{0, 0, 1024, 768}, {1024, 0, 2304, 994}};
  struct PointCase {
    POINTL p;
    LONG left;
  } points[] = {
      {{0, 0}, 0}, {{1023, 767}, 0}, {{1024, 0}, 1024}, {{500, 900}, 0},  // above the left one: nearest
      {{3000, 500}, 1024}, {{-50, -50}, 0},
  };
  for (const PointCase& c : points) EXPECT_EQ(pick_work_area_at(areas, c.p).xLeft, c.left) << c.p.x << "," << c.p.y;

  struct WindowCase {
    RECTL r;
    LONG left;
  } windows[] = {
      {{950, 100, 1050, 120}, 0},     // 74 pixels on the left one, 26 on the right one
      {{1010, 100, 1110, 120}, 1024},
      {{400, 800, 500, 820}, 0},      // on no monitor: nearest to its middle
      {{5000, 100, 5100, 120}, 1024},
  };
  for (const WindowCase& c : windows) EXPECT_EQ(pick_work_area_of(areas, c.r).xLeft, c.left) << c.r.xLeft;
}

}  // namespace
}  // namespace tvx::win
