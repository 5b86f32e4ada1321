// The switcher's bar on the virtual desktop: the floating rules, layout as tasks come and go,
// clicks and chords on cells, the menus (with the task's system menu copied in), corner
// binding that turns the bar, the position saved for South bars, and an outside edit of the
// configuration file taken in.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "kit/testing/floating_rules.h"
#include "switcher/tests/switcher_fixture.h"

namespace tvx::sw {
namespace {

using Bar = SwitcherTest;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Bar, KeepsTheSuitesFloatingRules) {
  add_task("one");
  kit::testing::FloatingSubject subject;
  subject.start = [this](const kit::testing::FloatingStart& how) {
    start(config_with("x=" + std::to_string(how.x) + "\ny=" + std::to_string(how.y) + "\ntopmost=" +
                      std::to_string(how.topmost) + "\nlockposition=" + (how.locked ? "yes" : "no"))
              .c_str());
    return frame();
  };
  subject.bind_corner = [this](int corner) { command(USHORT(CMD_CORNER + corner)); };
  subject.grip = POINTL{3, 3};
  kit::testing::expect_floating_rules(subject);
}

TEST_F(Bar, FollowsTasksAsTheyComeAndGoKeepingItsFarEdge) {
  const HWND a = add_task("A");
  add_task("B");
  add_task("C");
  start(config_with("x=300\ny=500\norientation=1\nfixedcells=4").c_str());
  EXPECT_EQ(cell_titles(), (std::vector<std::string>{"C", "B", "A"}));
  SWP swp = position();
  EXPECT_EQ(swp.cx, 26);
  EXPECT_EQ(swp.cy, 78);
  EXPECT_EQ(swp.y, 500 - 66);  // grown down from the saved top end
  const LONG top = swp.y + swp.cy;

  add_task("D");
  tick();
  swp = position();
  EXPECT_EQ(swp.cy, 100);
  EXPECT_EQ(swp.y + swp.cy, top);  // South keeps its top edge
  remove_task(a);
  tick();
  EXPECT_EQ(position().y + position().cy, top);
  EXPECT_EQ(cell_titles(), (std::vector<std::string>{"D", "C", "B"}));

  // East keeps its lower-left corner.
  command(CMD_ORIENTATION + 0);
  swp = position();
  add_task("E");
  tick();
  EXPECT_EQ(position().x, swp.x);
  EXPECT_EQ(position().cx, swp.cx + 22);

  // Fixed size: four slots whatever the tasks.
  command(CMD_FIXED_SIZE);
  EXPECT_EQ(position().cx, 4 * 22 + 12);
}

TEST_F(Bar, ASouthBarIsSavedAtItsTopAndComesBackThere) {
  for (const char* t : {"1", "2", "3", "4", "5"}) add_task(t);
  start(config_with("x=40\ny=610\norientation=1").c_str());
  EXPECT_EQ(position().y, 500);
  EXPECT_EQ(position().cy, 122);
  WinPostMsg(frame(), WM_CLOSE, nullptr, nullptr);
  tvx::testing::settle();
  const std::string text = read_file(config_path());
  EXPECT_NE(text.find("[Tavix_Switcher]\nx=40\ny=610\norientation=1\n"), std::string::npos) << text;
  start(text.c_str());
  EXPECT_EQ(position().y, 500);
}

TEST_F(Bar, ClicksSwitchHideAndChordsCloseOrHide) {
  const HWND first = add_task("first");
  const HWND second = add_task("second", 4242, 2);  // a text-mode session
  start(config_with("x=100\ny=100").c_str());
  ASSERT_EQ(cell_titles(), (std::vector<std::string>{"second", "first"}));
  const POINTL cell0{15, 10}, cell1{37, 10};

  click_bar(cell1, 1);  // switches to "first"
  EXPECT_EQ(tvx::headless::fake_task_messages(first).back(), WM_ACTIVATE);
  click_bar(cell1, 1);  // it is the last active one: hidden
  EXPECT_EQ(tvx::headless::fake_task_syscommands(first).back(), SC_HIDE);

  // Button 1 held, button 2 released over a cell: hidden; the later release of 1 is ignored.
  const SWP at = position();
  tvx::headless::move_pointer(at.x + cell0.x, at.y + cell0.y);
  tvx::headless::press(1);
  tvx::headless::press(2);
  tvx::headless::release(2);
  tvx::testing::settle();
  EXPECT_EQ(tvx::headless::fake_task_syscommands(second).back(), SC_HIDE);
  const size_t before = tvx::headless::fake_task_messages(second).size();
  tvx::headless::release(1);
  tvx::testing::settle();
  EXPECT_EQ(tvx::headless::fake_task_messages(second).size(), before);

  // Both pressed, button 1 released first: closed (a text session by SC_CLOSE).
  tvx::headless::press(1);
  tvx::headless::press(2);
  tvx::headless::release(1);
  tvx::testing::settle();
  EXPECT_EQ(tvx::headless::fake_task_syscommands(second).back(), SC_CLOSE);
  tvx::headless::release(2);
  tvx::testing::settle();
  EXPECT_FALSE(state().menu_open);  // the swallowed release opened no menu

  // Swapped buttons: button 2 switches, button 1 opens the cell menu.
  command(CMD_SWAP_BUTTONS);
  click_bar(cell0, 2);
  EXPECT_EQ(tvx::headless::fake_task_messages(second).back(), WM_ACTIVATE);
}

TEST_F(Bar, TheCellMenuCarriesTheTasksSystemMenu) {
  const HWND task = add_task("editor");
  start(config_with("x=100\ny=100").c_str());
  click_bar({15, 10}, 2);
  EXPECT_TRUE(state().menu_open);
  const std::vector<Item> items = items_of(state().cell_menu);
  std::vector<std::string> texts;
  for (const Item& i : items) texts.push_back(i.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"~Exception", "~Info", "", "~Restore", "~Move", "~Size", "Mi~nimize",
                                             "Ma~ximize", "~Hide", "", "~Close"}));
  EXPECT_EQ(items[3].id, CMD_SYSMENU_FIRST);
  EXPECT_EQ(items[10].id, CMD_SYSMENU_FIRST + 6);
  EXPECT_TRUE(items[3].attributes & MIA_DISABLED);  // nothing to restore
  EXPECT_FALSE(items[7].attributes & MIA_DISABLED);
  // Edit and Remove wait for an exception that matches.
  EXPECT_FALSE(WinIsMenuItemEnabled(state().cell_menu, CMD_EDIT_EXCEPTION));
  EXPECT_FALSE(WinIsMenuItemEnabled(state().cell_menu, CMD_REMOVE_EXCEPTION));

  WinSendMsg(state().cell_menu, MM_ENDMENUMODE, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_FALSE(state().menu_open);
  // Opened again, it holds the same items, not the old copy as well.
  click_bar({15, 10}, 2);
  std::vector<std::string> again;
  for (const Item& i : items_of(state().cell_menu)) again.push_back(i.text);
  EXPECT_EQ(again, texts);
  WinSendMsg(state().cell_menu, MM_ENDMENUMODE, nullptr, nullptr);
  tvx::testing::settle();
  state().current_cell = 0;  // as the menu left it
  command(CMD_SYSMENU_FIRST + 6);
  EXPECT_EQ(tvx::headless::fake_task_syscommands(task).back(), SC_CLOSE);
  EXPECT_EQ(state().current_cell, -1);

  // Remove takes the deciding exception away and saves.
  ExceptionEntry e;
  set_text(e, "edit");
  state().model.store_exception(e, -1);
  state().current_cell = 0;
  command(CMD_REMOVE_EXCEPTION);
  EXPECT_EQ(state().model.exceptions().size(), 1u);  // the switcher's own stays
  EXPECT_NE(read_file(config_path()).find("count=1\n000=Tavix Task Switcher,1\n"), std::string::npos);
}

