// The notebook: pages inserted in order, tabs only for major pages, turning pages by tab,
// by page button and by key, status texts, page windows sized to the page area.
#include <algorithm>

#include "platform/win/controls/internal.h"
#include "platform/win/controls/notebook.h"
#include "platform/win/tests/ctl_fixture.h"

namespace {

// Ids under which the book and page templates are registered, and the id of the notebook inside
// the book dialog.
constexpr ULONG kBookDialog = 9500;
constexpr ULONG kPageDialog = 9501;
constexpr ULONG kBookId = 50;

const tvx::win::DlgItem kBookItems[] = {
    {WC_NOTEBOOK, kBookId, "", 2, 2, 206, 145,
     WS_VISIBLE | WS_TABSTOP | BKS_MAJORTABTOP | BKS_BACKPAGESTR | BKS_SPIRALBIND | BKS_STATUSTEXTCENTER | BKS_TABTEXTCENTER},
};
const tvx::win::DlgTemplate kBook{kBookDialog, "Book", 20, 20, 210, 150, WS_VISIBLE, FCF_TITLEBAR | FCF_DLGBORDER, "8.Helv",
                                  kBookItems};
const tvx::win::DlgItem kPageItems[] = {
    {WC_BUTTON, 60, "~Top", 4, 80, 60, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP},
    {WC_BUTTON, 61, "~Bottom", 4, 2, 60, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP},
};
// A page of 100 by 92 dialog units with one check box near its top and one at its bottom;
// PagesFillThePageAreaFromTheTop measures the top one.
const tvx::win::DlgTemplate kPage{kPageDialog, nullptr, 0, 0, 100, 92, 0, 0, "8.Helv", kPageItems};

class Notebook : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    tvx::win::register_dialogs(NULLHANDLE, {&kBook, &kPage});
    // Reports are cleared before loading, so reports_of sees only this test's notifications.
    reports().clear();
    dlg_ = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, recording_dialog, NULLHANDLE, kBookDialog, nullptr);
    book_ = WinWindowFromID(dlg_, kBookId);
    // Major "One", a minor page after it, major "Two".
    one_ = add(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, "One", "First (page 1 of 3)");
    minor_ = add(BKA_MINOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, nullptr, "Second (page 2 of 3)");
    two_ = add(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, "Two", "Third (page 3 of 3)");
    WinSendMsg(book_, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 20), MPFROMLONG(BKA_MAJORTAB));
    WinSendMsg(book_, BKM_SETDIMENSIONS, MPFROM2SHORT(0, 0), MPFROMLONG(BKA_MINORTAB));
    tvx::testing::settle();
  }
  void TearDown() override {
    WinDestroyWindow(dlg_);
    WinTest::TearDown();
  }
  // Inserts a page at the end and gives it a tab text only when tab is not null. It then sets the
  // status text and a fresh page dialog, and answers the page id.
  ULONG add(USHORT style, const char* tab, const char* status) {
    const ULONG id = LONGFROMMR(WinSendMsg(book_, BKM_INSERTPAGE, nullptr, MPFROM2SHORT(style, BKA_LAST)));
    if (tab) WinSendMsg(book_, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab));
    WinSendMsg(book_, BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(status));
    const HWND page = WinLoadDlg(book_, book_, nullptr, NULLHANDLE, kPageDialog, nullptr);
    WinSendMsg(book_, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(page));
    return id;
  }
  HWND page(ULONG id) { return HWNDFROMMP(WinSendMsg(book_, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), nullptr)); }
  // The id of the page now shown.
  ULONG top() { return LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0))); }
  std::string status(ULONG id) {
    char text[64];
    // The status text is read into a 64-byte buffer described to the notebook by BOOKTEXT.
    BOOKTEXT bt{text, sizeof text};
    WinSendMsg(book_, BKM_QUERYSTATUSLINETEXT, MPFROMLONG(id), &bt);
    return text;
  }
  // The notebook's layout as computed from its internal state: tab rectangles, page buttons, page
  // area and current tab.
  tvx::win::ctl::NotebookLayout layout() {
    return tvx::win::ctl::notebook_layout(book_, tvx::win::ctl::state<tvx::win::ctl::Book>(book_));
  }
  HWND dlg_ = 0, book_ = 0;
  ULONG one_ = 0, minor_ = 0, two_ = 0;
};

TEST_F(Notebook, MinorPageHasNoTab) {
  const auto l = layout();
  ASSERT_EQ(l.tabs.size(), 2u);
  EXPECT_EQ(l.tabs[0].page, one_);
  EXPECT_EQ(l.tabs[1].page, two_);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGECOUNT, nullptr, nullptr)), 3u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGESTYLE, MPFROMLONG(minor_), nullptr)) & BKA_MINOR, BKA_MINOR);
  // BKA_NEXT with BKA_MAJOR skips the minor page; BKA_PREV with 0 does not.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGEID, MPFROMLONG(one_), MPFROM2SHORT(BKA_NEXT, BKA_MAJOR))), two_);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGEID, MPFROMLONG(two_), MPFROM2SHORT(BKA_PREV, 0))), minor_);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_LAST, 0))), two_);
}

