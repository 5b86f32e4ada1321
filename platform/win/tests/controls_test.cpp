// Controls used the way a person uses them: clicks and keys on a dialog holding one control
// of each kind, and what the dialog procedure hears back.
#include <algorithm>
#include <string>

#include "platform/win/tests/ctl_fixture.h"

namespace {

// Template id that SetUp registers in the program's own module (NULLHANDLE) and then passes to
// WinLoadDlg; the lookup is by module and id, so both calls must use the same pair.
constexpr ULONG kDialog = 9100;
// Control ids counting up from 10, so kFirst is 11 and kUser is 22; the tests find each control by
// these through WinWindowFromID and match reports on them.
enum : ULONG {
  kGroup = 10, kFirst, kSecond, kThird, kCheck, kLabel, kName, kSpin, kList, kCombo, kEdit, kMle, kUser,
};

// Only kFirst among the radio buttons carries WS_GROUP, so kFirst, kSecond and kThird form one
// group that ends where kCheck starts the next with its own WS_GROUP. The label with DT_MNEMONIC
// sits right before the entry field. The user button has BS_NOPOINTERFOCUS, which the user-button
// test relies on.
const tvx::win::DlgItem kItems[] = {
    {WC_STATIC, kGroup, "Choices", 4, 62, 84, 52, SS_GROUPBOX | WS_VISIBLE},
    {WC_BUTTON, kFirst, "~First", 10, 92, 70, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {WC_BUTTON, kSecond, "~Second", 10, 80, 70, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, kThird, "T~hird", 10, 68, 70, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, kCheck, "~Check me", 96, 102, 80, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {WC_STATIC, kLabel, "~Name:", 96, 86, 30, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | WS_VISIBLE | WS_GROUP},
    {WC_ENTRYFIELD, kName, "", 130, 86, 60, 8, ES_MARGIN | WS_VISIBLE | WS_TABSTOP},
    {WC_SPINBUTTON, kSpin, "", 96, 68, 44, 12, SPBS_NUMERICONLY | SPBS_MASTER | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_LISTBOX, kList, "", 4, 20, 84, 38, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_COMBOBOX, kCombo, "", 96, 30, 94, 28, CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_COMBOBOX, kEdit, "", 96, 6, 94, 36, CBS_DROPDOWN | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_MLE, kMle, "", 196, 20, 70, 92, MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, DID_OK, "~OK", 4, 2, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, DID_CANCEL, "Cancel", 48, 2, 40, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {WC_BUTTON, kUser, "", 196, 2, 20, 10, BS_USERBUTTON | BS_NOPOINTERFOCUS | WS_VISIBLE},
};
// Inside is 272 by 118 units, and every item fits within it: the multi-line field ends at x 196 +
// 70 = 266 and y 20 + 92 = 112. The title bar, system menu, border and close button are all asked
// for.
const tvx::win::DlgTemplate kTemplate{kDialog, "Every control", 40, 40, 272, 118, WS_VISIBLE,
                                      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON, "8.Helv", kItems};

// The states user buttons asked their owner to draw.
std::vector<ULONG> painted_states;
// Dialog procedure for this fixture: it notes user-button paint requests and keeps the user
// button's commands for itself, and it passes every other message on to recording_dialog.
MRESULT painting_dialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // For WM_CONTROL, mp1 holds the control id in its low short and the notification code in its
  // high short; only BN_PAINT from kUser is looked at here.
  if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kUser && SHORT2FROMMP(mp1) == BN_PAINT) {
    // With BN_PAINT, mp2 points to the USERBUTTON that carries the state to draw and the
    // presentation space to draw it in.
    const auto* ub = static_cast<const USERBUTTON*>(mp2);
    painted_states.push_back(ub->fsState);
    // The marker follows the state it belongs to, so the user-button test can count markers
    // without disturbing painted_states.back().
    if (!ub->hps) painted_states.push_back(0xDEAD);  // a paint request must come with a space
  }
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == kUser) {  // the player's buttons end nothing
    // Recorded the same way recording_dialog records a command, with mp2's low short (the command
    // source) as the code.
    reports().push_back(Report{msg, kUser, SHORT1FROMMP(mp2)});
    // Returning here keeps the command away from WinDefDlgProc, which the dialog tests show hides
    // a dialog on a push-button command.
    return nullptr;
  }
  // BN_PAINT requests also come through here after being noted, so they are recorded as WM_CONTROL
  // reports as well.
  return recording_dialog(hwnd, msg, mp1, mp2);
}

// Each test gets a freshly loaded modeless dialog built from kTemplate; the tests drive it with
// the pointer and keyboard helpers and read its controls back.
class Controls : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // Registration must come before WinLoadDlg, since the load finds the template by module and
    // id; registering it again in every test replaces the entry with the same id.
    tvx::win::register_dialogs(NULLHANDLE, {&kTemplate});
    // Cleared before the dialog is loaded, so any reports made while the dialog is being created
    // are kept; tests that need only their own reports clear the list again.
    reports().clear();
    painted_states.clear();
    // A modeless load: the desktop is both parent and owner, the template is taken from the
    // program's module, and no creation data is passed.
    dlg_ = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, painting_dialog, NULLHANDLE, kDialog, nullptr);
    ASSERT_NE(dlg_, NULLHANDLE);
    // Lets the messages caused by creation run before the test starts clicking.
    tvx::testing::settle();
  }
  void TearDown() override {
    // The dialog is destroyed before the base fixture tears down, the reverse of the order SetUp
    // uses.
    WinDestroyWindow(dlg_);
    WinTest::TearDown();
  }
  HWND item(ULONG id) { return WinWindowFromID(dlg_, id); }
  // Starts at -1 so a query that writes nothing shows up as -1. SPBQ_DONOTUPDATE reads the stored
  // value without first taking it from the field's text.
  LONG query_spin() {
    LONG v = -1;
    WinSendMsg(item(kSpin), SPBM_QUERYVALUE, &v, MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return v;
  }
  HWND dlg_ = 0;
};

