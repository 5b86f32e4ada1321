// Pop-up menus as a person uses them: items chosen by the pointer and the keyboard,
// conditional cascades, submenus emptied and refilled at run time, clicks outside.
#include "platform/win/menus/internal.h"
#include "platform/win/tests/ctl_fixture.h"

namespace {

// Menu id under which SetUp registers kTemplate and then loads it for each test.
constexpr ULONG kMenu = 9300;
using tvx::win::MenuEntry;

// The top level holds seven items: Properties, separator, Empty cell, Task list, Copy cell,
// separator and Close. Empty cell is a conditional cascade whose checked Hide cell is the default.
// Task list holds one placeholder with id 1128, and Close is a system command item.
const MenuEntry kEntries[] = {
    {0, 307, "Propertie~s"},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, 396, "~Empty cell", MIS_TEXT, 0, MS_CONDITIONALCASCADE},
    {1, 398, "~Hide cell", MIS_TEXT, MIA_CHECKED},
    {1, 397, "~Remove cell"},
    {0, 308, "~Task list"},
    {1, 1128, "empty"},
    {0, 395, "C~opy cell", MIS_TEXT, MIA_DISABLED},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, 0x8004, "~Close", MIS_TEXT | MIS_SYSCOMMAND},
};
const tvx::win::MenuTemplate kTemplate{kMenu, kEntries};

// Messages the owner received, in arrival order; SetUp clears it, and tests clear it again between
// rounds.
std::vector<QMSG> heard;
MRESULT owner_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Only these three messages are recorded, and they are answered here instead of being passed to
  // the default procedure.
  if (msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_MENUEND) {
    heard.push_back(QMSG{hwnd, msg, mp1, mp2, 0, {}, 0});
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Every pop-up uses these options: kept on the screen, and worked by either mouse button or by the
// keyboard.
constexpr ULONG kOptions = PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD;

class Menus : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    tvx::win::register_menus(NULLHANDLE, {&kTemplate});
    WinRegisterClass(hab_, "MenuOwner", owner_proc, 0, 0);
    owner_ = WinCreateWindow(HWND_DESKTOP, "MenuOwner", "", WS_VISIBLE, 100, 100, 200, 100, NULLHANDLE, HWND_TOP, 1,
                             nullptr, nullptr);
    // The menu is owned by owner_, so its WM_MENUEND, WM_COMMAND and WM_SYSCOMMAND land in
    // owner_proc.
    menu_ = WinLoadMenu(owner_, NULLHANDLE, kMenu);
    ASSERT_NE(menu_, NULLHANDLE);
    // Anything recorded during set-up is dropped, so each test sees only the messages its own
    // actions cause.
    heard.clear();
  }
  void TearDown() override {
    WinDestroyWindow(owner_);
    WinTest::TearDown();
  }
  void pop_up() {
    // With owner_ as parent, 20, 20 is a point inside the owner window, which itself sits at 100,
    // 100 on the desktop.
    ASSERT_TRUE(WinPopupMenu(owner_, owner_, menu_, 20, 20, 0, kOptions));
    tvx::testing::settle();
  }
  // TRUE finds the item anywhere in the menu tree; the zeroed record leaves NULLHANDLE if the
  // query fills nothing in.
  HWND submenu(USHORT id) {
    MENUITEM mi{};
    WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), &mi);
    return mi.hwndSubMenu;
  }
  // The screen point in the middle of an item (or at its cascade button).
  POINTL item_point(HWND menu, USHORT id, bool cascade_button = false) {
    const auto* m = tvx::win::menu::menu_of(menu);
    // FALSE looks only at this menu's own items; item_rect measures the position's rectangle down
    // from the frame's top.
    const LONG pos = LONG(LONGFROMMR(WinSendMsg(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(id, FALSE), nullptr)));
    RECTL frame;
    WinQueryWindowRect(menu, &frame);
    RECTL r = tvx::win::menu::item_rect(m, pos, frame.yTop);
    if (cascade_button) r = tvx::win::menu::cascade_button_rect(r);
    // Takes the rectangle's middle in menu coordinates: 10 to 110 across and 40 to 56 up gives 60,
    // 48, which on_screen turns into desktop coordinates.
    return on_screen(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
  }
  std::vector<ULONG> heard_messages() {
    std::vector<ULONG> out;
    for (const QMSG& q : heard) out.push_back(q.msg);
    return out;
  }
  HWND owner_ = 0;
  HWND menu_ = 0;
};