TEST_F(Notebook, ClickedTabShowsItsPageAndStatus) {
  EXPECT_EQ(top(), one_);
  EXPECT_TRUE(WinIsWindowVisible(page(one_)));
  const auto l = layout();
  // Clicks the second tab at the middle of its width, 6 pixels below its top edge.
  click_at(on_screen(book_, (l.tabs[1].rect.xLeft + l.tabs[1].rect.xRight) / 2, l.tabs[1].rect.yTop - 6));
  EXPECT_EQ(top(), two_);
  EXPECT_TRUE(WinIsWindowVisible(page(two_)));
  EXPECT_FALSE(WinIsWindowVisible(page(one_)));
  EXPECT_EQ(status(top()), "Third (page 3 of 3)");
  const auto seen = reports_of(kBookId);
  // Turning the page by a tab reports BKN_PAGESELECTED to the dialog.
  EXPECT_NE(std::find(seen.begin(), seen.end(), Report{WM_CONTROL, kBookId, BKN_PAGESELECTED}), seen.end());
}

TEST_F(Notebook, PageButtonsAndKeysReachMinorPages) {
  const auto l = layout();
  // The next-page button steps to the minor page, not to the next major one.
  click_at(on_screen(book_, (l.next.xLeft + l.next.xRight) / 2, (l.next.yBottom + l.next.yTop) / 2));
  EXPECT_EQ(top(), minor_);
  EXPECT_EQ(layout().current_tab, one_);  // a minor page stands under its major page's tab
  // Alt+PageDown is the next-page key.
  press(VK_PAGEDOWN, KC_ALT);
  EXPECT_EQ(top(), two_);
  WinSetFocus(HWND_DESKTOP, book_);
  // With the focus on the notebook, Left moves from Two back to One, passing over the minor page.
  press(VK_LEFT);  // majors only
  EXPECT_EQ(top(), one_);
}

TEST_F(Notebook, PagesFillThePageAreaFromTheTop) {
  const auto area = layout().page;
  SWP p;
  WinQueryWindowPos(page(one_), &p);
  EXPECT_EQ(p.x, area.xLeft);
  EXPECT_EQ(p.y, area.yBottom);
  EXPECT_EQ(p.cx, area.xRight - area.xLeft);
  EXPECT_EQ(p.cy, area.yTop - area.yBottom);
  // The control at the template's top keeps its distance from the page's top edge.
  SWP c;
  WinQueryWindowPos(WinWindowFromID(page(one_), 60), &c);
  auto px = [](int units) { return (units * 13 + 4) / 8; };  // dialog units up, 8.Helv
  // For 8.Helv, px(92) = 1200 / 8 = 150, px(80) = 1044 / 8 = 130 and px(10) = 134 / 8 = 16, so the
  // check box's top must sit 4 pixels below the page's top edge.
  EXPECT_EQ(p.cy - (c.y + c.cy), px(92) - (px(80) + px(10)));
}

TEST_F(Notebook, TabWalksFromTheNotebookIntoItsPage) {
  WinSetFocus(HWND_DESKTOP, book_);
  // Tab leaves the notebook for the first control of the shown page, then goes to the next
  // control, then back to the notebook.
  press(VK_TAB);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(page(one_), 60));
  press(VK_TAB);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(page(one_), 61));
  press(VK_TAB);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), book_);
  // Turning the page from a control of it leaves the focus on the notebook.
  press(VK_TAB);
  press(VK_PAGEDOWN, KC_ALT);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), book_);
}

TEST_F(Notebook, TurnedToByTheProgram) {
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(minor_), nullptr)));
  EXPECT_EQ(top(), minor_);
  EXPECT_TRUE(WinIsWindowVisible(page(minor_)));
  // 4711 is no page id, so the turn fails and the shown page stays.
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(4711), nullptr)));
  EXPECT_EQ(top(), minor_);
}

TEST_F(Notebook, DeletedShownPageGivesWayToTheNext) {
  // BKA_SINGLE deletes only page One, which is shown; the minor page after it takes its place, and
  // only Two's tab remains.
  WinSendMsg(book_, BKM_DELETEPAGE, MPFROMLONG(one_), MPFROMLONG(BKA_SINGLE));
  EXPECT_EQ(top(), minor_);
  EXPECT_FALSE(WinIsWindowVisible(page(one_)));
  EXPECT_EQ(layout().tabs.size(), 1u);
  // BKA_ALL needs no page id and empties the notebook; top() then answers 0.
  WinSendMsg(book_, BKM_DELETEPAGE, nullptr, MPFROMLONG(BKA_ALL));
  EXPECT_EQ(top(), 0u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGECOUNT, nullptr, nullptr)), 0u);
}

}  // namespace