// Radio buttons in one group: a click leaves exactly one checked and gives one BN_CLICKED, not one
// notification per button that changed.
TEST_F(Controls, ClickingAnAutoRadioButtonChecksItAloneAndReportsOnce) {
  // Checked from code, and the reports are cleared afterwards, so only the click's reports are
  // compared.
  WinCheckButton(dlg_, kFirst, 1);
  reports().clear();
  click_on(item(kThird));
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kFirst), 0);
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kSecond), 0);
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kThird), 1);
  ASSERT_EQ(reports(), (std::vector<Report>{{WM_CONTROL, kThird, BN_CLICKED}}));
  // BM_QUERYCHECKINDEX, sent to the group's first button, answers with the zero-based position of
  // the checked button in its group: kThird is third, hence 2.
  EXPECT_EQ(LONG(LONGFROMMR(WinSendDlgItemMsg(dlg_, kFirst, BM_QUERYCHECKINDEX, nullptr, nullptr))), 2);
  // The check box stays out of the group.
  click_on(item(kCheck));
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kCheck), 1);
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kThird), 1);
}

// A press inside the check box and a release 60 pixels above its centre, which is outside a
// control only 10 units high, must leave the check box unchanged and give no reports.
TEST_F(Controls, PressReleasedOutsideTheButtonDoesNotClick) {
  const POINTL inside = centre_of(item(kCheck));
  tvx::headless::move_pointer(inside.x, inside.y);
  tvx::headless::press(1);
  tvx::headless::move_pointer(inside.x, inside.y + 60);
  tvx::headless::release(1);
  tvx::testing::settle();
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kCheck), 0);
  EXPECT_TRUE(reports_of(kCheck).empty());
}

