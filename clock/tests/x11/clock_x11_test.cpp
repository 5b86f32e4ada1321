// The program itself on the X display that tools/with_display.sh starts (Xvfb and openbox),
// worked by real clients as a user works it: it shows at its saved place and size, button
// 1 drags it, its menu's Close ends it, and closing writes its new place. Without a display
// the test is skipped, loudly.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/testing/x11_program.h"
#include "library/tests/temp_files.h"

namespace {

using namespace tvx::kit::testing;

TEST(ClockOnX11, ShowsAtItsPlaceDragsAndSavesWhereItWasLeftWhenItsMenuClosesIt) {
  if (const char* why = missing_display()) GTEST_SKIP() << why;
  tvx::testing::TempFiles folder;
  std::filesystem::create_directories(folder.path("tavix"));
  const std::string file =
      folder.write("tavix/tvx_clock.Cfg", "[Tavix_Clock]\nx=30\ny=40\ntopmost=0\nlargesize=yes\nseconds=yes\n");
  Program program(TVX_PROGRAM_BINARY, {"--exit-after", "20"}, {"XDG_CONFIG_HOME=" + folder.folder().string()});
  const std::string window = find_window("^Tavix Clock$");
  ASSERT_FALSE(window.empty()) << "the clock never appeared";
  Geometry g;
  ASSERT_TRUE(wait_for([&] {
    g = geometry(window);
    return g.width == 134;
  })) << "not the large size with seconds";
  EXPECT_EQ(g.height, 33);
  EXPECT_EQ(g.x, 30);
  EXPECT_EQ(g.y + g.height, screen_height() - 40);  // 40 pixels above the bottom edge

  // Drag with button 1 by (+100, 50 up).
  EXPECT_TRUE(drag(window, g.x + 20, g.y + 10, 100, -50, g.x + 100));

  // Button 2 opens the menu; its last item is Close. The click goes where the clock is, so
  // that a failed drag cannot open the window manager's root menu over the tests after it.
  const Geometry now = geometry(window);
  click(now.x + 20, now.y + 10, 3);
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool key Up key Return");
        return program.ended();
      },
      5))
      << "Close did not end the clock";
  EXPECT_EQ(read_file(file),
            "[Tavix_Clock]\nx=130\ny=90\ntopmost=0\nmonochrome=no\nlargesize=yes\n12hmode=no\nseconds=yes\n"
            "lockposition=no\ncornerbind=0\n");
}

TEST(ClockOnX11, ADisplayThatCannotBeReachedEndsItWithStatus1) {
  tvx::testing::TempFiles folder;
  Program unseen(TVX_PROGRAM_BINARY, {"--exit-after", "20"},
                 {"XDG_CONFIG_HOME=" + folder.folder().string(), "DISPLAY=127.0.0.1:77"});
  ASSERT_TRUE(wait_for([&] { return unseen.ended(); }, 10)) << "it runs without a display";
  EXPECT_EQ(unseen.exit_status(), 1);
  Program asked(TVX_PROGRAM_BINARY, {"--headless", "--exit-after", "0.2"},
                {"XDG_CONFIG_HOME=" + folder.folder().string(), "DISPLAY=127.0.0.1:77"});
  ASSERT_TRUE(wait_for([&] { return asked.ended(); }, 10));
  EXPECT_EQ(asked.exit_status(), 0);
}

}  // namespace
