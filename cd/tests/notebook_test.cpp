// The pop-up menu and the properties notebook, end to end: a person (a second thread clicking
// on the headless screen) opens the notebook from the menu while the player runs its message
// loop and plays a disc, changes settings and the drive on the General page, and closes the
// notebook, which writes the settings file.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "cd/tests/player_fixture.h"
#include "kit/notebook.h"
#include "library/tavix.h"
#include "platform/win/controls.h"
#include "platform/win/menus.h"

namespace tvx::cd {
namespace {

// Control texts in a font of our own choosing, so that the page looks the same everywhere.
const bool kFontPinned =
    setenv("TVX_FONT_FILE", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 1) == 0;

using Notebook = PlayerTest;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void click_on(HWND hwnd, int button = 1) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  POINTL p{r.xRight / 2, r.yTop / 2};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  tvx::headless::click(p.x, p.y, button);
  tvx::testing::settle();
}

HWND top_window(const char* text) {
  for (HWND w = WinQueryWindow(HWND_DESKTOP, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT)) {
    char buffer[64] = {};
    WinQueryWindowText(w, sizeof buffer, buffer);
    if (std::string(buffer) == text) return w;
  }
  return NULLHANDLE;
}

HWND first_page(HWND notebook_dialog) {
  const HWND book = WinWindowFromID(notebook_dialog, 2101);
  const ULONG page = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, 0)));
  return HWNDFROMMP(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(page), nullptr));
}

TEST_F(Notebook, MenuOpensThePropertiesWhosePageCommandsThePlayer) {
  ASSERT_TRUE(kFontPinned);
  sim_.insert("track 1:00 audio\ntrack 1:00 audio\n");
  const char sim_letter = sim_.letter();
  start("[Tavix_CD]\nx=300\ny=300\ntopmost=0\nautoplayinserted=yes\ndriveletter=Z\n");
  const HWND player_frame = frame();
  CdState& player = state();
  // Half a second at a time, from the person's thread, while the player's loop runs.
  const auto half_seconds = [this](int n) {
    for (int i = 0; i < n; ++i) {
      desktop_.clock().advance_ms(500);
      tvx::testing::settle();
    }
  };

  auto script = [&] {
    tvx::testing::settle();
    click_on(player_frame, 2);
    tvx::headless::press_key(VK_DOWN);  // the first item, "Propertie~s"
    tvx::headless::press_key(VK_ENTER);
    tvx::testing::settle();
    const HWND dlg = top_window("Tavix CD Player - Properties");
    ASSERT_NE(dlg, NULLHANDLE);
    const HWND general = first_page(dlg);
    ASSERT_NE(general, NULLHANDLE);
    tvx::gpi::write_png(tvx::headless::window_pixels(dlg), "cd-notebook-general.png");
    char text[64] = {};
    WinQueryDlgItemText(general, IDC_DRIVE, sizeof text, text);
    EXPECT_STREQ(text, "Z:");
    WinSendDlgItemMsg(general, IDC_DRIVE, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof text), text);
    EXPECT_EQ(std::string(text), std::string(1, sim_letter) + ": sim:" + sim_.files().path("disc.txt"));
    EXPECT_EQ(WinQueryButtonCheckstate(general, IDC_DIGITAL), 1);

    // Large, at once, while the notebook is open.
    click_on(WinWindowFromID(general, IDC_LARGE));
    SWP swp{};
    WinQueryWindowPos(player_frame, &swp);
    EXPECT_EQ(swp.cx, 254);
    EXPECT_EQ(swp.cy, 33);

    // Autodetection switches to the CD-ROM drive and takes the drive box away; off again, it
    // gives the box back and leaves the drive.
    click_on(WinWindowFromID(general, IDC_AUTODETECT));
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(general, IDC_DRIVE)));
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(general, IDC_SET_DRIVE)));
    EXPECT_EQ(player.player.view().letter, sim_letter);
    half_seconds(4);
    half_seconds(2);
    EXPECT_EQ(player.player.view().state, Playing);
    click_on(WinWindowFromID(general, IDC_AUTODETECT));
    EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(general, IDC_DRIVE)));
    EXPECT_EQ(player.player.view().letter, sim_letter);

    // Random order while the disc plays stops it.
    click_on(WinWindowFromID(general, IDC_ORDER_NORMAL + 2));
    half_seconds(1);
    EXPECT_EQ(player.player.view().state, Ready);
    EXPECT_EQ(player.player.track_order(), RandomOrder);

    // "f" typed into the drive box and Set: drive F:.
    WinSetDlgItemText(general, IDC_DRIVE, "f");
    click_on(WinWindowFromID(general, IDC_SET_DRIVE));
    EXPECT_EQ(player.player.view().letter, 'F');
    // An empty box or no letter changes nothing.
    WinSetDlgItemText(general, IDC_DRIVE, "7");
    click_on(WinWindowFromID(general, IDC_SET_DRIVE));
    EXPECT_EQ(player.player.view().letter, 'F');

    // Closing the notebook writes the settings.
    WinPostMsg(dlg, WM_CLOSE, nullptr, nullptr);
    tvx::testing::settle();
    EXPECT_FALSE(WinIsWindow(NULLHANDLE, dlg));
    EXPECT_EQ(read_file(config_path()),
              "[Tavix_CD]\nx=300\ny=300\ntimemode=0\ntopmost=0\nmonochrome=no\nlargesize=yes\ncornerbind=0\n"
              "lockposition=no\ndriveletter=F\nautodetectdrive=no\nautoplayinserted=yes\ntrackorder=2\n"
              "digitalplayback=yes\n\n");
  };
  std::thread person([&] {
    script();
    WinPostMsg(player_frame, WM_CLOSE, nullptr, nullptr);  // also when the script stopped early
  });
  program_->run();  // the player's own loop, until the person closes it
  person.join();
}

}  // namespace
}  // namespace tvx::cd