TEST_F(Controls, SpinButtonStaysWithinItsLimitsAndReportsChanges) {
  // SPBM_SETLIMITS takes the upper limit in mp1 and the lower in mp2, so the range is 10 to 12 and
  // the starting value 11 lies inside it.
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETLIMITS, MPFROMLONG(12), MPFROMLONG(10));
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(11), nullptr);
  reports().clear();
  click_on(item(kSpin));  // the field: focus
  // Only the first press moves 11 to 12. The two after it hit the limit, so the expected reports
  // have SPBN_UPARROW three times but SPBN_CHANGE once.
  for (int i = 0; i < 3; ++i) press(VK_UP);
  EXPECT_EQ(query_spin(), 12);
  EXPECT_EQ(reports_of(kSpin), (std::vector<Report>{{WM_CONTROL, kSpin, SPBN_SETFOCUS},
                                                    {WM_CONTROL, kSpin, SPBN_UPARROW},
                                                    {WM_CONTROL, kSpin, SPBN_CHANGE},
                                                    {WM_CONTROL, kSpin, SPBN_UPARROW},
                                                    {WM_CONTROL, kSpin, SPBN_UPARROW}}));
  // Typed digits count once they form a value within the limits; beyond them it stays.
  press(VK_BACKSPACE);
  // The two backspaces clear "12". On its own, "1" is below the lower limit of 10, so only the
  // full "10" is taken as the value.
  press(VK_BACKSPACE);
  type_text("10");
  EXPECT_EQ(query_spin(), 10);
  // 99 is above the upper limit of 12. The value comes out as 12, the limit, and not as the 10 it
  // held before.
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(99), nullptr);
  EXPECT_EQ(query_spin(), 12);
}

TEST_F(Controls, SpinButtonFieldEditsLikeAnEntryFieldButTakesOnlyWhatTheValueCanBe) {
  // The range is 0 to 999; after End and Left the cursor sits between "1" and "5", so the "0"
  // makes 105.
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETLIMITS, MPFROMLONG(999), MPFROMLONG(0));
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(15), nullptr);
  click_on(item(kSpin));
  press(VK_END);
  press(VK_LEFT);
  type_text("0x");  // a letter is refused
  EXPECT_EQ(query_spin(), 105);
  // Limits the field to two characters. Of the "123" typed over the selection that VK_DOWN leaves,
  // "3" no longer fits, so 12 remains.
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETTEXTLIMIT, MPFROMSHORT(2), nullptr);
  press(VK_DOWN);  // shows 104, all selected
  type_text("123");
  EXPECT_EQ(query_spin(), 12);
}

TEST_F(Controls, UserButtonIsDrawnByItsOwnerAndKeepsTheFocusWhereItWas) {
  // The focus is placed on the entry field first, so the test can show that clicking the user
  // button leaves it there.
  WinSetFocus(HWND_DESKTOP, item(kName));
  painted_states.clear();
  reports().clear();
  const POINTL at = centre_of(item(kUser));
  tvx::headless::move_pointer(at.x, at.y);
  tvx::headless::press(1);
  // The button is only pressed at this point; the latest paint request must show it highlighted
  // while it is held.
  tvx::testing::settle();
  ASSERT_FALSE(painted_states.empty());
  EXPECT_EQ(painted_states.back() & BDS_HILITED, BDS_HILITED);
  tvx::headless::release(1);
  tvx::testing::settle();
  EXPECT_EQ(painted_states.back() & BDS_HILITED, 0u);
  // Because the button has BS_NOPOINTERFOCUS, the click leaves the focus where it was.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(kName));
  const auto seen = reports_of(kUser);
  // The command that painting_dialog recorded, with a push button as its source.
  EXPECT_NE(std::find(seen.begin(), seen.end(), Report{WM_COMMAND, kUser, CMDSRC_PUSHBUTTON}), seen.end());
  EXPECT_EQ(std::count(painted_states.begin(), painted_states.end(), 0xDEADu), 0);
}

TEST_F(Controls, SpinButtonOverAnArrayShowsItsTexts) {
  const char* const months[] = {"January", "February", "March"};
  // The value now stands for an index into the three texts, so index 2 shows "March".
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETARRAY, MPFROMP(months), MPFROMLONG(3));
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(2), nullptr);
  char text[32] = "";
  // Given a buffer, whose size goes in mp2's low short, SPBM_QUERYVALUE writes out the entry's
  // text.
  WinSendDlgItemMsg(dlg_, kSpin, SPBM_QUERYVALUE, text, MPFROM2SHORT(sizeof text, SPBQ_DONOTUPDATE));
  EXPECT_STREQ(text, "March");
  click_on(item(kSpin));
  press(VK_DOWN);
  EXPECT_EQ(query_spin(), 1);
  // Typing picks an entry by its first letters, unless the spin button is read-only.
  type_text("ma");
  EXPECT_EQ(query_spin(), 2);
  // Sets the read-only bit on the window after creation; the down key still moves the value from 2
  // to 1, but the typed "m" that follows changes nothing.
  WinSetWindowBits(item(kSpin), QWL_STYLE, SPBS_READONLY, SPBS_READONLY);
  press(VK_DOWN);
  type_text("m");
  EXPECT_EQ(query_spin(), 1);
}

