// The cell set-up notebook's pages: which controls each type shows, the drive list, types
// that need TCP/IP on a machine without it, the pipe name's "\PIPE\", the live log view,
// and a picture of every page of both notebooks.
#include <filesystem>

#include "pipe/tests/dialog_fixture.h"
#include "platform/dos/modules.h"
#include "platform/gpi/surface.h"

namespace tvx::pipe {
namespace {

using test::cells;
using test::DialogTest;
using test::piper;
using namespace test;

// Opens "Set~up cell" for cell i from the bar's menu; its Cell page.
class SetupTest : public DialogTest {
 protected:
  HWND setup_for(int i) {
    tick();
    menu_item(i, 'u');
    setup_ = wait_window(kSetupTitle);
    return setup_ ? show_page(setup_, IDC_SETUP_BOOK, 0) : NULLHANDLE;
  }
  void close_setup() { click_item(setup_, DID_CANCEL); }
  HWND setup_ = NULLHANDLE;
};

TEST_F(SetupTest, EachTypeShowsItsControls) {
  struct Row {
    LONG type;
    bool expire, refresh, field, browse, credit, list;
    const char* label;
    int options;
  } rows[] = {
      {TYPE_CPULOAD, 0, 1, 0, 0, 1, 0, "", -1},  {TYPE_PHYSMEM, 0, 1, 0, 0, 0, 0, "", 0},
      {TYPE_FREESPACE, 0, 1, 0, 0, 0, 1, "Drive", 0}, {TYPE_FILES, 0, 1, 1, 1, 0, 0, "File", 2},
      {TYPE_POWER, 0, 1, 0, 0, 0, 0, "", 0},     {TYPE_CLOCK, 0, 1, 0, 0, 0, 0, "", 2},
      {TYPE_CALENDAR, 0, 1, 0, 0, 0, 0, "", 4},  {TYPE_UPTIME, 0, 1, 0, 0, 0, 0, "", 2},
      {TYPE_PROCESSES, 0, 1, 0, 0, 0, 0, "", 3}, {TYPE_POP3PEEK, 0, 1, 1, 0, 0, 0, "URL", 4},
      {TYPE_TRAFIN, 0, 1, 0, 0, 0, 1, "Interf.", 4}, {TYPE_TRAFOUT, 0, 1, 0, 0, 0, 1, "Interf.", 4},
      {TYPE_PIPE, 1, 0, 1, 0, 0, 0, "Pipe", 0},
  };
  run((piper() + cells({"clock,white,Clock,,,1,8"})).c_str(), [&] {
    const HWND general = setup_for(0);
    ASSERT_NE(general, NULLHANDLE);
    const bool perfsyscall = m_.bindings.perfsyscall != nullptr;
    for (const Row& r : rows) {
      WinSendDlgItemMsg(general, IDC_TYPE, LM_SELECTITEM, MPFROMLONG(ULONG(r.type)), MPFROMLONG(TRUE));
      tvx::testing::settle();
      EXPECT_EQ(m_.cells[0].type, r.type);
      EXPECT_EQ(item_shown(general, IDC_EXPIRE), r.expire) << r.type;
      EXPECT_EQ(item_shown(general, IDC_REFRESH_LABEL), r.refresh) << r.type;
      EXPECT_EQ(item_shown(general, IDC_DATA), r.field) << r.type;
      EXPECT_EQ(item_shown(general, IDC_DATA_BROWSE), r.browse) << r.type;
      EXPECT_EQ(item_shown(general, IDC_CREDIT), r.credit) << r.type;
      EXPECT_EQ(item_shown(general, IDC_DATA_LIST), r.list) << r.type;
      EXPECT_EQ(item_text(general, IDC_DATA_LABEL), r.label) << r.type;
      const int options = r.options >= 0 ? r.options : (perfsyscall ? 2 : 1);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(item_shown(general, IDC_OPTION1 + k), k < options) << r.type << " " << k;
    }
    // A typed pipe name gets its "\PIPE\", also after a lone "\".
    retype(general, IDC_DATA, "MINE");
    EXPECT_EQ(item_text(general, IDC_DATA), "\\PIPE\\MINE");
    EXPECT_STREQ(m_.cells[0].data, "\\PIPE\\MINE");
    retype(general, IDC_DATA, "\\X");
    EXPECT_EQ(item_text(general, IDC_DATA), "\\PIPE\\X");
    close_setup();
  });
}

TEST_F(SetupTest, AFreeSpaceCellOnDriveCSelectsItAndKeepsItsData) {
  run((piper() + cells({"freespace,white,System,,,5,8\ndata000=2"})).c_str(), [&] {
    const HWND general = setup_for(0);
    ASSERT_NE(general, NULLHANDLE);
    EXPECT_EQ(item_text(general, IDC_DATA_LIST), "C:");
    EXPECT_STREQ(m_.cells[0].data, "2");
    EXPECT_STREQ(m_.cells[0].prefix, "C:");  // the drive's choice sets the prefix
    EXPECT_EQ(item_text(general, IDC_NAME), "System");
    close_setup();
  });
}

TEST_F(SetupTest, WithoutTcpIpMailAndTrafficCellsCannotBeEnabled) {
  tvx::dos::withdraw_entry("SO32DLL.DLL", 0, "SEND");  // one of the nine missing is all missing
  run((piper() + cells({"clock,white,Clock,,,1,8"})).c_str(), [&] {
    const HWND general = setup_for(0);
    ASSERT_NE(general, NULLHANDLE);
    EXPECT_FALSE(m_.bindings.tcpip());
    for (LONG type : {TYPE_POP3PEEK, TYPE_TRAFIN, TYPE_TRAFOUT}) {
      WinSendDlgItemMsg(general, IDC_TYPE, LM_SELECTITEM, MPFROMLONG(ULONG(type)), MPFROMLONG(TRUE));
      tvx::testing::settle();
      EXPECT_EQ(m_.cells[0].flags & CELL_ENABLED, 0u) << type;
      EXPECT_EQ(WinQueryButtonCheckstate(general, IDC_ENABLE), 0) << type;
      EXPECT_FALSE(item_enabled(general, IDC_ENABLE)) << type;
    }
    WinSendDlgItemMsg(general, IDC_TYPE, LM_SELECTITEM, MPFROMLONG(ULONG(TYPE_CLOCK)), MPFROMLONG(TRUE));
    tvx::testing::settle();
    EXPECT_TRUE(item_enabled(general, IDC_ENABLE));
    close_setup();
  });
  tvx::dos::restore_entries();
}

TEST_F(SetupTest, TheLoggingPageShowsEachNewEntryWhileItIsOpen) {
  run((piper() + cells({"clock,white,Clock,,,1,137\nlog000=8,"})).c_str(), [&] {
    ASSERT_NE(setup_for(0), NULLHANDLE);
    const HWND logging = show_page(setup_, IDC_SETUP_BOOK, 4);
    EXPECT_EQ(WinQueryButtonCheckstate(logging, IDC_LOG), 1);
    EXPECT_EQ(item_text(logging, IDC_LOG_VIEW), "*Started*\n14:05:10\n");
    tick();
    EXPECT_EQ(item_text(logging, IDC_LOG_VIEW), "*Started*\n14:05:10\n14:05:11\n");
    click_item(logging, IDC_LOG_TIME);
    tick();
    EXPECT_NE(item_text(logging, IDC_LOG_VIEW).find("14:05:12 05.03.2024  14:05:12\n"), std::string::npos);
    close_setup();
    tick();  // no view any more: nothing is told
    EXPECT_EQ(m_.cells[0].work->log.view.load(), NULLHANDLE);
  });
}

// The keys the X11 test types: Tab from the notebook into the Cell page's controls (type,
// "~Enable cell", name, prefix), the new prefix over the old one, Escape for "~Close".
TEST_F(SetupTest, ThePrefixIsReachedAndChangedByKeysAlone) {
  run((piper() + cells({"uptime,white,Up,Up: ,,1,8"})).c_str(), [&] {
    ASSERT_NE(setup_for(0), NULLHANDLE);
    for (int i = 0; i < 4; ++i) key(VK_TAB);
    tvx::headless::type_char('a', KC_CTRL);
    type("Uptime ");
    key(VK_ESC);
    EXPECT_EQ(top_window(kSetupTitle), NULLHANDLE);
    EXPECT_STREQ(m_.cells[0].prefix, "Uptime ");
    EXPECT_NE(read_file(file_).find("cell000=uptime,white,Up,Uptime ,,1,8"), std::string::npos);
  });
}

// Every page of both notebooks, written into the build folder: each shows its own
// controls over the page's face.
TEST_F(SetupTest, PicturesOfEveryPage) {
  const std::filesystem::path folder = "dialog-pictures";
  std::filesystem::create_directories(folder);
  auto picture = [&](HWND dlg, ULONG book, int index, const std::string& name) {
    const HWND page = show_page(dlg, book, index);
    ASSERT_NE(page, NULLHANDLE) << name;
    EXPECT_TRUE(WinIsWindowVisible(page)) << name;
    const gpi::Surface pixels = headless::window_pixels(dlg);
    EXPECT_TRUE(gpi::write_png(pixels, (folder / (name + ".png")).string().c_str())) << name;
    // The page's controls drew something besides the face colour.
    SWP swp{};
    WinQueryWindowPos(page, &swp);
    POINTL origin{0, 0};
    WinMapWindowPoints(page, dlg, &origin, 1);
    int colours = 0;
    const auto face = pixels.get(origin.x + 1, origin.y + 1);
    for (LONG y = origin.y; y < origin.y + swp.cy; y += 2) {
      for (LONG x = origin.x; x < origin.x + swp.cx; x += 2) colours += pixels.get(x, y) != face;
    }
    EXPECT_GT(colours, 100) << name;
  };
  run((piper() + cells({"uptime,white,Uptime,Up: ,,1,8"})).c_str(), [&] {
    const HWND dlg = open_properties();
    ASSERT_NE(dlg, NULLHANDLE);
    const char* properties[] = {"display", "colours", "numbers", "cells", "about"};
    for (int i = 0; i < 5; ++i) picture(dlg, kPropertiesBook, i, std::string("properties-") + properties[i]);
    const HWND list = show_page(dlg, kPropertiesBook, 3);
    click_item(list, IDC_EDIT);
    setup_ = wait_window(kSetupTitle);
    ASSERT_NE(setup_, NULLHANDLE);
    const char* setup[] = {"cell", "colors", "numbers", "programs", "logging"};
    for (int i = 0; i < 5; ++i) picture(setup_, IDC_SETUP_BOOK, i, std::string("setup-") + setup[i]);
    close_setup();
    WinPostMsg(dlg, WM_CLOSE, nullptr, nullptr);
    tvx::testing::settle();
  });
}

}  // namespace
}  // namespace tvx::pipe
