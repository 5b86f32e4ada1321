// Work areas on X11: RandR's monitors cut to the window manager's work area and turned
// into the core's coordinates, and on the test display a panel's strut left out of the
// one monitor's work area while the panel is there.
#include <gtest/gtest.h>

#include "platform/win/monitors.h"
#include "platform/x11/monitors.h"
#include "platform/x11/tests/raw_client.h"
#include "platform/x11/tests/x11_fixture.h"

namespace tvx::x11::testing {
namespace {

bool same(const RECTL& a, const RECTL& b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

TEST(WorkAreas, MonitorsCutToTheWorkAreaInLowerLeftCoordinates) {
  const SIZEL screen{2304, 1024};
  const RootRect left{0, 256, 1024, 768}, right{1024, 0, 1280, 1024};
  struct Case {
    const char* what;
    std::vector<RootRect> monitors;
    std::optional<RootRect> workarea;
    std::vector<RECTL> areas;
  } cases[] = {
      {"no monitors, no work area", {}, std::nullopt, {}},
      {"no monitors, a top panel", {}, RootRect{0, 30, 2304, 994}, {{0, 0, 2304, 994}}},
      {"two monitors", {left, right}, std::nullopt, {{0, 0, 1024, 768}, {1024, 0, 2304, 1024}}},
      {"two monitors, a panel on top of the screen", {left, right}, RootRect{0, 30, 2304, 994},
       {{0, 0, 1024, 768}, {1024, 0, 2304, 994}}},
      {"a work area that misses a monitor leaves it whole", {left}, RootRect{1100, 0, 100, 100}, {{0, 0, 1024, 768}}},
  };
  for (const Case& c : cases) {
    const std::vector<RECTL> got = work_areas_from(c.monitors, c.workarea, screen);
    ASSERT_EQ(got.size(), c.areas.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], c.areas[i])) << c.what << ", area " << i;
  }
}

using Monitors = X11Test;

TEST_F(Monitors, APanelsStrutIsLeftOutOfTheWorkArea) {
  auto raw = RawClient::open();
  ASSERT_TRUE(raw);
  const SIZEL s = screen();
  const RECTL whole{0, 0, s.cx, s.cy};
  ASSERT_TRUE(pump_until([&] { return same(win::work_area_at({10, 10}), whole); }));
  const unsigned long panel = raw->panel(40);
  EXPECT_TRUE(pump_until([&] { return same(win::work_area_at({10, 10}), RECTL{0, 0, s.cx, s.cy - 40}); }));
  raw->destroy(panel);
  EXPECT_TRUE(pump_until([&] { return same(win::work_area_at({10, 10}), whole); }));
}

}  // namespace
}  // namespace tvx::x11::testing
