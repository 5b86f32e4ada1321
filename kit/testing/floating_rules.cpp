// The floating rules' table; see floating_rules.h.
#include "kit/testing/floating_rules.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace tvx::kit::testing {
namespace {

constexpr LONG kScreenWidth = 1024, kScreenHeight = 768;
constexpr LONG kAway = 900;  // a pointer position far from every window of the table

// A plain window of another program that covers the subject.
class Cover {
 public:
  Cover() {
    ULONG flags = FCF_NOBYTEALIGN | FCF_TASKLIST;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "cover", 0, NULLHANDLE, 0, nullptr);
    WinSetWindowPos(frame_, HWND_TOP, 50, 50, 400, 300, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    tvx::testing::settle();
  }
  ~Cover() { WinDestroyWindow(frame_); }
  void raise() {
    WinSetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    tvx::testing::settle();
  }
  HWND handle() const { return frame_; }

 private:
  HWND frame_ = NULLHANDLE;
};

SWP position(HWND frame) {
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  return swp;
}

// The subject is on top when nothing lies above it; covered when the cover lies just above.
enum class Place { OnTop, Covered };
Place place(HWND frame, HWND cover) {
  const HWND above = WinQueryWindow(frame, QW_PREV);
  if (above == NULLHANDLE) return Place::OnTop;
  EXPECT_EQ(above, cover) << "another window came between";
  return Place::Covered;
}

const char* name(Place p) { return p == Place::OnTop ? "on top" : "covered"; }

void tick_with_pointer(LONG x, LONG y) {
  tvx::headless::move_pointer(x, y);
  tvx::testing::pass_ms(1000);
}

// Display on top. Each row: the mode, then where the subject must be after each step:
// covered and the pointer away for a tick; the pointer over the subject for a tick; the
// pointer away again for a tick; the cover raised over it again and a tick with the pointer away.
struct TopmostRow {
  int topmost;
  Place away, over, left, recovered;
};
constexpr TopmostRow kTopmost[] = {
    {0, Place::Covered, Place::Covered, Place::Covered, Place::Covered},  // No
    {1, Place::OnTop, Place::OnTop, Place::OnTop, Place::OnTop},          // Always: every tick
    {2, Place::Covered, Place::OnTop, Place::OnTop, Place::Covered},      // Pop-up stays up
    {3, Place::Covered, Place::OnTop, Place::Covered, Place::Covered},    // Pop/hide goes back
};

void expect_topmost_rows(const FloatingSubject& subject) {
  for (const TopmostRow& row : kTopmost) {
    SCOPED_TRACE(::testing::Message() << "topmost " << row.topmost);
    tvx::headless::move_pointer(kAway, kAway);
    const HWND frame = subject.start({row.topmost, false, 100, 100});
    Cover cover;
    ASSERT_EQ(WinQueryWindow(frame, QW_PREV), cover.handle());
    const SWP at = position(frame);
    const POINTL inside{at.x + subject.grip.x, at.y + subject.grip.y};

    tick_with_pointer(kAway, kAway);
    EXPECT_STREQ(name(place(frame, cover.handle())), name(row.away)) << "pointer away";
    tick_with_pointer(inside.x, inside.y);
    EXPECT_STREQ(name(place(frame, cover.handle())), name(row.over)) << "pointer over the window";
    tick_with_pointer(kAway, kAway);
    EXPECT_STREQ(name(place(frame, cover.handle())), name(row.left)) << "pointer left";
    cover.raise();
    tick_with_pointer(kAway, kAway);
    EXPECT_STREQ(name(place(frame, cover.handle())), name(row.recovered)) << "covered again";
  }
}

void expect_corner_binding(const FloatingSubject& subject) {
  const HWND frame = subject.start({0, true, 200, 300});  // a locked position binds all the same
  for (int corner : {1, 2, 3, 4}) {
    SCOPED_TRACE(::testing::Message() << "corner " << corner);
    subject.bind_corner(corner);
    const SWP swp = position(frame);
    const bool left = corner == 1 || corner == 3, top = corner == 1 || corner == 2;
    EXPECT_EQ(swp.x, left ? -1 : kScreenWidth - swp.cx + 1);
    EXPECT_EQ(swp.y, top ? kScreenHeight - swp.cy + 1 : -1);
  }
  const SWP bound = position(frame);
  subject.bind_corner(0);
  EXPECT_EQ(position(frame).x, bound.x) << "unbinding moves nothing";
  EXPECT_EQ(position(frame).y, bound.y) << "unbinding moves nothing";
}

void drag(POINTL from, LONG dx, LONG dy) {
  tvx::headless::move_pointer(from.x, from.y);
  tvx::headless::press(1);
  tvx::testing::settle();
  tvx::headless::move_pointer(from.x + dx, from.y + dy);
  tvx::testing::settle();
  tvx::headless::release(1);
  tvx::testing::settle();
}

void expect_dragging(const FloatingSubject& subject) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "not locked");
    const HWND frame = subject.start({0, locked, 200, 300});
    const POINTL grip = subject.grip;
    drag({200 + grip.x, 300 + grip.y}, 40, -25);
    EXPECT_EQ(position(frame).x, locked ? 200 : 240);
    EXPECT_EQ(position(frame).y, locked ? 300 : 275);
  }
}

}  // namespace

void expect_floating_rules(const FloatingSubject& subject) {
  {
    SCOPED_TRACE("display on top");
    expect_topmost_rows(subject);
  }
  {
    SCOPED_TRACE("corner binding");
    expect_corner_binding(subject);
  }
  {
    SCOPED_TRACE("dragging");
    expect_dragging(subject);
  }
}

}  // namespace tvx::kit::testing
