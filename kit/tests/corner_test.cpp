// Corner binding: the bound sides one pixel past the edges of the work area, whatever the
// window's size, and on a desktop of two monitors of different sizes, one with a panel,
// the corners of the monitor the window is on.
#include <gtest/gtest.h>

#include "kit/floating.h"
#include "platform/headless/headless.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace tvx::kit {
namespace {

TEST(Corner, BoundSidesOverhangTheWorkAreaByOnePixel) {
  struct Case {
    int corner;
    SIZEL window;
    RECTL area;
    LONG x, y;
  };
  const RECTL screen{0, 0, 1024, 768};
  const RECTL right_monitor_under_panel{1024, 0, 2304, 994};
  const Case cases[] = {
      {1, {94, 26}, screen, -1, 743},
      {2, {94, 26}, screen, 931, 743},
      {3, {94, 26}, screen, -1, -1},
      {4, {94, 26}, screen, 931, -1},
      {0, {94, 26}, screen, -1, -1},
      {2, {1024, 768}, screen, 1, 1},
      {4, {1100, 20}, screen, -75, -1},  // wider than the screen: its right edge still one pixel past
      {1, {100, 20}, right_monitor_under_panel, 1023, 975},
      {4, {100, 20}, right_monitor_under_panel, 2205, -1},
  };
  for (const Case& c : cases) {
    const POINTL p = corner_position(c.corner, c.window, c.area);
    EXPECT_EQ(p.x, c.x) << "corner " << c.corner << ", width " << c.window.cx << ", area from " << c.area.xLeft;
    EXPECT_EQ(p.y, c.y) << "corner " << c.corner << ", height " << c.window.cy << ", area from " << c.area.xLeft;
  }
}

TEST(Corner, BindsToTheCornersOfTheMonitorTheWindowIsOn) {
  tvx::testing::VirtualDesktop desktop(LocalTime{2024, 3, 5, 14, 5, 9, 0, 2}, 2304, 1024);
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  // A 1024 x 768 monitor on the left, a 1280 x 1024 one on the right with a 30-pixel panel on top.
  headless::set_work_areas({{0, 0, 1024, 768}, {1024, 0, 2304, 994}});
  ULONG flags = FCF_NOBYTEALIGN;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "", 0, NULLHANDLE, 0, nullptr);
  const SIZEL size{100, 20};
  auto place = [&](LONG x, LONG y) { WinSetWindowPos(frame, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE); };
  auto where = [&] {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return POINTL{swp.x, swp.y};
  };
  struct Step {
    LONG x, y;  // where the window is before binding
    int corner;
    POINTL bound;
  } steps[] = {
      {1500, 300, 1, {1023, 975}},  // on the right monitor: below its panel
      {1500, 300, 4, {2205, -1}},
      {100, 100, 2, {925, 749}},    // on the left one, lower than the screen
      {950, 100, 3, {-1, -1}},      // mostly on the left one
      {1010, 100, 3, {1023, -1}},   // mostly on the right one
  };
  for (const Step& s : steps) {
    place(s.x, s.y);
    bind_to_corner(frame, s.corner, size, CornerMove::KeepOrder);
    EXPECT_EQ(where().x, s.bound.x) << "corner " << s.corner << " from " << s.x;
    EXPECT_EQ(where().y, s.bound.y) << "corner " << s.corner << " from " << s.x;
  }
  headless::set_work_areas({});
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
}

}  // namespace
}  // namespace tvx::kit
