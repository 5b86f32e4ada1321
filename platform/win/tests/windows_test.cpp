// Frames on the headless desktop: painting order and erasing, positions and z-order,
// pointer input (clicks, double-clicks, the context menu) and frame dragging.
#include "platform/gpi/internal.h"
#include "platform/headless/headless.h"
#include "platform/win/tests/win_fixture.h"

namespace {

// Shared record of what client_proc saw, in arrival order; SetUp clears it so each test starts
// from an empty list.
std::vector<Seen> seen;
// What client_proc answers to WM_ERASEBACKGROUND; SetUp resets it to false, so the client declines
// the erase unless a test changes it.
bool erase_answer = false;

// Records paint, erase and pointer messages into seen, then paints the whole update rectangle red.
// Pointer messages return TRUE; everything else goes to WinDefWindowProc.
MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      seen.push_back(Seen{hwnd, msg, 0, 0});
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
      WinFillRect(hps, &r, CLR_RED);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_ERASEBACKGROUND:
      seen.push_back(Seen{hwnd, msg, 0, 0});
      return MRFROMLONG(erase_answer);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON1CLICK:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON2CLICK:
    case WM_CONTEXTMENU:
      // Only mp1, the pointer position in window coordinates, is kept; mp2 is recorded as 0, so
      // Seen comparisons match on position alone.
      seen.push_back(Seen{hwnd, msg, LONGFROMMP(mp1), 0});
      // Posted rather than sent, so the frame starts tracking only after this button message
      // returns. The drag test depends on this request.
      if (msg == WM_BUTTON1DOWN) WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_TRACKFRAME, MPFROMLONG(TF_MOVE), nullptr);
      return MRFROMLONG(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

class Windows : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    seen.clear();
    erase_answer = false;
    // Registered after WinTest::SetUp because it needs hab_.
    WinRegisterClass(hab_, "TestClient", client_proc, 0, 0);
  }

  // Has no title bar or border flags, so the client fills the whole frame; FCF_TASKLIST puts the
  // frame into the switch list. The flags go by pointer because WinCreateStdWindow takes a ULONG*.
  HWND make_frame(LONG x, LONG y, LONG cx, LONG cy, HWND* client) {
    ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Test", 0, NULLHANDLE, 1, client);
    // SWP_SHOW makes the frame visible, which causes the first erase and paint; HWND_TOP with
    // SWP_ZORDER puts each new frame above the earlier ones.
    WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    return frame;
  }

  // Filters seen to one window and keeps the order of arrival.
  std::vector<ULONG> messages_of(HWND hwnd) {
    std::vector<ULONG> out;
    for (const Seen& s : seen) {
      if (s.hwnd == hwnd) out.push_back(s.msg);
    }
    return out;
  }
};

TEST_F(Windows, ShowingAFrameErasesThroughTheClientThenPaintsIt) {
  HWND client;
  HWND frame = make_frame(10, 20, 40, 30, &client);
  tvx::testing::settle();
  EXPECT_EQ(messages_of(client), (std::vector<ULONG>{WM_ERASEBACKGROUND, WM_PAINT}));
  // The frame is 40 by 30, so (0, 0) and (39, 29) are opposite corners; red in both shows the
  // client covers the frame.
  const tvx::gpi::Surface px = tvx::headless::window_pixels(frame);
  EXPECT_EQ(px.get(0, 0), tvx::gpi::color_value(CLR_RED));
  EXPECT_EQ(px.get(39, 29), tvx::gpi::color_value(CLR_RED));
  // Invalidating the client alone repaints it without erasing.
  seen.clear();
  // FALSE leaves child windows out of the invalid area.
  WinInvalidateRect(client, nullptr, FALSE);
  tvx::testing::settle();
  EXPECT_EQ(messages_of(client), (std::vector<ULONG>{WM_PAINT}));
}

TEST_F(Windows, ScreenShowsFramesByZOrder) {
  HWND a_client, b_client;
  HWND a = make_frame(0, 0, 20, 20, &a_client);
  HWND b = make_frame(10, 10, 20, 20, &b_client);
  tvx::testing::settle();
  // b was made later and placed at HWND_TOP, so it lies above a.
  EXPECT_EQ(WinQueryWindow(a, QW_PREV), b);  // b lies directly above a
  EXPECT_EQ(WinQueryWindow(b, QW_PREV), NULLHANDLE);
  WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(b, QW_PREV), a);
  // Put back behind the window that was in front.
  WinSetWindowPos(a, b, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(a, QW_PREV), b);
  const tvx::gpi::Surface screen = tvx::headless::compose_screen();
  // (15, 15) lies inside both a (0..20) and b (10..30), and both clients paint red, so this pixel
  // is red whichever frame is in front.
  EXPECT_EQ(screen.get(15, 15), tvx::gpi::color_value(CLR_RED));
  EXPECT_EQ(screen.width(), 1024);
}

