// Raising and putting back under a real window manager, with an xterm as the other
// program's window that covers a frame (the pop/hide pattern of the floating windows).
#include <algorithm>

#include "platform/win/backend.h"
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

}  // namespace
}  // namespace tvx::x11::testing
