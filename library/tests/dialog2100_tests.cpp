// Dialog 2100 as a program uses it: loaded modally from the library's module, given a title
// and pages with TVX_ADDDLGPAGE (a page with every kind of control, a minor page, an About
// page), then worked by a person with the mouse and the keyboard, and closed from its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "library/tavix.h"
#include "platform/win/tests/ctl_fixture.h"

namespace {

// The notebook's control id inside dialog 2100; every helper in the fixture finds the notebook
// from the dialog by this id.
constexpr ULONG kNotebook = 2101;
// Page dialog template ids: SetUp registers them under module NULLHANDLE, and attach in frame_proc
// loads them from there.
constexpr ULONG kControlsPage = 9600, kMorePage = 9601, kAboutPage = 9602;
// Unset enumerators count on from the one before, so kAlways is 521, kPopUp 522, kSeconds 511,
// kColours 513, kDrive 514, kBrowse 531, kHint 532, kAboutLine1 422 and kAboutLine2 423.
enum : ULONG {
  kGroup = 501, kNo = 520, kAlways, kPopUp, kMono = 503, kPrefixLabel = 508, kPrefix = 509, kSpin = 510, kSeconds,
  kList = 512, kColours, kDrive, kLog = 530, kBrowse, kHint, kIcon = 1, kAboutGroup = 421, kAboutLine1, kAboutLine2,
};

// All three radio buttons share this style, but only kNo adds WS_GROUP and WS_TABSTOP. The group
// therefore runs from kNo to just before kMono, whose WS_GROUP starts the next one, and the arrow
// keys at 198 move only within it.
const ULONG kRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
// Tab order follows this array: only entries with WS_TABSTOP are visited, so the group box, the
// "~Prefix:" label and "seconds" are skipped in the walk checked at 196.
const tvx::win::DlgItem kControlsItems[] = {
    {WC_STATIC, kGroup, "Display on top", 4, 58, 70, 40, SS_GROUPBOX | WS_VISIBLE},
    {WC_BUTTON, kNo, "~No", 10, 80, 60, 10, kRadio | WS_GROUP | WS_TABSTOP},
    {WC_BUTTON, kAlways, "~Always", 10, 70, 60, 10, kRadio},
    {WC_BUTTON, kPopUp, "Pop-~up", 10, 60, 60, 10, kRadio},
    {WC_BUTTON, kMono, "~Monochrome", 80, 88, 80, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {WC_STATIC, kPrefixLabel, "~Prefix:", 80, 74, 28, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | WS_VISIBLE},
    {WC_ENTRYFIELD, kPrefix, "", 114, 74, 50, 8, ES_MARGIN | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_SPINBUTTON, kSpin, "", 80, 56, 40, 12, SPBS_NUMERICONLY | SPBS_MASTER | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_STATIC, kSeconds, "seconds", 124, 56, 40, 12, SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE},
    {WC_LISTBOX, kList, "", 4, 4, 70, 50, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_COMBOBOX, kColours, "", 80, 12, 86, 40, CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_COMBOBOX, kDrive, "", 80, 2, 86, 34, CBS_DROPDOWN | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
};
// The Controls page template is 172 x 100 with font "8.Helv". Its title is the only page title
// given; kMore and kAbout pass nullptr.
const tvx::win::DlgTemplate kControls{kControlsPage, "Every control", 0, 0, 172, 100, 0, 0, "8.Helv", kControlsItems};

const tvx::win::DlgItem kMoreItems[] = {
    {WC_MLE, kLog, "", 4, 24, 164, 72, MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP | MLS_READONLY | WS_VISIBLE | WS_TABSTOP},
    {WC_BUTTON, kBrowse, "~Browse", 4, 4, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_STATIC, kHint, "To pass cell text as an argument place %s somewhere in the command line", 58, 2, 110, 18,
     SS_TEXT | DT_LEFT | DT_WORDBREAK | WS_VISIBLE},
};
// The More page's only button, kBrowse, reports through WM_COMMAND, which controls_proc records
// without ending the page.
const tvx::win::DlgTemplate kMore{kMorePage, nullptr, 0, 0, 172, 100, 0, 0, "8.Helv", kMoreItems};

const tvx::win::DlgItem kAboutItems[] = {
    {WC_STATIC, kAboutGroup, "", 4, 4, 172, 77, SS_GROUPBOX | WS_VISIBLE},
    {WC_STATIC, 401, "Tavix Test", 10, 58, 130, 10, SS_TEXT | DT_CENTER | WS_VISIBLE},
    {WC_STATIC, kIcon, "#1", 146, 56, 24, 20, SS_ICON | WS_VISIBLE},
    {WC_STATIC, kAboutLine1, "", 10, 40, 160, 10, SS_TEXT | DT_CENTER | WS_VISIBLE},
    {WC_STATIC, kAboutLine2, "", 10, 10, 160, 26, SS_TEXT | DT_CENTER | DT_WORDBREAK | WS_VISIBLE},
};
// The About page is larger than the other two (180 x 85) so that its 172 x 77 group box fits.
const tvx::win::DlgTemplate kAbout{kAboutPage, nullptr, 0, 0, 180, 85, 0, 0, "8.Helv", kAboutItems};

// There are sixteen rows of sixteen characters, and each character picks its colour from the
// palette string of kIconArt.
const char* const kIconRows[] = {
    "kkkkkkkkkkkkkkkk", "kGGGGGGGGGGGGGGk", "kGkkkkkkkkkkkkGk", "kGk....kk....kGk", "kGk....kk....kGk",
    "kGk....kk....kGk", "kGk....kk....kGk", "kGkkkkkkkkkkkkGk", "kGk....kk....kGk", "kGk....kk....kGk",
    "kGk....kk....kGk", "kGk....kk....kGk", "kGkkkkkkkkkkkkGk", "kGGGGGGGGGGGGGGk", "kGGGGGGGGGGGGGGk",
    "kkkkkkkkkkkkkkkk",
};
const tvx::gpi::BitmapResource kIconArt{1, "k=#000000 G=#00FF00 .=#CCCCCC", kIconRows, 16};

// What the program saw; written on the program's thread, read after it ended.
std::vector<Report> page_reports;
// Holds each page window that attach loaded, so that WM_CLOSE can destroy them; it is emptied
// there.
std::vector<HWND> pages;
// Set only by frame_proc on WM_CLOSE and reset in SetUp, so a true value proves the frame's close
// reached the program's procedure.
bool closed_from_frame = false;

// Serves both the Controls page and the More page. It records every WM_CONTROL and WM_COMMAND into
// page_reports, which the test checks only after the program thread has joined.
MRESULT controls_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // The limit of 8 is below the 10 characters of "CPU load: " typed at 175, which is why
    // EN_OVERFLOW is expected.
    WinSendDlgItemMsg(page, kPrefix, EM_SETTEXTLIMIT, MPFROMSHORT(8), nullptr);
    // Upper limit 9999, lower limit 1, starting at 5. The two arrow clicks at 179-180 change the
    // value and raise SPBN_CHANGE.
    WinSendDlgItemMsg(page, kSpin, SPBM_SETLIMITS, MPFROMLONG(9999), MPFROMLONG(1));
    WinSendDlgItemMsg(page, kSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(5), nullptr);
    // Six entries at indices 0 to 5, so VK_END at 207 selects index 5.
    for (const char* t : {"cpuload", "physmem", "freespace", "files", "power", "clock"}) {
      WinSendDlgItemMsg(page, kList, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(t));
    }
    TVX_FILLCOLORLIST(page, kColours, 3);
    WinSendDlgItemMsg(page, kDrive, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP("D:"));
    // kNo starts checked. After clicking kPopUp, BM_QUERYCHECKINDEX reports 2, the third button of
    // the group counting from 0.
    WinCheckButton(page, kNo, 1);
    // FALSE tells the dialog manager that this procedure did not move the focus itself.
    return MRFROMLONG(FALSE);
  }
  // For WM_CONTROL, mp1 carries the control id in its low word and the notification code in its
  // high word.
  if (msg == WM_CONTROL) page_reports.push_back(Report{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
  if (msg == WM_COMMAND) {
    // For WM_COMMAND the source comes from mp2's low word, which is CMDSRC_PUSHBUTTON for kBrowse.
    page_reports.push_back(Report{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2)});
    return nullptr;  // a page's buttons end nothing
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

// Fills the three blank statics from TVX_STRINGS 0 to 2 on WM_INITDLG; everything else goes to
// default processing.
MRESULT about_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSetDlgItemText(page, kAboutGroup, TVX_STRINGS(0));
    WinSetDlgItemText(page, kAboutLine1, TVX_STRINGS(1));
    WinSetDlgItemText(page, kAboutLine2, TVX_STRINGS(2));
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

// The procedure of dialog 2100 itself: it builds the notebook's pages once and tears them down on
// WM_CLOSE.
MRESULT frame_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // mp2 is the creation parameter. WinDlgBox passes &marker, so the pages are built only when a
  // parameter is given.
  if (msg == WM_INITDLG && mp2) {
    WinSetWindowText(dlg, "Tavix Test - Properties");
    WinSendDlgItemMsg(dlg, kNotebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(ULONG(-34)), MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
    const HWND book = WinWindowFromID(dlg, kNotebook);
    // Loads a page dialog with the notebook as both parent and owner, remembers its window in
    // pages, and binds it to the notebook page with the given id.
    auto attach = [&](ULONG page, ULONG id, PFNWP proc) {
      const HWND w = WinLoadDlg(book, book, proc, NULLHANDLE, id, nullptr);
      pages.push_back(w);
      WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(page), MPFROMHWND(w));
    };
    // TVX_ADDDLGPAGE inserts a major page with tab and status text and returns its page id, which
    // attach binds to the Controls page.
    attach(TVX_ADDDLGPAGE(dlg, kNotebook, "Controls", "Every control (page 1 of 2)"), kControlsPage, controls_proc);
    const ULONG minor = LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, nullptr, MPFROM2SHORT(0x0181, BKA_LAST)));
    WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(minor), MPFROMP("More controls (page 2 of 2)"));
    attach(minor, kMorePage, controls_proc);
    // About is inserted after the minor page, so the turning order, and page_window indices 0, 1
    // and 2, is Controls, More, About.
    attach(TVX_ADDDLGPAGE(dlg, kNotebook, "About", "About Tavix Test"), kAboutPage, about_proc);
    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(21, 21), MPFROMLONG(BKA_PAGEBUTTON));
    // The 80-wide major tabs set here are what the click at 218 counts on to land on the second
    // tab.
    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 20), MPFROMLONG(BKA_MAJORTAB));
    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(0, 0), MPFROMLONG(BKA_MINORTAB));
  }
  // The pages are destroyed before default processing. That processing then ends the dialog, and
  // WinDlgBox returns DID_CANCEL as checked at 230.
  if (msg == WM_CLOSE) {
    closed_from_frame = true;
    for (HWND p : pages) WinDestroyWindow(p);
    pages.clear();
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

class Dialog2100 : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // Page templates go under NULLHANDLE, where attach loads them. Dialog 2100 itself comes from
    // the library module returned by TVX_INIT.
    tvx::win::register_dialogs(NULLHANDLE, {&kControls, &kMore, &kAbout});
    tvx::win::register_icons(NULLHANDLE, &kIconArt, 1);
    // These globals outlive each test, so they are reset before the program thread starts.
    page_reports.clear();
    closed_from_frame = false;
  }
  // The window of the index-th page, and a control on it.
  static HWND page_window(HWND dlg, int index) {
    // Walks from BKA_FIRST with BKA_NEXT index times, then returns the window bound to that page;
    // index 1 is the tabless minor page.
    const HWND book = WinWindowFromID(dlg, kNotebook);
    ULONG at = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, 0)));
    for (int i = 0; i < index; ++i) at = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPFROMLONG(at), MPFROM2SHORT(BKA_NEXT, 0)));
    return HWNDFROMMP(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(at), nullptr));
  }
  static HWND in_page(HWND dlg, int index, ULONG id) { return WinWindowFromID(page_window(dlg, index), id); }
  static USHORT focus_id() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
  static std::string status(HWND dlg) {
    const HWND book = WinWindowFromID(dlg, kNotebook);
    // Reads the status text of whichever page is on top into a 64-byte buffer.
    const ULONG top = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0)));
    char text[64];
    BOOKTEXT bt{text, sizeof text};
    WinSendMsg(book, BKM_QUERYSTATUSLINETEXT, MPFROMLONG(top), &bt);
    return text;
  }
};

