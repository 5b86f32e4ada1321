// The clock as a floating window: its size per size and seconds, corner binding that
// survives a change of width, the display-on-top modes, dragging, and the settings file
// written when it closes.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "clock/tests/clock_fixture.h"
#include "kit/testing/floating_rules.h"

namespace tvx::clk {
namespace {

using Floating = ClockTest;

// The file is read in binary so the bytes compare exactly with the expected "\n" line ends.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A plain window of another part of the desktop, shown at the top.
class OtherWindow {
 public:
  // The class is registered on each construction. WinSetWindowPos with SWP_ZORDER and HWND_TOP
  // shows the window in front of the clock, which the QW_PREV checks rely on.
  OtherWindow(LONG x, LONG y, LONG cx, LONG cy) {
    WinRegisterClass(0, "OtherWindow", WinDefWindowProc, 0, 0);
    ULONG flags = 0;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "OtherWindow", nullptr, 0, NULLHANDLE, 2, nullptr);
    WinSetWindowPos(frame_, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  }
  // Destruction at scope end is what takes the first window away in the block of the on-top test.
  ~OtherWindow() { WinDestroyWindow(frame_); }
  HWND handle() const { return frame_; }

 private:
  HWND frame_ = NULLHANDLE;
};

TEST_F(Floating, KeepsTheSuitesFloatingRules) {
  kit::testing::FloatingSubject subject;
  // topmost is written as its number and lockposition as yes or no, from the suite's
  // FloatingStart.
  subject.start = [this](const kit::testing::FloatingStart& how) {
    start(("[Tavix_Clock]\nx=" + std::to_string(how.x) + "\ny=" + std::to_string(how.y) + "\ntopmost=" +
           std::to_string(how.topmost) + "\nlockposition=" + (how.locked ? "yes" : "no") + "\n")
              .c_str());
    return frame();
  };
  // Corner n is bound through the command CMD_CORNER + n.
  subject.bind_corner = [this](int corner) { command(USHORT(CMD_CORNER + corner)); };
  kit::testing::expect_floating_rules(subject);
}

TEST_F(Floating, WidthFollowsSizeAndSecondsAndTheCornerHoldsTheWindow) {
  start("[Tavix_Clock]\nseconds=yes\ncornerbind=2\n");
  struct Step {
    USHORT command;  // 0: as started
    LONG cx, cy, x, y;
  };
  // The screen is 1024 x 768. Top-right binding (2) places the window at x = 1024 - cx + 1 and y =
  // 768 - cy + 1, for example 1024 - 94 + 1 = 931 and 768 - 26 + 1 = 743. Corner 4 gives y -1 with
  // the right edge kept, corner 3 gives x -1 and y -1.
  const Step steps[] = {
      {0, 94, 26, 931, 743},
      {CMD_SECONDS, 70, 26, 955, 743},  // narrower, still one pixel past the right edge
      {CMD_LARGE, 98, 33, 927, 736},
      {CMD_SECONDS, 134, 33, 891, 736},
      {CMD_CORNER + 4, 134, 33, 891, -1},
      {CMD_SMALL, 94, 26, 931, -1},
      {CMD_CORNER + 3, 94, 26, -1, -1},
      {CMD_CORNER, 94, 26, -1, -1},  // unbinding leaves the window where it is
      {CMD_SECONDS, 70, 26, -1, -1},
  };
  // The steps build on each other: each command acts on the state the previous step left. Command
  // 0 only checks the started window.
  for (const Step& s : steps) {
    if (s.command) command(s.command);
    const SWP swp = position();
    EXPECT_EQ(swp.cx, s.cx) << "after command " << s.command;
    EXPECT_EQ(swp.cy, s.cy) << "after command " << s.command;
    EXPECT_EQ(swp.x, s.x) << "after command " << s.command;
    EXPECT_EQ(swp.y, s.y) << "after command " << s.command;
  }
  EXPECT_TRUE(WinIsWindowVisible(frame()));
}

// With no file, the clock is small with seconds (94 wide) and on top. A bare section gives no
// seconds (70 wide) and no raising.
TEST_F(Floating, NoFileMeansAlwaysOnTopWithSecondsAndABareSectionMeansNeither) {
  start(nullptr);
  EXPECT_EQ(position().cx, 94);
  {
    OtherWindow other(0, 0, 200, 200);
    // The newly shown window is in front until the clock's timer tick raises the clock.
    EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), other.handle());
    tvx::testing::pass_ms(1000);
    EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), NULLHANDLE);  // raised on the tick
  }
  start("[Tavix_Clock]\n");
  EXPECT_EQ(position().cx, 70);
  OtherWindow other(0, 0, 200, 200);
  tvx::testing::pass_ms(3000);
  // Three seconds of ticks still leave the clock behind.
  EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), other.handle());
}