TEST_F(Controls, TypingIntoALimitedEntryFieldStopsAtTheLimit) {
  WinSendDlgItemMsg(dlg_, kName, EM_SETTEXTLIMIT, MPFROMSHORT(6), nullptr);
  click_on(item(kName));
  reports().clear();
  // Eight characters against a limit of six: six are taken, each with EN_CHANGE, and "g" and "h"
  // are refused, each with EN_OVERFLOW.
  type_text("abcdefgh");
  char text[32];
  WinQueryDlgItemText(dlg_, kName, sizeof text, text);
  EXPECT_STREQ(text, "abcdef");
  const auto seen = reports_of(kName);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Report{WM_CONTROL, kName, EN_CHANGE}), 6);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Report{WM_CONTROL, kName, EN_OVERFLOW}), 2);
  // Editing keys work on what is there; a text set by the program is cut to the limit.
  press(VK_HOME);
  // Delete removes "a" at the start, which leaves room for "Z" in the full field.
  press(VK_DELETE);
  type_text("Z");
  WinQueryDlgItemText(dlg_, kName, sizeof text, text);
  EXPECT_STREQ(text, "Zbcdef");
  // Ten characters set from code come back cut to the six-character limit.
  WinSetDlgItemText(dlg_, kName, "1234567890");
  WinQueryDlgItemText(dlg_, kName, sizeof text, text);
  EXPECT_STREQ(text, "123456");
}

TEST_F(Controls, MaskedEntryFieldShowsNoCharacters) {
  // The style bit is set after creation, so this also shows the control reading its style when it
  // draws.
  WinSetWindowBits(item(kName), QWL_STYLE, ES_UNREADABLE, ES_UNREADABLE);
  // In a proportional font "W" and "i" differ greatly in width, so equal pixels for the two texts
  // mean no characters are drawn.
  WinSetDlgItemText(dlg_, kName, "WWWWWW");
  tvx::testing::settle();
  const tvx::gpi::Surface before = tvx::headless::window_pixels(dlg_);
  WinSetDlgItemText(dlg_, kName, "iiiiii");
  tvx::testing::settle();
  // Masked, two texts of the same length look the same.
  EXPECT_EQ(before.pixels(), tvx::headless::window_pixels(dlg_).pixels());
  char text[32];
  WinQueryDlgItemText(dlg_, kName, sizeof text, text);
  // Masking changes only what is drawn; the stored text is returned unchanged.
  EXPECT_STREQ(text, "iiiiii");
}

TEST_F(Controls, ListBoxKeepsItsItemsAndReportsSelection) {
  const HWND list = item(kList);
  // With sorted insertion the three land in the order apple, banana, cherry; the LIT_END insert
  // then puts zucchini at index 3 whatever its place in the alphabet.
  for (const char* t : {"cherry", "apple", "banana"}) WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_SORTASCENDING)), MPFROMP(t));
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP("zucchini"));
  char text[32];
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof text), text);
  EXPECT_STREQ(text, "apple");
  reports().clear();
  // Index 2 is "cherry". The repeat selects the same item again, so the list holds a single
  // LN_SELECT.
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));  // no change, no report
  EXPECT_EQ(reports_of(kList), (std::vector<Report>{{WM_CONTROL, kList, LN_SELECT}}));
  // Deleting an item before the selection keeps the same item selected.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0), nullptr)), 3u);
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr))), 1);
  WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("cranberry"));
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof text), text);
  EXPECT_STREQ(text, "cranberry");
  // Keys move the selection.
  click_on(list);
  // End moves the selection to the last of the three remaining items, index 2.
  press(VK_END);
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr))), 2);
  WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)), 0u);
  // Once the list is emptied, the query finds no selection and answers LIT_NONE.
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr))), LIT_NONE);
}

