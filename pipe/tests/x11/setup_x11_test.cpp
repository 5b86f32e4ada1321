// One cell set-up on the X display, by keyboard: the bar's menu over a cell opens "Cell
// Setup", Tab reaches the prefix, the new prefix is typed over the old one and Escape closes
// the notebook, after which the bar shows the new prefix and the file holds it.
#include <gtest/gtest.h>

#include <string>

#include "kit/testing/x11_program.h"
#include "pipe/tests/support.h"

namespace tvx::pipe {
namespace {

using namespace tvx::kit::testing;

TEST(SetupOnX11, TheKeyboardChangesACellsPrefix) {
  if (const char* why = missing_display()) GTEST_SKIP() << why;
  test::TempFolder folder;
  const std::string file = folder.write(
      "setup.Cfg", "[Tavix_Piper]\nx=40\ny=40\norientation=1\ntopmost=0\n[cells]\ncount=1\n"
                   "cell000=uptime,white,Uptime,Up: ,,1,8\n");
  Program program(TVX_PROGRAM_BINARY, {"--exit-after", "20", file});
  const std::string bar = find_window("^Tavix Pipe Monitor$");
  ASSERT_FALSE(bar.empty()) << "the bar never appeared";
  Geometry g;
  ASSERT_TRUE(wait_for([&] {
    g = geometry(bar);
    return g.width > 30;
  })) << "no cell text after the first tick";

  click(g.x + g.width / 2, g.y + g.height / 2, 3);
  run("xdotool type u");
  const std::string setup = find_window("^Cell Setup$");
  ASSERT_FALSE(setup.empty()) << "Set~up cell opened no notebook";
  run("xdotool windowactivate --sync " + setup);
  run("xdotool key --delay 30 Tab Tab Tab Tab ctrl+a");
  run("xdotool type --delay 30 'Uptime '");
  run("xdotool key Escape");

  // Closing the set-up from the menu writes the file at once.
  EXPECT_TRUE(wait_for([&] { return test::read_file(file).find("cell000=uptime,white,Uptime,Uptime ,,1,8") !=
                                    std::string::npos; }))
      << test::read_file(file);
  EXPECT_TRUE(wait_for([&] { return geometry(bar).width > g.width; })) << "the longer prefix did not widen the cell";
  EXPECT_EQ(test::file_mode(file), 0600u);
}

}  // namespace
}  // namespace tvx::pipe