TEST_F(Menus, ChosenItemEndsTheMenuThenCommands) {
  pop_up();
  EXPECT_TRUE(WinIsWindowVisible(menu_));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), menu_);
  // WM_MENUEND comes before WM_COMMAND; the first carries the menu's id, the second the item id
  // and CMDSRC_MENU.
  click_at(item_point(menu_, 307));
  EXPECT_FALSE(WinIsWindowVisible(menu_));
  ASSERT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND, WM_COMMAND}));
  EXPECT_EQ(SHORT1FROMMP(heard[0].mp1), kMenu);
  EXPECT_EQ(SHORT1FROMMP(heard[1].mp1), 307);
  EXPECT_EQ(SHORT1FROMMP(heard[1].mp2), CMDSRC_MENU);
  // The menu has given up the pointer capture it held while shown.
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(Menus, ConditionalCascadeRunsItsDefaultWhenItsItemIsClicked) {
  pop_up();
  // Clicking the item body, not its cascade button, chooses the default 398 without opening the
  // submenu.
  click_at(item_point(menu_, 396));
  ASSERT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND, WM_COMMAND}));
  EXPECT_EQ(SHORT1FROMMP(heard[1].mp1), 398);
  // Its cascade button opens it instead; another item there can be chosen.
  heard.clear();
  pop_up();
  click_at(item_point(menu_, 396, true));
  const HWND sub = submenu(396);
  ASSERT_TRUE(WinIsWindowVisible(sub));
  // Opening the cascade sends nothing to the owner.
  EXPECT_TRUE(heard.empty());
  click_at(item_point(sub, 397));
  ASSERT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND, WM_COMMAND}));
  EXPECT_EQ(SHORT1FROMMP(heard[1].mp1), 397);
  EXPECT_FALSE(WinIsWindowVisible(sub));
  // The default can change at run time.
  WinSendMsg(sub, MM_SETDEFAULTITEMID, MPFROMSHORT(397), nullptr);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(sub, MM_QUERYDEFAULTITEMID, nullptr, nullptr)), 397u);
}

TEST_F(Menus, SubmenuEmptiedAndRefilled) {
  const HWND tasks = submenu(308);
  ASSERT_NE(tasks, NULLHANDLE);
  // Removing position 0 as many times as there are items leaves it empty.
  const ULONG count = LONGFROMMR(WinSendMsg(tasks, MM_QUERYITEMCOUNT, nullptr, nullptr));
  // Each removal moves the remaining items up one place, so position 0 always holds the next one.
  for (ULONG i = 0; i < count; ++i) {
    const USHORT id = SHORT1FROMMR(WinSendMsg(tasks, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    WinSendMsg(tasks, MM_REMOVEITEM, MPFROM2SHORT(id, FALSE), nullptr);
  }
  EXPECT_EQ(LONGFROMMR(WinSendMsg(tasks, MM_QUERYITEMCOUNT, nullptr, nullptr)), 0u);
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(tasks, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr))), MIT_ERROR);
  // Items added at the end get positions 0, 1 and 2 and ids 1128 to 1130; id 1128 is free again
  // because the placeholder was removed.
  for (USHORT i = 0; i < 3; ++i) {
    MENUITEM mi{MIT_END, MIS_TEXT, 0, USHORT(1128 + i), NULLHANDLE, 0};
    const std::string title = "Task " + std::to_string(i);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(tasks, MM_INSERTITEM, &mi, MPFROMP(title.c_str())))), SHORT(i));
  }
  char text[16];
  WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(1130, sizeof text), text);  // found through the submenu
  EXPECT_STREQ(text, "Task 2");
  // Hovering opens the submenu (no cascade button here); its items can be chosen.
  pop_up();
  // Moving the pointer onto Task list, without a click, opens its submenu.
  const POINTL at = item_point(menu_, 308);
  tvx::headless::move_pointer(at.x, at.y);
  tvx::testing::settle();
  ASSERT_TRUE(WinIsWindowVisible(tasks));
  click_at(item_point(tasks, 1129));
  ASSERT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND, WM_COMMAND}));
  EXPECT_EQ(SHORT1FROMMP(heard[1].mp1), 1129);
}

