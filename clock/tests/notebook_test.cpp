// The pop-up menu and the properties notebook, end to end: a person (a second thread
// clicking on the headless screen) opens the notebook from the menu while the clock runs
// its message loop, changes settings on the General page, sets the time and date, and
// closes the notebook, which writes the settings file.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "clock/tests/clock_fixture.h"
#include "kit/notebook.h"
#include "library/tavix.h"
#include "platform/dos/datetime.h"
#include "platform/win/controls.h"
#include "platform/win/menus.h"

namespace tvx::clk {
namespace {

// Control texts in a font of our own choosing, so that the page looks the same everywhere.
const bool kFontPinned =
    setenv("TVX_FONT_FILE", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 1) == 0;

using Notebook = ClockTest;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

POINTL centre_of(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  POINTL p{r.xRight / 2, r.yTop / 2};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return p;
}

void click_on(HWND hwnd, int button = 1) {
  const POINTL p = centre_of(hwnd);
  tvx::headless::click(p.x, p.y, button);
  tvx::testing::settle();
}

// The top-level window with this text, or 0.
HWND top_window(const char* text) {
  for (HWND w = WinQueryWindow(HWND_DESKTOP, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT)) {
    char buffer[64] = {};
    WinQueryWindowText(w, sizeof buffer, buffer);
    if (std::string(buffer) == text) return w;
  }
  return NULLHANDLE;
}

HWND page_window(HWND notebook_dialog, int index) {
  const HWND book = WinWindowFromID(notebook_dialog, 2101);
  ULONG page = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, 0)));
  for (int i = 0; i < index; ++i) {
    page = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPFROMLONG(page), MPFROM2SHORT(BKA_NEXT, 0)));
  }
  return HWNDFROMMP(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(page), nullptr));
}

DATETIME now() {
  DATETIME dt{};
  DosGetDateTime(&dt);
  return dt;
}

TEST_F(Notebook, MenuOpensThePropertiesWhosePageCommandsTheClockAndSetsTheTime) {
  ASSERT_TRUE(kFontPinned);
  set_time(2024, 3, 5, 10, 15, 0);
  start("[Tavix_Clock]\nx=300\ny=300\ntopmost=0\nseconds=yes\n");
  const HWND clock_frame = frame();
  ClockState& clock = state();

  auto script = [&] {
    tvx::testing::settle();
    click_on(clock_frame, 2);
    tvx::headless::press_key(VK_DOWN);  // the first item, "Propertie~s"
    tvx::headless::press_key(VK_ENTER);
    tvx::testing::settle();
    const HWND dlg = top_window("Tavix Clock - Properties");
    ASSERT_NE(dlg, NULLHANDLE);
    const HWND general = page_window(dlg, 0);
    ASSERT_NE(general, NULLHANDLE);
    tvx::gpi::write_png(tvx::headless::window_pixels(dlg), "clock-notebook-general.png");
    EXPECT_EQ(WinQueryButtonCheckstate(general, IDC_SHOW_SECONDS), 1);
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(general, IDC_ONTOP_NO, BM_QUERYCHECKINDEX, nullptr, nullptr)), 0u);

    // Unchecking Seconds narrows the clock at once; the same notification again does nothing.
    click_on(WinWindowFromID(general, IDC_SHOW_SECONDS));
    EXPECT_EQ(WinQueryButtonCheckstate(general, IDC_SHOW_SECONDS), 0);
    SWP swp{};
    WinQueryWindowPos(clock_frame, &swp);
    EXPECT_EQ(swp.cx, 70);
    WinSendMsg(general, WM_CONTROL, MPFROM2SHORT(IDC_SHOW_SECONDS, BN_CLICKED), nullptr);
    tvx::testing::settle();
    EXPECT_FALSE(clock.settings.seconds);

    // The top-right corner radio moves the clock there.
    click_on(WinWindowFromID(general, IDC_CORNER_OFF + 2));
    WinQueryWindowPos(clock_frame, &swp);
    EXPECT_EQ(swp.x, 1024 - 70 + 1);
    EXPECT_EQ(swp.y, 768 - 26 + 1);

    // A minute later, "Set time" with the spins untouched sets the clock back.
    desktop_.clock().advance_ms(60000);
    tvx::testing::settle();
    click_on(WinWindowFromID(general, IDC_SET_TIME));
    DATETIME dt = now();
    EXPECT_EQ(dt.hours, 10);
    EXPECT_EQ(dt.minutes, 15);
    EXPECT_EQ(dt.day, 5);

    // December 31 is set; 30 February is refused and changes nothing.
    WinSendDlgItemMsg(general, IDC_MONTH, SPBM_SETCURRENTVALUE, MPFROMLONG(11), nullptr);
    WinSendDlgItemMsg(general, IDC_DAY, SPBM_SETCURRENTVALUE, MPFROMLONG(31), nullptr);
    click_on(WinWindowFromID(general, IDC_SET_DATE));
    dt = now();
    EXPECT_EQ(dt.month, 12);
    EXPECT_EQ(dt.day, 31);
    EXPECT_EQ(dt.year, 2024);
    WinSendDlgItemMsg(general, IDC_MONTH, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
    WinSendDlgItemMsg(general, IDC_DAY, SPBM_SETCURRENTVALUE, MPFROMLONG(30), nullptr);
    click_on(WinWindowFromID(general, IDC_SET_DATE));
    dt = now();
    EXPECT_EQ(dt.month, 12);
    EXPECT_EQ(dt.day, 31);

    // The About page shows the suite's texts.
    const HWND about = page_window(dlg, 1);
    const HWND book = WinWindowFromID(dlg, 2101);
    WinSendMsg(book, BKM_TURNTOPAGE, WinSendMsg(book, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_LAST, 0)), nullptr);
    tvx::testing::settle();
    tvx::gpi::write_png(tvx::headless::window_pixels(dlg), "clock-notebook-about.png");
    char text[128] = {};
    WinQueryDlgItemText(about, kit::ABOUT_LINE1, sizeof text, text);
    EXPECT_STREQ(text, TVX_STRINGS(1));

    // Closing the notebook writes the settings.
    WinPostMsg(dlg, WM_CLOSE, nullptr, nullptr);
    tvx::testing::settle();
    EXPECT_FALSE(WinIsWindow(NULLHANDLE, dlg));
    EXPECT_EQ(read_file(config_path()),
              "[Tavix_Clock]\nx=955\ny=743\ntopmost=0\nmonochrome=no\nlargesize=no\n12hmode=no\nseconds=no\n"
              "lockposition=no\ncornerbind=2\n");
  };
  std::thread person([&] {
    script();
    WinPostMsg(clock_frame, WM_CLOSE, nullptr, nullptr);  // also when the script stopped early
  });
  program_->run();  // the clock's own loop, until the person closes it
  person.join();
}

}  // namespace
}  // namespace tvx::clk