TEST_F(Controls, PressOnAListBoxScrollTrackPagesAndLetsGoOfThePointer) {
  const HWND list = item(kList);
  // Twenty items are more than the list shows at once, so it has something to scroll.
  for (int i = 0; i < 20; ++i) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(std::to_string(i).c_str()));
  }
  RECTL r;
  WinQueryWindowRect(list, &r);
  // Just above the down arrow: the track below the thumb.
  click_at(on_screen(list, r.xRight - 2 - 14 / 2, r.yBottom + 2 + 14 + 2));
  EXPECT_GT(LONG(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr))), 0);
  // No window keeps the pointer captured after the click, so the next click reaches the check box.
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  click_on(item(kCheck));
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kCheck), 1);
}

TEST_F(Controls, DropDownListChosenWithThePointer) {
  const HWND combo = item(kCombo);
  for (const char* t : {"red", "green", "blue"}) WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(t));
  WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
  reports().clear();
  click_on(combo);
  // A click on a drop-down list opens its list rather than choosing anything.
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(combo, CBM_ISLISTSHOWING, nullptr, nullptr)));
  // The list opens below the field; its third row is "blue".
  const POINTL field = on_screen(combo, 10, 0);
  // 2 + 2 * 15 + 7 = 39 pixels below the bottom of the field, 10 pixels in from its left edge.
  click_at(POINTL{field.x, field.y - 2 - 2 * 15 - 7});
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(combo, CBM_ISLISTSHOWING, nullptr, nullptr)));
  char text[32];
  WinQueryWindowText(combo, sizeof text, text);
  EXPECT_STREQ(text, "blue");
  const auto seen = reports_of(kCombo);
  EXPECT_NE(std::find(seen.begin(), seen.end(), Report{WM_CONTROL, kCombo, CBN_LBSELECT}), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), Report{WM_CONTROL, kCombo, CBN_EFCHANGE}), seen.end());
  // A click outside an open list closes it and chooses nothing.
  click_on(combo);
  // The point 5 pixels in from the dialog's lower-left corner lies outside the open list.
  click_at(on_screen(dlg_, 5, 5));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(combo, CBM_ISLISTSHOWING, nullptr, nullptr)));
  WinQueryWindowText(combo, sizeof text, text);
  EXPECT_STREQ(text, "blue");
}

TEST_F(Controls, EditableComboBoxTakesTypedText) {
  const HWND combo = item(kEdit);
  WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP("D:"));
  // The focus is set from code rather than with a click, so no item is chosen before the typing.
  WinSetFocus(HWND_DESKTOP, combo);
  type_text("f");
  char text[8];
  WinQueryWindowText(combo, sizeof text, text);
  EXPECT_STREQ(text, "f");
  EXPECT_FALSE(reports_of(kEdit).empty());
  // Moves from the typed text to the first item, "D:", and replaces the field's text with it.
  press(VK_DOWN);  // picks the first item
  WinQueryWindowText(combo, sizeof text, text);
  EXPECT_STREQ(text, "D:");
}

TEST_F(Controls, MultiLineFieldWrapsAndShowsTheEndOfItsText) {
  const HWND mle = item(kMle);
  std::string log;
  // Thirty lines of the form "line N" each followed by a newline; the length checks below compare
  // against log.size().
  for (int i = 0; i < 30; ++i) log += "line " + std::to_string(i) + "\n";
  WinSetWindowText(mle, log.c_str());
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, nullptr, nullptr)), log.size());
  // After text is set, this query answers with the text's length, which the test takes as the end
  // of the text.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(1), nullptr)), log.size());
  click_on(mle);
  press(VK_HOME, KC_CTRL);
  type_text("x");
  char text[8];
  // The buffer of 8 holds seven characters, just enough for "xline 0".
  WinQueryWindowText(mle, sizeof text, text);
  EXPECT_STREQ(text, "xline 0");
}

TEST_F(Controls, DisabledControlIgnoresThePointer) {
  // Disabled, the check box takes no click and sends no report; hiding it afterwards makes it
  // invisible.
  WinEnableControl(dlg_, kCheck, FALSE);
  click_on(item(kCheck));
  EXPECT_EQ(WinQueryButtonCheckstate(dlg_, kCheck), 0);
  EXPECT_TRUE(reports_of(kCheck).empty());
  WinShowWindow(item(kCheck), FALSE);
  EXPECT_FALSE(WinIsWindowVisible(item(kCheck)));
}

}  // namespace
