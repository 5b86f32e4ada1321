// The program itself on the X display that tools/with_display.sh starts (Xvfb and openbox),
// on the simulated drive, worked by real clients as a user works it: its buttons play,
// step, pause, resume, stop and eject the disc, --print follows, and the menu's Close ends
// it and writes its settings. Sound goes to ALSA's null plugin. Without a display the test is
// skipped, loudly.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/testing/x11_program.h"
#include "library/tests/temp_files.h"

namespace {

using namespace tvx::kit::testing;

TEST(CdPlayerOnX11, ItsButtonsPlayStepPauseResumeStopAndEjectTheDiscAndPrintFollows) {
  if (const char* why = missing_display()) GTEST_SKIP() << why;
  tvx::testing::TempFiles folder;
  std::filesystem::create_directories(folder.path("tavix"));
  const std::string settings =
      folder.write("tavix/tvx_cd.Cfg", "[Tavix_CD]\nx=30\ny=40\ntopmost=0\nautoplayinserted=no\n");
  const std::string disc = folder.write("disc.txt", "track 0:40 audio\ntrack 0:40 audio\ntrack 0:40 audio\n");
  const std::string alsa = folder.write("alsa.conf", "pcm.!default { type null }\n");
  const std::string printed = folder.path("printed.txt");
  // --print into a file: the program's standard output, through the shell it replaces.
  Program program("/bin/sh",
                  {"-c", std::string("exec '") + TVX_PROGRAM_BINARY + "' --print --exit-after 40 > '" + printed + "'"},
                  {"XDG_CONFIG_HOME=" + folder.folder().string(), "TAVIX_CDROM=sim:" + disc,
                   "ALSA_CONFIG_PATH=" + alsa});
  const std::string window = find_window("^Tavix CD Player$");
  ASSERT_FALSE(window.empty()) << "the player never appeared";
  Geometry g;
  ASSERT_TRUE(wait_for([&] {
    g = geometry(window);
    return g.width == 230;
  })) << "not the small size";
  EXPECT_EQ(g.height, 26);
  EXPECT_EQ(g.x, 30);
  EXPECT_EQ(g.y + g.height, screen_height() - 40);

  // Button j's middle on the screen (the row of buttons lies 2 to 9 pixels above the bottom).
  const auto press = [&](int j) { click(g.x + 68 + 32 * j + 15, g.y + g.height - 6, 1); };
  // Waits until the last line --print wrote begins with `line`.
  const auto shows = [&](const std::string& line) {
    return wait_for(
        [&] {
          std::string text = read_file(printed);
          if (text.empty() || text.back() != '\n') return false;
          text.pop_back();
          return text.substr(text.rfind('\n') + 1).rfind(line, 0) == 0;
        },
        8);
  };
  ASSERT_TRUE(shows("Ready 1 0:00")) << read_file(printed);
  press(2);
  EXPECT_TRUE(shows("Playing 1 0:01")) << read_file(printed);
  press(4);
  EXPECT_TRUE(shows("Playing 2 0:01")) << read_file(printed);
  press(2);
  EXPECT_TRUE(shows("Paused 2 ")) << read_file(printed);
  press(2);
  EXPECT_TRUE(shows("Playing 2 ")) << read_file(printed);
  press(3);
  EXPECT_TRUE(shows("Ready 1 0:00")) << read_file(printed);
  press(3);
  EXPECT_TRUE(shows("Ejected")) << read_file(printed);

  // Button 3 of the mouse opens the menu; its last item is Close.
  click(g.x + 20, g.y + 10, 3);
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool key Up key Return");
        return program.ended();
      },
      5))
      << "Close did not end the player";
  const std::string saved = read_file(settings);
  const size_t letter = saved.find("driveletter=") + 12;  // the letter after this machine's fixed drives
  EXPECT_EQ(saved.substr(0, letter),
            "[Tavix_CD]\nx=30\ny=40\ntimemode=0\ntopmost=0\nmonochrome=no\nlargesize=no\ncornerbind=0\n"
            "lockposition=no\ndriveletter=");
  EXPECT_EQ(saved.substr(letter + 1), "\nautodetectdrive=no\nautoplayinserted=no\ntrackorder=0\ndigitalplayback=yes\n\n");
}

}  // namespace
