// Raising and putting back under a real window manager, with an xterm as the other
// program's window that covers a frame (the pop/hide pattern of the floating windows).
#include <algorithm>

#include "platform/win/backend.h"
#include "platform/x11/tests/raw_client.h"
#include "platform/x11/tests/x11_fixture.h"
// After the test headers: Xlib's macros (None, Bool, ...) would clash with them.
#include <X11/Xlib.h>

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

// How often the window manager rewrote its stacking list since the last call, as another
// program watching the root sees it.
class StackingRewrites {
 public:
  StackingRewrites() : d_(XOpenDisplay(nullptr)) {
    stacking_ = XInternAtom(d_, "_NET_CLIENT_LIST_STACKING", False);
    XSelectInput(d_, DefaultRootWindow(d_), PropertyChangeMask);
    XSync(d_, False);
  }
  ~StackingRewrites() { XCloseDisplay(d_); }
  int take() {
    XSync(d_, False);
    int n = 0;
    while (XPending(d_) > 0) {
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type == PropertyNotify && e.xproperty.atom == stacking_) ++n;
    }
    return n;
  }

 private:
  Display* d_;
  Atom stacking_;
};

// A floating window on top raises itself every second: once the window manager shows it on
// top, further raises must not make it restack (and announce that to every program) again,
// yet a window that covered it in between is left behind at the next raise.
TEST_F(Stacking, RaisingAWindowAlreadyOnTopAsksTheWindowManagerNothing) {
  const HWND frame = show_frame("Tavix On Top", 200, 600, 200, 40);
  const unsigned long f = xid(frame);
  std::unique_ptr<RawClient> raw = RawClient::open();
  ASSERT_TRUE(raw);
  auto on_top = [&] {
    const std::vector<unsigned long> all = root_windows("_NET_CLIENT_LIST_STACKING");
    return !all.empty() && all.back() == f;
  };
  auto raise_until_on_top = [&] {
    return pump_until([&] {
      WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
      return on_top();
    });
  };
  ASSERT_TRUE(raise_until_on_top());
  ASSERT_TRUE(raw->sync_with_window_manager());
  pump_until([] { return false; }, 200);  // the list's last change reaches us

  StackingRewrites rewrites;
  for (int tick = 0; tick < 3; ++tick) {
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
    pump_until([] { return false; }, 50);
  }
  ASSERT_TRUE(raw->sync_with_window_manager());
  EXPECT_EQ(rewrites.take(), 0);

  const unsigned long cover = raw->window("Tavix Cover", {});
  ASSERT_TRUE(pump_until([&] {
    const std::vector<unsigned long> all = root_windows("_NET_CLIENT_LIST_STACKING");
    return !all.empty() && all.back() == cover;
  }));
  EXPECT_TRUE(raise_until_on_top());
  raw->destroy(cover);
}

}  // namespace
}  // namespace tvx::x11::testing
