// Raising and putting back under a real window manager, with an xterm as the other
// program's window that covers a frame (the pop/hide pattern of the floating windows).
#include <algorithm>

#include "platform/win/internal.h"
#include "platform/x11/tests/x11_fixture.h"

namespace tvx::x11::testing {
namespace {

using Stacking = X11Test;

// The window manager's stacking order (bottom first), restricted to the given windows.
std::vector<unsigned long> order_of(const std::vector<unsigned long>& ours) {
  std::vector<unsigned long> order;
  for (unsigned long w : root_windows("_NET_CLIENT_LIST_STACKING")) {
    if (std::find(ours.begin(), ours.end(), w) != ours.end()) order.push_back(w);
  }
  return order;
}

TEST_F(Stacking, RaisedFrameGoesBackDirectlyBehindTheWindowThatCoveredIt) {
  const HWND bottom = show_frame("Tavix Bottom", 150, 550, 300, 80);
  const HWND frame = show_frame("Tavix Popped", 200, 600, 200, 40);
  Child xterm;
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "40x10+%d+%d", 180, int(screen().cy - 600 - 60));
  const unsigned long term = start_xterm("tavix-over", geometry, xterm);
  const unsigned long b = xid(bottom), f = xid(frame);
  WinSetWindowPos(bottom, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  const std::vector<unsigned long> covered{b, f, term};
  ASSERT_TRUE(pump_until([&] { return order_of(covered) == covered; }));

  // The window in front of the frame is the xterm, as another program's window.
  const HWND above = WinQueryWindow(frame, QW_PREV);
  EXPECT_EQ(win::foreign_id(above), term);

  // Pop: to the top; nothing is in front of it any more.
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
  const std::vector<unsigned long> popped{b, term, f};
  EXPECT_TRUE(pump_until([&] { return order_of(covered) == popped; }));
  EXPECT_EQ(WinQueryWindow(frame, QW_PREV), NULLHANDLE);

  // Hide: directly behind the xterm again (in the whole stacking order, whatever else is on
  // the desktop), not below everything.
  WinSetWindowPos(frame, above, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_TRUE(pump_until([&] { return order_of(covered) == covered; }));
  const std::vector<unsigned long> all = root_windows("_NET_CLIENT_LIST_STACKING");
  const auto at = std::find(all.begin(), all.end(), f);
  ASSERT_NE(at, all.end());
  ASSERT_NE(at + 1, all.end());
  EXPECT_EQ(*(at + 1), term);
  EXPECT_EQ(WinQueryWindow(frame, QW_PREV), above);
}

// The position is asked for again only after the pointer moved: by the device, anywhere on
// the screen, or by a program (xdotool's mousemove warps it) across one of our windows.
TEST_F(Stacking, PointerPositionFollowsEveryMoveWhereverThePointerIs) {
  const HWND frame = show_frame("Tavix Pointer", 200, 300, 200, 40);
  auto expect_pointer_at = [&](int x, int y) {  // X coordinates, top-left origin
    const POINTL wanted{x, screen().cy - 1 - y};
    POINTL p{};
    const bool seen = pump_until([&] {
      WinQueryPointerPos(HWND_DESKTOP, &p);
      return p.x == wanted.x && p.y == wanted.y;
    });
    EXPECT_TRUE(seen) << "pointer moved to " << x << "," << y << ", answered " << p.x << "," << p.y;
  };
  run({"xdotool", "mousemove", "20", "30"});
  expect_pointer_at(20, 30);
  run({"xdotool", "mousemove_relative", "880", "670"});  // the device, outside our windows
  expect_pointer_at(900, 700);
  const std::optional<XGeometry> g = xwininfo(xid(frame));
  ASSERT_TRUE(g);
  run({"xdotool", "mousemove", std::to_string(g->x + 10), std::to_string(g->y + 10)});  // a warp into the frame
  expect_pointer_at(g->x + 10, g->y + 10);
  run({"xdotool", "mousemove", "20", "30"});  // and out again
  expect_pointer_at(20, 30);
}

}  // namespace
}  // namespace tvx::x11::testing
