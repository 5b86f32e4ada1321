// The program itself on the X display that tools/with_display.sh starts (Xvfb and openbox),
// worked by real clients as a user works it: it shows at its saved place with ticking
// cells, button 1 drags it, the menu copies a cell to the CLIPBOARD selection, and closing
// writes its new place. Without a display the test is skipped, loudly.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "kit/testing/x11_program.h"
#include "pipe/tests/support.h"

namespace tvx::pipe {
namespace {

using namespace tvx::kit::testing;

TEST(PipeOnX11, ShowsAtItsPlaceTicksDragsCopiesAndSavesWhereItWasLeft) {
  if (const char* why = missing_display()) GTEST_SKIP() << why;
  test::TempFolder folder;
  const std::string file = folder.write(
      "x11.Cfg",
      "[Tavix_Piper]\nx=24\ny=24\norientation=1\ntopmost=0\n[cells]\ncount=2\n"
      "cell000=clock,yellow,Clock,,,1,2184\ncolors000=darkblue\ncell001=uptime,white,Uptime,Up: ,,1,392\n");
  Program program(TVX_PROGRAM_BINARY, {"--exit-after", "6", file});
  const std::string window = find_window("^Tavix Pipe Monitor$");
  ASSERT_FALSE(window.empty()) << "the bar never appeared";
  Geometry g;
  ASSERT_TRUE(wait_for([&] {
    g = geometry(window);
    return g.width > 100;  // the first tick has given the cells their texts
  })) << "no cell texts after the first tick";
  EXPECT_EQ(g.x, 24);
  EXPECT_EQ(g.y + g.height, screen_height() - 24);  // 24 pixels above the bottom edge

  // Drag with button 1 by (+200, -300).
  EXPECT_TRUE(drag(window, g.x + 10, g.y + g.height / 2, 200, -300, g.x + 200));

  // The menu's "C~opy cell" on the clock cell puts its time on the clipboard. The click goes
  // where the bar is, so that a failed drag cannot open the window manager's root menu,
  // which would stay open over the tests that follow.
  const Geometry now = geometry(window);
  click(now.x + 10, now.y + now.height / 2, 3);
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool type o");
        return std::regex_match(run("xclip -o -selection clipboard"), std::regex("\\d\\d?:\\d\\d:\\d\\d\\n?"));
      },
      3));

  ASSERT_TRUE(wait_for([&] { return program.ended(); }, 10)) << "--exit-after did not close it";
  const std::string saved = test::read_file(file);
  EXPECT_NE(saved.find("x=224\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("y=324\n"), std::string::npos) << saved;
  EXPECT_EQ(test::file_mode(file), 0600u);
}

}  // namespace
}  // namespace tvx::pipe
