// Corner binding's arithmetic: the bound sides one pixel past the screen's edges, whatever
// the window's size.
#include <gtest/gtest.h>

#include "kit/floating.h"

namespace tvx::kit {
namespace {

TEST(Corner, BoundSidesOverhangTheScreenByOnePixel) {
  struct Case {
    int corner;
    SIZEL window;
    LONG x, y;
  };
  const SIZEL screen{1024, 768};
  const Case cases[] = {
      {1, {94, 26}, -1, 743},  {2, {94, 26}, 931, 743}, {3, {94, 26}, -1, -1},
      {4, {94, 26}, 931, -1},  {0, {94, 26}, -1, -1},    {2, {1024, 768}, 1, 1},
      {4, {1100, 20}, -75, -1},  // wider than the screen: its right edge still one pixel past
  };
  for (const Case& c : cases) {
    const POINTL p = corner_position(c.corner, c.window, screen);
    EXPECT_EQ(p.x, c.x) << "corner " << c.corner << ", width " << c.window.cx;
    EXPECT_EQ(p.y, c.y) << "corner " << c.corner << ", height " << c.window.cy;
  }
}

}  // namespace
}  // namespace tvx::kit
