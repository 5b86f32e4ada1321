// The settings pages and dialogs, loaded as the notebook and the menus load them, against the
// running switcher: the Display page binds to a corner and follows the turn it makes, the
// Other page keeps the fixed count for later, the Filters page adds nothing for an empty text,
// the exception dialog swaps title and executable, and the Info dialog shows its figures.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/win/controls.h"
#include "platform/win/dialogs.h"
#include "switcher/dialogs/dialogs.h"
#include "switcher/tests/switcher_fixture.h"

namespace tvx::sw {
namespace {

using Dialogs = SwitcherTest;

std::string text_of(HWND dlg, ULONG id) {
  char text[256] = {};
  WinQueryDlgItemText(dlg, id, sizeof text, text);
  return text;
}

bool is_checked(HWND dlg, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

TEST_F(Dialogs, TheDisplayPageBindsToACornerAndFollowsTheTurnItMakes) {
  add_task("a");
  start(config_with("x=300\ny=300").c_str());
  const HWND page = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, display_page_proc, NULLHANDLE, DLG_DISPLAY, &state());
  ASSERT_TRUE(page);
  EXPECT_EQ(state().display_page, page);
  EXPECT_TRUE(is_checked(page, IDC_ORIENT_EAST));
  WinSendDlgItemMsg(page, IDC_CORNER_OFF + 4, BM_CLICK, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_EQ(state().settings.corner, 4);
  EXPECT_EQ(state().settings.orientation, ULONG(kWest));
  EXPECT_TRUE(is_checked(page, IDC_ORIENT_EAST + 2));
  EXPECT_EQ(position().x + position().cx, 1025);
  EXPECT_EQ(position().y, -1);

  // The custom size waits for Custom to be chosen.
  WinSendDlgItemMsg(page, IDC_CUSTOM_SIZE, SPBM_SETCURRENTVALUE, MPFROMLONG(40), nullptr);
  tvx::testing::settle();
  EXPECT_EQ(state().settings.custom_size, 40);
  EXPECT_EQ(position().cy, 26);
  WinSendDlgItemMsg(page, IDC_SIZE_SMALL + 3, BM_CLICK, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_EQ(position().cy, 44);
  EXPECT_EQ(position().y, -1);  // still in its corner
  WinDestroyWindow(page);
}

TEST_F(Dialogs, TheOtherPageKeepsTheFixedCountUntilFixedSizeIsOn) {
  add_task("a");
  start(config_with("x=300\ny=300\nfixedcells=3").c_str());
  const HWND page = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, other_page_proc, NULLHANDLE, DLG_OTHER, &state());
  ASSERT_TRUE(page);
  WinSendDlgItemMsg(page, IDC_FIXED_CELLS, SPBM_SETCURRENTVALUE, MPFROMLONG(5), nullptr);
  tvx::testing::settle();
  EXPECT_EQ(state().settings.fixed_cells, 5u);
  EXPECT_EQ(position().cx, 22 + 12);  // nothing laid out again
  WinSendDlgItemMsg(page, IDC_FIXED_SIZE, BM_CLICK, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_EQ(position().cx, 5 * 22 + 12);
  WinDestroyWindow(page);
}

TEST_F(Dialogs, TheExceptionDialogSwapsTitleAndExecutableAndRebuildsTheFlags) {
  start(config_with("").c_str());
  SwitcherState& s = state();
  set_text(s.working, "Editor - notes");
  s.working.flags = EXC_BAR_NEVER | EXC_HIDE_TASKLIST;
  std::string("/usr/bin/editor").copy(s.executable.data(), 15);
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, exception_dialog_proc, NULLHANDLE, DLG_EXCEPTION, &s);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(text_of(dlg, IDC_TEXT), "Editor - notes");
  EXPECT_TRUE(is_checked(dlg, IDC_HIDE_TASKLIST));
  EXPECT_FALSE(is_checked(dlg, IDC_NOT_JUMPABLE));
  WinSetDlgItemText(dlg, IDC_TEXT, "typed");
  WinSendDlgItemMsg(dlg, IDC_KIND, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
  EXPECT_EQ(text_of(dlg, IDC_TEXT), "/usr/bin/editor");
  WinSendDlgItemMsg(dlg, IDC_KIND, SPBM_SETCURRENTVALUE, MPFROMLONG(0), nullptr);
  EXPECT_EQ(text_of(dlg, IDC_TEXT), "Editor - notes");  // what was typed is gone
  WinSendDlgItemMsg(dlg, IDC_KIND, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
  WinSendDlgItemMsg(dlg, IDC_NOT_JUMPABLE, BM_CLICK, nullptr, nullptr);
  WinDestroyWindow(dlg);
  EXPECT_STREQ(s.working.text, "/usr/bin/editor");
  EXPECT_EQ(s.working.flags, EXC_BAR_NEVER | EXC_HIDE_TASKLIST | EXC_NOT_JUMPABLE | EXC_EXECUTABLE);

  // An empty text is never stored.
  const size_t before = s.model.exceptions().size();
  ExceptionEntry empty;
  EXPECT_FALSE(s.model.store_exception(empty, -1));
  EXPECT_EQ(s.model.exceptions().size(), before);
}

TEST_F(Dialogs, TheInfoDialogShowsEachValueTwice) {
  start(config_with("").c_str());
  SWCNTRL task{};
  std::strcpy(task.szSwtitle, "Some task");
  task.idProcess = PID(getpid());
  task.uchVisibility = SWL_VISIBLE;
  task.fbJump = SWL_NOTJUMPABLE;
  task.bProgType = PROG_PM;
  task.idSession = 0x80000000u;
  task.hwnd = frame();
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, info_dialog_proc, NULLHANDLE, DLG_INFO, &task);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(text_of(dlg, IDC_INFO_TITLE), "Some task");
  EXPECT_EQ(text_of(dlg, IDC_INFO_TYPE), "0x00000003 (PM application)");
  EXPECT_EQ(text_of(dlg, IDC_INFO_SESSION), "0x80000000 (-2147483648)");
  EXPECT_EQ(text_of(dlg, IDC_INFO_VISIBILITY), "0x00000004 (visible)");
  EXPECT_EQ(text_of(dlg, IDC_INFO_JUMP), "0x00000001 (not jumpable)");
  EXPECT_EQ(text_of(dlg, IDC_INFO_PATH), std::filesystem::read_symlink("/proc/self/exe").string());
  WinDestroyWindow(dlg);
}

}  // namespace
}  // namespace tvx::sw
