// TVX_FILLCOLORLIST and TVX_ADDDLGPAGE on a dialog of list controls and a notebook.
#include <gtest/gtest.h>

#include "library/tavix.h"
#include "platform/win/tests/ctl_fixture.h"

namespace {

constexpr ULONG kDialog = 9700;
// Ids count from 1: kDropDown is 2 and kBook is 3.
enum : ULONG { kList = 1, kDropDown, kBook };

const tvx::win::DlgItem kItems[] = {
    {WC_LISTBOX, kList, "", 4, 4, 60, 80, WS_VISIBLE},
    {WC_COMBOBOX, kDropDown, "", 70, 4, 60, 80, CBS_DROPDOWNLIST | WS_VISIBLE},
    {WC_NOTEBOOK, kBook, "", 140, 4, 150, 100, WS_VISIBLE | BKS_MAJORTABTOP},
};
const tvx::win::DlgTemplate kTemplate{kDialog, "Lists", 0, 0, 300, 110, WS_VISIBLE, 0, "8.Helv", kItems};

class Lists : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    tvx::win::register_dialogs(NULLHANDLE, {&kTemplate});
    reports().clear();
    // Loaded modeless with recording_dialog; TearDown destroys it.
    dlg_ = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, recording_dialog, NULLHANDLE, kDialog, nullptr);
    ASSERT_NE(dlg_, NULLHANDLE);
  }
  void TearDown() override {
    WinDestroyWindow(dlg_);
    WinTest::TearDown();
  }
  // The low word carries the index and the high word the 32-byte buffer size.
  std::string item_text(ULONG id, SHORT index) {
    char text[32];
    WinSendDlgItemMsg(dlg_, id, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), sizeof text), text);
    return text;
  }
  // Returns the first selected index, sign-extended so that LIT_NONE reads as -1.
  SHORT selection(ULONG id) {
    return SHORT(SHORT1FROMMR(WinSendDlgItemMsg(dlg_, id, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
  }
  HWND dlg_ = 0;
};

TEST_F(Lists, ColourListHoldsTheSixteenNamesWithOneSelected) {
  for (ULONG id : {kList, kDropDown}) {
    // The same fill works on a list box and a drop-down list: sixteen names are appended and index
    // 3 is selected.
    TVX_FILLCOLORLIST(dlg_, id, 3);
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dlg_, id, LM_QUERYITEMCOUNT, nullptr, nullptr)), 16u);
    EXPECT_EQ(item_text(id, 0), "white");
    EXPECT_EQ(item_text(id, 15), "black");
    EXPECT_EQ(selection(id), 3);
    EXPECT_EQ(item_text(id, selection(id)), "red");
  }
  char shown[16];
  WinQueryDlgItemText(dlg_, kDropDown, sizeof shown, shown);
  EXPECT_STREQ(shown, "red");
  // Entries put before the colours shift what the index means.
  WinSendDlgItemMsg(dlg_, kList, LM_DELETEALL, nullptr, nullptr);
  WinSendDlgItemMsg(dlg_, kList, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP("-default-"));
  // The index counts from the control's first entry: 0 picks "-default-", and "red" moves from 3
  // to 4.
  TVX_FILLCOLORLIST(dlg_, kList, 0);
  EXPECT_EQ(item_text(kList, selection(kList)), "-default-");
  EXPECT_EQ(item_text(kList, 4), "red");
}

TEST_F(Lists, AddedPageIsAMajorPageWithTabAndStatus) {
  const ULONG first = TVX_ADDDLGPAGE(dlg_, kBook, "Display", "Appearance settings (page 1 of 3)");
  const ULONG second = TVX_ADDDLGPAGE(dlg_, kBook, "About", "About Tavix");
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, first);
  const HWND book = WinWindowFromID(dlg_, kBook);
  // The second page added is the last page in the notebook.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_LAST, 0))), second);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGESTYLE, MPFROMLONG(first), nullptr)),
            ULONG(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE));
  char text[64];
  BOOKTEXT bt{text, sizeof text};
  WinSendMsg(book, BKM_QUERYTABTEXT, MPFROMLONG(first), &bt);
  EXPECT_STREQ(text, "Display");
  WinSendMsg(book, BKM_QUERYSTATUSLINETEXT, MPFROMLONG(first), &bt);
  EXPECT_STREQ(text, "Appearance settings (page 1 of 3)");
  // An unknown notebook id gives page id 0 rather than a page.
  EXPECT_EQ(TVX_ADDDLGPAGE(dlg_, 4242, "Nowhere", ""), 0u);  // no such notebook
}

}  // namespace