TEST_F(Floating, PopHideRaisesWhileThePointerIsOverTheClockAndPutsItBack) {
  tvx::headless::move_pointer(600, 600);
  // The pointer is moved away before start so that it is not over the clock when it first shows.
  // The clock is 94 x 26 at (100, 100), so (193, 125) is its last pixel.
  start("[Tavix_Clock]\nx=100\ny=100\ntopmost=3\nseconds=yes\n");
  OtherWindow other(50, 50, 300, 300);  // covers the clock
  tvx::testing::pass_ms(1000);
  EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), other.handle());

  tvx::headless::move_pointer(100 + 93, 100 + 25);  // the clock's last pixel
  tvx::testing::pass_ms(1000);
  EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), NULLHANDLE);
  tvx::testing::pass_ms(1000);
  EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), NULLHANDLE);  // stays up while the pointer is there

  tvx::headless::move_pointer(100 + 94, 100 + 25);  // just outside
  tvx::testing::pass_ms(1000);
  EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), other.handle());

  // Pop-up (2) raises the same way but does not put the clock back.
  command(CMD_TOPMOST + 2);
  // (150, 110) lies inside the clock, which raises it; moving the pointer off afterwards leaves it
  // on top in this mode.
  tvx::headless::move_pointer(150, 110);
  tvx::testing::pass_ms(1000);
  tvx::headless::move_pointer(600, 600);
  tvx::testing::pass_ms(2000);
  EXPECT_EQ(WinQueryWindow(frame(), QW_PREV), NULLHANDLE);
}

TEST_F(Floating, ButtonOneDragsTheClockUnlessItsPositionIsLocked) {
  start("[Tavix_Clock]\nx=200\ny=300\n");
  // settle() after each input lets the clock handle it before the next one arrives.
  auto drag = [](LONG from_x, LONG from_y, LONG dx, LONG dy) {
    tvx::headless::move_pointer(from_x, from_y);
    tvx::headless::press(1);
    tvx::testing::settle();
    tvx::headless::move_pointer(from_x + dx, from_y + dy);
    tvx::testing::settle();
    tvx::headless::release(1);
    tvx::testing::settle();
  };
  // The drag starts inside the clock at (200, 300) and moves it by (40, -25), to (240, 275). The
  // locked drag also starts inside the moved clock.
  drag(210, 310, 40, -25);
  EXPECT_EQ(position().x, 240);
  EXPECT_EQ(position().y, 275);

  command(CMD_LOCK);
  drag(250, 280, 40, -25);
  EXPECT_EQ(position().x, 240);
  EXPECT_EQ(position().y, 275);
}

// Corner 1 on the large clock (33 high) gives x -1 and y = 768 - 33 + 1 = 736. The expected text
// has no [Other] section, and seconds=no because the starting file has no seconds key.
TEST_F(Floating, ClosingWritesEverySettingWithTheCurrentPosition) {
  start("[Tavix_Clock]\nx=12\ny=34\ntopmost=2\nmonochrome=yes\n\n[Other]\nkept=no\n");
  command(CMD_TWELVE_HOUR);
  command(CMD_LARGE);
  command(CMD_LOCK);
  command(CMD_CORNER + 1);
  WinPostMsg(frame(), WM_CLOSE, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_EQ(read_file(config_path()),
            "[Tavix_Clock]\nx=-1\ny=736\ntopmost=2\nmonochrome=yes\nlargesize=yes\n12hmode=yes\nseconds=no\n"
            "lockposition=yes\ncornerbind=1\n");
}

TEST_F(Floating, AnOutsideEditIsLoadedAndKeptAtClose) {
  start("[Tavix_Clock]\nx=12\ny=34\nseconds=yes\n");
  std::ofstream(config_path(), std::ios::binary) << "[Tavix_Clock]\nx=200\ny=100\nlargesize=yes\nseconds=yes\n";
  // The reload is asynchronous, so the test polls for up to five seconds until the width is 134,
  // large with seconds. It settles and sleeps 5 ms each round.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (position().cx != 134 && std::chrono::steady_clock::now() < end) {
    tvx::testing::settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(position().cx, 134);
  EXPECT_EQ(position().x, 200);
  EXPECT_EQ(position().y, 100);
  WinPostMsg(frame(), WM_CLOSE, nullptr, nullptr);
  tvx::testing::settle();
  // Keys missing from the edited file come back with their default values when the file is
  // written.
  EXPECT_EQ(read_file(config_path()),
            "[Tavix_Clock]\nx=200\ny=100\ntopmost=0\nmonochrome=no\nlargesize=yes\n12hmode=no\nseconds=yes\n"
            "lockposition=no\ncornerbind=0\n");
}

}  // namespace
}  // namespace tvx::clk