TEST_F(Windows, PositionsAreKeptAlsoOffTheScreen) {
  HWND client;
  // (-1, -1) lies partly off the screen; the position must come back unchanged.
  HWND frame = make_frame(-1, -1, 30, 26, &client);
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
  EXPECT_EQ(swp.x, -1);
  EXPECT_EQ(swp.y, -1);
  EXPECT_EQ(swp.cx, 30);
  ASSERT_TRUE(WinQueryWindowPos(client, &swp));
  EXPECT_EQ(swp.cx, 30);  // the client fills an undecorated frame
  EXPECT_EQ(swp.cy, 26);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
  // A handle that names no window makes the call fail and leaves error information for hab_, which
  // the caller must release with WinFreeErrorInfo.
  EXPECT_FALSE(WinSetWindowPos(0x7777777, HWND_TOP, 0, 0, 0, 0, SWP_MOVE));
  ERRINFO* info = WinGetErrorInfo(hab_);
  ASSERT_NE(info, nullptr);
  EXPECT_STRNE(WinErrorInfoText(info), "");
  WinFreeErrorInfo(info);
}

TEST_F(Windows, ClicksDoubleClicksAndTheContextMenu) {
  HWND client;
  make_frame(100, 100, 50, 20, &client);
  tvx::testing::settle();
  seen.clear();
  // The frame starts at (100, 100), so screen (110, 105) is window (10, 5), the position checked
  // below.
  tvx::headless::click(110, 105, 2);
  tvx::testing::settle();
  EXPECT_EQ(messages_of(client), (std::vector<ULONG>{WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2CLICK, WM_CONTEXTMENU}));
  EXPECT_EQ(seen.back().mp1, LONGFROMMP(MPFROM2SHORT(10, 5)));  // where, in the window
  seen.clear();
  tvx::headless::double_click(110, 105);
  tvx::testing::settle();
  // The second press arrives as WM_BUTTON1DBLCLK in place of a second WM_BUTTON1DOWN.
  EXPECT_EQ(messages_of(client), (std::vector<ULONG>{WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK, WM_BUTTON1DBLCLK,
                                                     WM_BUTTON1UP, WM_BUTTON1CLICK}));
  // Two clicks further apart in time than the double-click time are two single clicks.
  seen.clear();
  tvx::headless::click(110, 105);
  // Moves the manual clock forward 600 ms between the two clicks.
  tvx::testing::pass_ms(600);
  tvx::headless::click(110, 105);
  tvx::testing::settle();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Seen{client, WM_BUTTON1DBLCLK, LONGFROMMP(MPFROM2SHORT(10, 5)), 0}), 0);
}

// The pointer is pressed at (110, 105), which is offset (10, 5) inside the frame. Moving the
// pointer to (160, 135) places the frame at (150, 130).
TEST_F(Windows, TrackFrameDragsTheFrameWhileButtonOneIsDown) {
  HWND client;
  HWND frame = make_frame(100, 100, 50, 20, &client);
  tvx::testing::settle();
  tvx::headless::move_pointer(110, 105);
  tvx::headless::press(1);
  tvx::testing::settle();  // the client asked for WM_TRACKFRAME
  tvx::headless::move_pointer(150, 125);
  tvx::headless::move_pointer(160, 135);
  tvx::testing::settle();
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.x, 150);
  EXPECT_EQ(swp.y, 130);
  // After release, the move to (300, 300) must leave the frame in place and capture must be
  // cleared.
  tvx::headless::release(1);
  tvx::headless::move_pointer(300, 300);
  tvx::testing::settle();
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.x, 150);  // released: the frame stays
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(Windows, ClipboardHoldsText) {
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  WinEmptyClipbrd(hab_);
  const char text[] = "CPU: 42%";
  // The clipboard copies CF_TEXT data, so the local array need not outlive the call.
  EXPECT_TRUE(WinSetClipbrdData(hab_, reinterpret_cast<uintptr_t>(text), CF_TEXT, CFI_POINTER));
  WinCloseClipbrd(hab_);
  EXPECT_EQ(tvx::headless::clipboard_text(), "CPU: 42%");
}

TEST_F(Windows, SwitchListHoldsTaskListFramesAndOtherPrograms) {
  HWND client;
  HWND frame = make_frame(0, 0, 10, 10, &client);
  HWND task = tvx::headless::add_fake_task("xterm", 4242);
  // The null buffer asks only for the count: the task-list frame plus the fake task.
  EXPECT_EQ(WinQuerySwitchList(hab_, nullptr, 0), 2u);
  // Room for the count and at least two entries.
  std::vector<char> buffer(sizeof(SWBLOCK) + 2 * sizeof(SWENTRY));
  auto* block = reinterpret_cast<SWBLOCK*>(buffer.data());
  ASSERT_EQ(WinQuerySwitchList(hab_, block, buffer.size()), 2u);
  // The frame comes first and the fake task second.
  EXPECT_EQ(block->aswentry[0].swctl.hwnd, frame);
  EXPECT_STREQ(block->aswentry[0].swctl.szSwtitle, "Test");
  EXPECT_EQ(block->aswentry[1].swctl.idProcess, 4242u);
  char title[64];
  WinQueryWindowText(task, sizeof title, title);
  EXPECT_STREQ(title, "xterm");
  WinPostMsg(task, WM_CLOSE, nullptr, nullptr);
  EXPECT_EQ(tvx::headless::fake_task_messages(task), std::vector<ULONG>{WM_CLOSE});
  // Removes the fake task so it does not outlive the test.
  tvx::headless::remove_fake_task(task);
}

}  // namespace