TEST_F(Menus, ClickOutsideClosesWithoutAChoiceAndDisabledItemsStayOpen) {
  pop_up();
  click_at(item_point(menu_, 395));  // disabled: nothing happens
  EXPECT_TRUE(WinIsWindowVisible(menu_));
  EXPECT_TRUE(heard.empty());
  // A point far from the menu, which was popped up at 20, 20 inside an owner placed at 100, 100.
  click_at(POINTL{900, 700});
  EXPECT_FALSE(WinIsWindowVisible(menu_));
  // Closing without a choice sends WM_MENUEND alone.
  EXPECT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND}));
  // Attributes: enabled again, it can be chosen.
  EXPECT_FALSE(WinIsMenuItemEnabled(menu_, 395));
  WinEnableMenuItem(menu_, 395, TRUE);
  EXPECT_TRUE(WinIsMenuItemEnabled(menu_, 395));
  WinCheckMenuItem(menu_, 397, TRUE);  // an item of a submenu, found from the top
  EXPECT_TRUE(WinIsMenuItemChecked(menu_, 397));
  heard.clear();
  pop_up();
  click_at(item_point(menu_, 395));
  EXPECT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND, WM_COMMAND}));
}

TEST_F(Menus, KeyboardWorksTheMenu) {
  pop_up();
  press(VK_DOWN);  // Properties
  press(VK_DOWN);  // Empty cell
  press(VK_RIGHT);  // opens the cascade, first item hot
  press(VK_DOWN);
  press(VK_ENTER);
  ASSERT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND, WM_COMMAND}));
  EXPECT_EQ(SHORT1FROMMP(heard[1].mp1), 397);
  EXPECT_EQ(SHORT2FROMMP(heard[1].mp2), FALSE);  // not by the pointer
  // Mnemonics choose; a system command item sends WM_SYSCOMMAND.
  heard.clear();
  pop_up();
  // c is the mnemonic of Close only, since Copy cell's mnemonic is o; as a system command item,
  // Close sends WM_SYSCOMMAND with its id.
  type_text("c");
  ASSERT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND, WM_SYSCOMMAND}));
  EXPECT_EQ(SHORT1FROMMP(heard[1].mp1), 0x8004);
  heard.clear();
  pop_up();
  // Escape ends the menu with WM_MENUEND and no command.
  press(VK_ESC);
  EXPECT_EQ(heard_messages(), (std::vector<ULONG>{WM_MENUEND}));
}

TEST_F(Menus, MenuStaysOnTheScreen) {
  // Asked for near the corner of a 1024 by 768 screen, the menu is moved so that its far edges
  // stay on the screen.
  ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner_, menu_, 1020, 760, 0, kOptions));
  SWP swp;
  WinQueryWindowPos(menu_, &swp);
  EXPECT_LE(swp.x + swp.cx, 1024);
  EXPECT_LE(swp.y + swp.cy, 768);
  // Ends the menu from the program's side.
  WinSendMsg(menu_, MM_ENDMENUMODE, nullptr, nullptr);
  EXPECT_FALSE(WinIsWindowVisible(menu_));
}

TEST_F(Menus, ItemRecordsDescribeTheMenu) {
  MENUITEM mi{};
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(396, TRUE), &mi)));
  // Positions count separators: Properties is 0, the separator 1, Empty cell 2.
  EXPECT_EQ(mi.iPosition, 2);
  // MIS_SUBMENU is added to the template's MIS_TEXT because the item has level 1 entries under it.
  EXPECT_EQ(mi.afStyle, MIS_TEXT | MIS_SUBMENU);
  EXPECT_TRUE(tvx::win::menu::is_conditional(mi.hwndSubMenu));
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(398, TRUE), &mi)));
  EXPECT_EQ(mi.iPosition, 0);
  EXPECT_EQ(mi.afAttribute, 0);  // the template's check marks the default instead
  // FALSE limits the search to the top level, where 398 is not.
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(398, FALSE), &mi)));
  // Seven top-level items; items in submenus are not counted.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMCOUNT, nullptr, nullptr)), 7u);
  WinSendMsg(menu_, MM_SETITEMTEXT, MPFROMSHORT(307), MPFROMP("Settings"));
  char text[16];
  // The answer is the text's length: 8 for Settings.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(307, sizeof text), text)), 8u);
  EXPECT_STREQ(text, "Settings");
  // Deleting an item with a submenu takes the submenu with it.
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(308, TRUE), &mi)));
  // MM_DELETEITEM answers the number of items left, six; the submenu window queried just before is
  // then no longer a window.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu_, MM_DELETEITEM, MPFROM2SHORT(308, TRUE), nullptr)), 6u);
  EXPECT_FALSE(WinIsWindow(hab_, mi.hwndSubMenu));
}

}  // namespace
