// The description window: its text, its place beside the anchor and its look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "library/tavix.h"
#include "platform/testing/pixels.h"
#include "platform/headless/headless.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace {

// Filled only with the built-in defaults (Helv, baseline extent 13, average width 5), because
// SetUp passes no reader; the paint handler and ADJUSTSIZE both use it.
FATTRS desc_font;

MRESULT desc_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The window whose PAINT handles WM_PAINT. It is null outside a test, so paint messages then fall
// through to the default procedure.
DESCWINDOW* painted = nullptr;

MRESULT desc_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT && painted) {
    painted->PAINT(&desc_font, hwnd);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class DescWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TVX_FONT_FILE", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 1);
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    WinRegisterClass(hab_, "TestDescClass", desc_proc, CS_SIZEREDRAW, 0);
    // A null reader makes TVX_LOADFONTCFG stop right after it writes the defaults.
    TVX_LOADFONTCFG("desc_font", &desc_font, nullptr);
    ASSERT_NE(desc_.CREATEWINDOW("TestDescClass"), NULLHANDLE);
    // Set after CREATEWINDOW, so any paint arriving before this point goes to WinDefWindowProc.
    painted = &desc_;
  }
  void TearDown() override {
    painted = nullptr;
    WinDestroyMsgQueue(hmq_);
  }

  SWP frame_pos() {
    SWP swp;
    WinQueryWindowPos(desc_.frame, &swp);
    return swp;
  }

  // The expected placements below assume a work area of 0..800 by 0..600 on this 800 by 600
  // desktop.
  tvx::testing::VirtualDesktop screen_{tvx::LocalTime{2024, 3, 5, 14, 5, 9, 0, 2}, 800, 600};
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  DESCWINDOW desc_;
};

TEST_F(DescWindow, TextLosesTrailingLineEndsAndBlanksInnerOnes) {
  desc_.SETTEXT("CPU Load\r\n");
  EXPECT_STREQ(desc_.text, "CPU Load");
  desc_.SETTEXT("two\nlines\r\n\n");
  EXPECT_STREQ(desc_.text, "two lines");
  desc_.SETTEXT("");
  EXPECT_STREQ(desc_.text, "");
}

TEST_F(DescWindow, SizeFollowsTheTextBox) {
  desc_.SETTEXT("Clock");
  desc_.ADJUSTSIZE(&desc_font, desc_.client);
  const LONG short_cx = desc_.cx;
  EXPECT_GT(short_cx, 10);
  EXPECT_GT(desc_.cy, 10);
  EXPECT_LT(desc_.cy, 40);
  desc_.SETTEXT("Available Physical Memory");
  desc_.ADJUSTSIZE(&desc_font, desc_.client);
  EXPECT_GT(desc_.cx, short_cx);
}

TEST_F(DescWindow, PlacementStaysOnTheScreen) {
  struct Case {
    LONG x, y, aw, ah;
    int placement;
    LONG want_x, want_y;
  };
  // Setting the size directly keeps the placement cases independent of font metrics.
  desc_.cx = 100;
  desc_.cy = 20;
  // Example of a right-side case: for 700,200 with anchor width 50, 700 + 50 + 3 + 100 = 853 is
  // not below 800. The window therefore goes left, to 700 - 100 - 3 = 597. Example of an above
  // case: for 300,10, 10 - 3 - 20 = -13 is below 0, so y becomes 10 + 30 + 3 = 43.
  const Case cases[] = {
      {300, 200, 0, 30, 0, 300, 177},  // below the anchor
      {300, 10, 0, 30, 0, 300, 43},    // no room below (10 - 3 - 20 < 0): above it
      {-40, 200, 0, 30, 0, 0, 177},    // would leave on the left: at x 0
      {750, 200, 0, 30, 0, 700, 177},  // would reach past the right edge: ends at it
      {300, 200, 50, 30, 1, 353, 200}, // right of the anchor
      {700, 200, 50, 30, 1, 597, 200}, // no room on the right: left of it
      {300, -5, 50, 30, 1, 353, 0},    // below the screen: at y 0
      {300, 590, 50, 30, 1, 353, 580}, // above the screen: ends at its top
  };
  for (const Case& c : cases) {
    desc_.ADJUSTPOS(c.x, c.y, c.aw, c.ah, c.placement);
    EXPECT_EQ(desc_.x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(desc_.y, c.want_y) << c.x << "," << c.y;
    const SWP swp = frame_pos();
    EXPECT_EQ(swp.x, c.want_x);
    // MOVETO passes cx along with the position, so the frame keeps width 100 in every case.
    EXPECT_EQ(swp.cx, 100);
  }
}

TEST_F(DescWindow, HideThenAdjustShowsTheLastTextAgain) {
  desc_.SETTEXT("Uptime");
  desc_.ADJUSTSIZE(&desc_font, desc_.client);
  desc_.ADJUSTPOS(100, 300, 0, 20, 0);
  EXPECT_TRUE(WinIsWindowVisible(desc_.frame));
  desc_.HIDE();
  EXPECT_FALSE(WinIsWindowVisible(desc_.frame));
  // MOVETO shows the frame again with SWP_SHOW. HIDE left the text untouched.
  desc_.ADJUSTPOS(120, 300, 0, 20, 0);
  EXPECT_TRUE(WinIsWindowVisible(desc_.frame));
  EXPECT_STREQ(desc_.text, "Uptime");
}

TEST_F(DescWindow, PaintsARaisedDarkPanelWithWhiteText) {
  desc_.SETTEXT("Mem");
  desc_.ADJUSTSIZE(&desc_font, desc_.client);
  desc_.ADJUSTPOS(100, 300, 0, 20, 0);
  // MOVETO only invalidates the frame, and the pixels come from desc_proc's paint.
  tvx::testing::settle();
  const tvx::gpi::Surface px = tvx::headless::window_pixels(desc_.frame);
  ASSERT_EQ(px.width(), desc_.cx);
  const auto black = tvx::testing::color_value(CLR_BLACK);
  const auto pale = tvx::testing::color_value(CLR_PALEGRAY);
  const auto dark = tvx::testing::color_value(CLR_DARKGRAY);
  // PAINT draws TVX_BORDER style 1 with outline width 1. That gives a black outline at the
  // rectangle's edge, a pale gray left and top edge at inset 1, a black right and bottom edge at
  // cx - 2, and a dark gray fill inside.
  EXPECT_EQ(px.get(0, 0), black);                    // outline
  EXPECT_EQ(px.get(desc_.cx - 1, desc_.cy - 1), black);
  EXPECT_EQ(px.get(1, desc_.cy / 2), pale);          // raised: light left edge
  EXPECT_EQ(px.get(desc_.cx - 2, desc_.cy / 2), black);  // dark right edge
  EXPECT_EQ(px.get(2, 2), dark);                     // fill
  int white_ish = 0;
  // The scan covers only the clip rectangle PAINT gives the text, from 4 to cx - 5 and 4 to cy -
  // 5.
  for (int y = 4; y <= desc_.cy - 5; ++y) {
    for (int x = 4; x <= desc_.cx - 5; ++x) white_ish += (px.get(x, y) & 0xFF) > 0xC0;
  }
  EXPECT_GT(white_ish, 5);  // the text is there
}

}  // namespace