TEST_F(Dialog2100, NotebookWithEveryControlWorksWithMouseAndKeyboard) {
  // Atomic because the program thread writes it while this thread may read it; it is read only
  // after join.
  std::atomic<ULONG> result{0};
  // WinDlgBox is modal and blocks the program thread until the dialog ends, so this thread drives
  // the dialog with input. TVX_INIT's return is the module that holds dialog 2100.
  ProgramThread program([&](HAB) {
    const HMODULE library = TVX_INIT();
    // Any non-null pointer works here; it only has to arrive as mp2 of WM_INITDLG so that
    // frame_proc builds the pages.
    int marker = 1;
    result = WinDlgBox(HWND_DESKTOP, NULLHANDLE, frame_proc, library, 2100, &marker);
    TVX_OVER();
  });
  const HWND dlg = WinQueryActiveWindow(HWND_DESKTOP);
  ASSERT_NE(dlg, NULLHANDLE);
  EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_ID), 2100);
  EXPECT_EQ(status(dlg), "Every control (page 1 of 2)");
  EXPECT_EQ(focus_id(), kNotebook);
  const std::string picture = screenshot_path("dialog2100");
  ASSERT_TRUE(tvx::headless::write_screenshot(picture.c_str()));

  // The mouse: a radio button, the check box, typing into the field, the spin arrows, a colour.
  click_on(in_page(dlg, 0, kPopUp));
  EXPECT_EQ(LONG(LONGFROMMR(WinSendMsg(in_page(dlg, 0, kNo), BM_QUERYCHECKINDEX, nullptr, nullptr))), 2);
  click_on(in_page(dlg, 0, kMono));
  click_on(in_page(dlg, 0, kPrefix));
  type_text("CPU load: ");
  const HWND spin = in_page(dlg, 0, kSpin);
  RECTL sr;
  WinQueryWindowRect(spin, &sr);
  // Both clicks hit the same point, 4 in from the right and 3 below the top of the spin button in
  // its own coordinates.
  click_at(on_screen(spin, sr.xRight - 4, sr.yTop - 3));
  click_at(on_screen(spin, sr.xRight - 4, sr.yTop - 3));
  const HWND colours = in_page(dlg, 0, kColours);
  click_on(colours);
  press(VK_DOWN);
  press(VK_ENTER);
  char text[32];
  WinQueryWindowText(colours, sizeof text, text);
  EXPECT_STREQ(text, "pink");

  // The keyboard: Tab walks the page's controls in order and comes back to the notebook.
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, kNotebook));
  std::vector<USHORT> walked;
  for (int i = 0; i < 8; ++i) {
    press(VK_TAB);
    walked.push_back(focus_id());
  }
  EXPECT_EQ(walked, (std::vector<USHORT>{kPopUp, kMono, kPrefix, kSpin, kList, kColours, kDrive, kNotebook}));
  // Tab re-enters at the checked kPopUp. Up then moves to kAlways, and the auto radio style checks
  // it.
  press(VK_TAB);
  press(VK_UP);  // within the radio group
  EXPECT_EQ(WinQueryButtonCheckstate(page_window(dlg, 0), kAlways), 1);
  // The mouse turned the box on at 173, so the mnemonic toggles it back to 0.
  type_text("m", KC_ALT);  // "~Monochrome" clicked again: off
  EXPECT_EQ(WinQueryButtonCheckstate(page_window(dlg, 0), kMono), 0);
  type_text("p", KC_ALT);  // the label leads to the prefix field
  EXPECT_EQ(focus_id(), kPrefix);
  // Tab to the spin button, Up raises its value, Tab to the list, and End selects its last item,
  // index 5.
  press(VK_TAB);
  press(VK_UP);
  press(VK_TAB);
  press(VK_END);
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(in_page(dlg, 0, kList), LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr))), 5);

  // Pages: Alt+PageDown turns to the minor page (it has no tab of its own); clicking the
  // "About" tab, right of the first tab, turns to it.
  press(VK_PAGEDOWN, KC_ALT);
  EXPECT_EQ(status(dlg), "More controls (page 2 of 2)");
  // Recorded as WM_COMMAND with CMDSRC_PUSHBUTTON, which is checked at 244.
  click_on(in_page(dlg, 1, kBrowse));
  const HWND book = WinWindowFromID(dlg, kNotebook);
  RECTL br;
  WinQueryWindowRect(book, &br);
  // Adds one 80-wide major tab plus half of the next (40) to the first tab's offset. This lands in
  // the About tab, the second tab, because the minor page has none.
  click_at(on_screen(book, 10 + 4 + 80 + 40, br.yTop - 8));
  EXPECT_EQ(status(dlg), "About Tavix Test");
  char line[64];
  WinQueryWindowText(in_page(dlg, 2, kAboutLine1), sizeof line, line);
  EXPECT_STREQ(line, TVX_STRINGS(1));
  // A non-null handle shows that "#1" found the icon registered from kIconArt.
  EXPECT_NE(WinSendMsg(in_page(dlg, 2, kIcon), SM_QUERYHANDLE, nullptr, nullptr), nullptr);

  // Closed from its frame: the program's WM_CLOSE runs, then the dialog ends.
  SWP swp;
  WinQueryWindowPos(dlg, &swp);
  // Clicks 12 units in from the frame's top right corner.
  click_at(on_screen(dlg, swp.cx - 12, swp.cy - 12));
  // Returns once WinDlgBox has returned and TVX_OVER has run, so page_reports and
  // closed_from_frame are final.
  program.join();
  EXPECT_EQ(result, DID_CANCEL);
  EXPECT_TRUE(closed_from_frame);

  // Relies on Report comparing equal field by field: message, id and code.
  auto saw = [](ULONG msg, USHORT id, USHORT code) {
    return std::find(page_reports.begin(), page_reports.end(), Report{msg, id, code}) != page_reports.end();
  };
  EXPECT_TRUE(saw(WM_CONTROL, kPopUp, BN_CLICKED));
  EXPECT_TRUE(saw(WM_CONTROL, kAlways, BN_CLICKED));
  EXPECT_TRUE(saw(WM_CONTROL, kMono, BN_CLICKED));
  EXPECT_TRUE(saw(WM_CONTROL, kPrefix, EN_CHANGE));
  EXPECT_TRUE(saw(WM_CONTROL, kPrefix, EN_OVERFLOW));  // "CPU load: " is longer than 8
  EXPECT_TRUE(saw(WM_CONTROL, kSpin, SPBN_CHANGE));
  EXPECT_TRUE(saw(WM_CONTROL, kList, LN_SELECT));
  EXPECT_TRUE(saw(WM_CONTROL, kColours, CBN_LBSELECT));
  EXPECT_TRUE(saw(WM_COMMAND, kBrowse, CMDSRC_PUSHBUTTON));
}

}  // namespace