TEST_F(Bar, TheTaskListFollowsTheCellsAndSwitchesEvenToHiddenTasks) {
  start(config_with("x=100\ny=100").c_str());
  MENUITEM list{};
  WinSendMsg(state().main_menu, MM_QUERYITEM, MPFROM2SHORT(IDM_TASKLIST, TRUE), &list);
  EXPECT_TRUE(items_of(list.hwndSubMenu).empty());
  add_task("a");
  add_task("b");
  const HWND c = add_task("c");
  tick();
  const std::vector<Item> items = items_of(list.hwndSubMenu);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "c");
  EXPECT_EQ(items[2].id, CMD_TASK_FIRST + 2);
  command(CMD_TASK_FIRST);
  EXPECT_EQ(tvx::headless::fake_task_messages(c).back(), WM_ACTIVATE);
}

TEST_F(Bar, BindingToACornerTurnsTheBarAwayFromIt) {
  add_task("a");
  add_task("b");
  start(config_with("x=300\ny=300").c_str());
  command(CMD_CORNER + 4);
  EXPECT_EQ(state().settings.orientation, ULONG(kWest));
  const SWP swp = position();
  EXPECT_EQ(swp.x + swp.cx, 1024 + 1);  // the outer line one pixel off the screen
  EXPECT_EQ(swp.y, -1);
  // Growing keeps the bar in its corner.
  add_task("c");
  tick();
  EXPECT_EQ(position().x + position().cx, 1024 + 1);
  command(CMD_CORNER + 1);
  EXPECT_EQ(state().settings.orientation, ULONG(kEast));
  EXPECT_EQ(position().y + position().cy, 768 + 1);
}

TEST_F(Bar, AnOutsideEditIsLoadedAndKeptAtClose) {
  add_task("one");
  add_task("two");
  add_task("three");
  start(config_with("x=300\ny=300").c_str());
  ASSERT_EQ(cell_titles().size(), 3u);
  // Another program turns the bar South with its top end at y 610, hides "two" and the
  // invisible filter.
  const std::string edit =
      "[Tavix_Switcher]\nx=40\ny=610\norientation=1\nsize=0\ncustomsize=22\ncornerbind=0\ntopmost=1\n"
      "lockposition=no\nswapbuttons=no\nswitchlisttitles=no\ncellcolor=black\nfixedsize=no\nfixedcells=16\n\n"
      "[hidefilter]\nenabled=yes\ncount=2\n000=Tavix Task Switcher,1\n001=two,1\n\n"
      "[other_filters]\npid=yes\nvisibility=no\njump=yes\n\n"
      "[desc_font]\nfsSelection=0\nlMatch=0\nszFacename=Helv\nidRegistry=0\nlMaxBaselineExt=13\nlAveCharWidth=5\n"
      "fsType=0\n\n";
  std::ofstream(config_path(), std::ios::binary) << edit;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (cell_titles().size() != 2 && std::chrono::steady_clock::now() < end) {
    tvx::testing::settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  tvx::testing::settle();
  EXPECT_EQ(cell_titles(), (std::vector<std::string>{"three", "one"}));
  EXPECT_EQ(state().settings.orientation, 1u);
  EXPECT_FALSE(state().model.filters().hide_invisible);
  EXPECT_EQ(position().x, 40);
  EXPECT_EQ(position().y, 610 - 2 * 22);
  EXPECT_EQ(position().cy, 2 * 22 + 12);
  WinPostMsg(frame(), WM_CLOSE, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_EQ(read_file(config_path()), edit);
}

}  // namespace
}  // namespace tvx::sw
