// Pictures of one dialog of each kind, written as PNG files into the build folder for a
// person to look at: a dialog with every control, an open pop-up menu with a submenu, a
// notebook, a message box, the font dialog and the file dialog. Each picture is checked
// for the parts that make the look (face, bevels, title bar, text) and then pixel for pixel
// against its reference in platform/win/tests/references/ (see
// platform/testing/reference_image.h for writing new ones).
#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/gpi/internal.h"
#include "platform/testing/reference_image.h"
#include "platform/win/tests/ctl_fixture.h"

namespace {

namespace gpi = tvx::gpi;

// Resource ids under which SetUp registers the three dialog templates and the menu template; the
// tests load them back by these ids from the NULLHANDLE module.
constexpr ULONG kShowcase = 9400;
constexpr ULONG kBook = 9401;
constexpr ULONG kPage = 9402;
constexpr ULONG kMenu = 9403;

// Each item gives class, id, text, then x, y, width and height in dialog units, with y counted
// upward from the dialog's bottom: the group box spans y 62 to 114, and its three radio buttons
// sit inside it at 92, 80 and 68. OK is the default button and Cancel is disabled, so both looks
// appear in one picture.
const tvx::win::DlgItem kShowcaseItems[] = {
    {WC_STATIC, 10, "Display on top", 4, 62, 84, 52, SS_GROUPBOX | WS_VISIBLE},
    {WC_BUTTON, 11, "~No", 10, 92, 70, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {WC_BUTTON, 12, "~Always", 10, 80, 70, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, 13, "Pop-~up", 10, 68, 70, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, 14, "~Lock position", 96, 102, 90, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {WC_STATIC, 15, "~Prefix:", 96, 86, 30, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | WS_VISIBLE | WS_GROUP},
    {WC_ENTRYFIELD, 16, "CPU: ", 130, 86, 60, 8, ES_MARGIN | WS_VISIBLE | WS_TABSTOP},
    {WC_SPINBUTTON, 17, "", 96, 66, 44, 12, SPBS_NUMERICONLY | SPBS_MASTER | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_STATIC, 18, "seconds", 144, 66, 40, 12, SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE},
    {WC_LISTBOX, 19, "", 4, 20, 84, 38, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_COMBOBOX, 20, "", 96, 30, 94, 28, CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_COMBOBOX, 21, "", 96, 6, 94, 36, CBS_DROPDOWN | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_MLE, 22, "", 196, 20, 70, 92, MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP | MLS_READONLY | WS_VISIBLE | WS_TABSTOP},
    {WC_BUTTON, DID_OK, "~OK", 4, 2, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, DID_CANCEL, "Cancel", 48, 2, 40, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_DISABLED},
};
// Placed at 40, 420 with a size of 272 by 118 dialog units, measured in the 8.Helv font; the frame
// flags give it a title bar, system menu, dialog border and close button.
const tvx::win::DlgTemplate kShowcaseTemplate{kShowcase, "Cell Setup", 40, 420, 272, 118, WS_VISIBLE,
                                              FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON, "8.Helv",
                                              kShowcaseItems};

// One notebook that nearly fills its dialog; book_proc adds the pages at WM_INITDLG, so the
// template holds none.
const tvx::win::DlgItem kBookItems[] = {
    {WC_NOTEBOOK, 2101, "", 2, 2, 206, 145,
     WS_VISIBLE | WS_TABSTOP | BKS_MAJORTABTOP | BKS_BACKPAGESTR | BKS_SPIRALBIND | BKS_STATUSTEXTCENTER | BKS_TABTEXTCENTER},
};
const tvx::win::DlgTemplate kBookTemplate{kBook, "Tavix Clock - Properties", 20, 0, 210, 150, WS_VISIBLE,
                                          FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON, "8.Helv",
                                          kBookItems};
// The dialog loaded into each notebook page: a smaller set of the showcase controls, with a second
// group box around a spin button and a push button.
const tvx::win::DlgItem kPageItems[] = {
    {WC_STATIC, 104, "Display on top", 6, 44, 78, 52, SS_GROUPBOX | WS_VISIBLE},
    {WC_BUTTON, 120, "~No", 12, 74, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {WC_BUTTON, 121, "~Always", 12, 62, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, 122, "Pop-~up", 12, 50, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, 106, "Monoch~rome", 92, 84, 70, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {WC_STATIC, 110, "Time/Date", 6, 4, 160, 36, SS_GROUPBOX | WS_VISIBLE},
    {WC_SPINBUTTON, 101, "", 12, 14, 34, 12, SPBS_NUMERICONLY | SPBS_MASTER | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, 111, "Set ~time", 110, 12, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
};
// It has no title and no frame flags, because it is loaded as a child of the notebook rather than
// as a window of its own.
const tvx::win::DlgTemplate kPageTemplate{kPage, nullptr, 0, 0, 172, 100, 0, 0, "8.Helv", kPageItems};

// The first field is the level: level 1 entries form the submenu of the level 0 entry above them.
// Empty cell holds Hide cell and Remove cell; Play holds the two tracks and the static Audio
// tracks line. Copy cell is disabled, and Hide cell carries the check that marks the conditional
// cascade's default.
const tvx::win::MenuEntry kMenuEntries[] = {
    {0, 307, "Propertie~s"},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, 394, "Set~up cell"},
    {0, 396, "~Empty cell", MIS_TEXT, 0, MS_CONDITIONALCASCADE},
    {1, 398, "~Hide cell", MIS_TEXT, MIA_CHECKED},
    {1, 397, "~Remove cell"},
    {0, 395, "C~opy cell", MIS_TEXT, MIA_DISABLED},
    {0, 330, "~Play"},
    {1, 600, "Track ~1"},
    {1, 601, "Track ~2"},
    {1, 0, "Audio tracks", MIS_STATIC},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, 302, "~Close monitor"},
};
const tvx::win::MenuTemplate kMenuTemplate{kMenu, kMenuEntries};

// The part of the screen a window covers, with a margin of desktop around it.
gpi::Surface picture_of(HWND top, int margin = 8) {
  const gpi::Surface screen = tvx::headless::compose_screen();
  SWP swp;
  WinQueryWindowPos(top, &swp);
  // With the margin of 8, a window 200 by 100 gives a 216 by 116 picture, and its pixel 0, 0 comes
  // from screen point swp.x - 8, swp.y - 8.
  gpi::Surface out(swp.cx + 2 * margin, swp.cy + 2 * margin);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.set(x, y, screen.get(swp.x - margin + x, swp.y - margin + y) | 0xFF000000u);  // off the screen: black
  }
  return out;
}

// Saves the picture and checks that it shows the suite's look.
void save_and_check(const gpi::Surface& picture, const std::string& name) {
  // The PNG is read back and compared pixel for pixel, so the write and read must be lossless; a
  // failed write or read ends the check at once.
  ASSERT_TRUE(gpi::write_png(picture, screenshot_path(name).c_str()));
  gpi::Surface back;
  ASSERT_TRUE(gpi::read_png(screenshot_path(name).c_str(), back));
  EXPECT_EQ(back.pixels(), picture.pixels());
  // These are the distinct colours of the picture; each of the four palette colours below must
  // appear at least once.
  std::set<gpi::Pixel> colours(picture.pixels().begin(), picture.pixels().end());
  for (LONG c : {CLR_PALEGRAY, CLR_WHITE, CLR_DARKGRAY, CLR_BLACK}) {
    EXPECT_TRUE(colours.count(gpi::color_value(c))) << name << " lacks colour " << c;
  }
  EXPECT_GT(colours.size(), 12u) << name << " has hardly anything drawn in it";  // text brings shades
  const std::string reference = "platform/win/tests/references/" + name + ".png";
  // An empty string means the picture matched its reference file; any other string describes the
  // mismatch and is printed by the failing check.
  EXPECT_EQ(tvx::testing::reference_mismatch(picture, reference), "");
  // The reference itself shows a dialog: a blank picture of its size would not pass for it.
  gpi::Surface expected;
  ASSERT_TRUE(tvx::testing::read_reference(reference, expected));
  gpi::Surface blank(picture.width(), picture.height(), gpi::color_value(CLR_PALEGRAY));
  // picture_difference also answers with an empty string for equal pictures, so the reference must
  // give a non-empty one here.
  EXPECT_NE(tvx::testing::picture_difference(expected, blank), "") << name;
}

// Each test runs WinTest's set-up and then registers this file's templates, so WinLoadDlg and
// WinLoadMenu find them by id with a NULLHANDLE module.
class Look : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    tvx::win::register_dialogs(NULLHANDLE, {&kShowcaseTemplate, &kBookTemplate, &kPageTemplate});
    tvx::win::register_menus(NULLHANDLE, {&kMenuTemplate});
  }
};

TEST_F(Look, DialogWithEveryControl) {
  // The dialog is loaded without a dialog procedure, so its controls are filled from here after
  // loading rather than at WM_INITDLG.
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, kShowcase, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  // Sends to a control of the dialog by its id in kShowcaseItems.
  auto send = [&](ULONG id, ULONG msg, MPARAM a, MPARAM b) { return WinSendDlgItemMsg(dlg, id, msg, a, b); };
  // List box 19 gets five entries, each added at the end, and the second one (index 1) is
  // selected.
  for (const char* t : {"cpuload", "physmem", "freespace", "files", "power"}) send(19, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(t));
  send(19, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
  // The drop-down list 20 holds one entry, selected so that its field shows text; the drop-down
  // combo 21 gets its text set directly.
  send(20, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP("darkgreen"));
  send(20, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
  WinSetDlgItemText(dlg, 21, "D:");
  // Checks the Always radio button and the Lock position check box.
  WinCheckButton(dlg, 12, 1);
  WinCheckButton(dlg, 14, 1);
  // Limits go in as upper 9999 and then lower 1, and the value 2 lies within them.
  send(17, SPBM_SETLIMITS, MPFROMLONG(9999), MPFROMLONG(1));
  send(17, SPBM_SETCURRENTVALUE, MPFROMLONG(2), nullptr);
  WinSetDlgItemText(dlg, 22, "14:05:09 CPU: 07%\n14:05:11 CPU: 12%\n14:05:13 CPU: 09%\n14:05:15 CPU: 31%");
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 16));
  tvx::testing::settle();
  save_and_check(picture_of(dlg), "look_dialog");
  WinDestroyWindow(dlg);
}

TEST_F(Look, PopupMenuWithSubmenu) {
  // A small visible static window is the owner the menu reports to; it is destroyed at the end.
  const HWND owner = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", WS_VISIBLE, 100, 100, 10, 10, NULLHANDLE, HWND_TOP,
                                     1, nullptr, nullptr);
  const HWND menu = WinLoadMenu(owner, NULLHANDLE, kMenu);
  // Shown at 200, 300 on the desktop; the constrain flags keep it on the screen, and the keyboard
  // flag lets the key presses below work it.
  ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner, menu, 200, 300, 0,
                           PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD));
  tvx::testing::settle();
  for (USHORT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) press(vk);  // onto "Play", opened
  MENUITEM mi{};
  // TRUE searches the submenus as well; the record's hwndSubMenu is the window of Play's submenu.
  WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(330, TRUE), &mi);
  ASSERT_TRUE(WinIsWindowVisible(mi.hwndSubMenu));
  // Both menus in one picture.
  SWP a, b;
  WinQueryWindowPos(menu, &a);
  WinQueryWindowPos(mi.hwndSubMenu, &b);
  const gpi::Surface screen = tvx::headless::compose_screen();
  // The picture spans both menus with 8 pixels around them. For a at x 200 with width 100 and b at
  // x 295 with width 80, x0 is 192 and the width is 375 + 8 - 192 = 191.
  const LONG x0 = std::min(a.x, b.x) - 8, y0 = std::min(a.y, b.y) - 8;
  gpi::Surface picture(std::max(a.x + a.cx, b.x + b.cx) + 8 - x0, std::max(a.y + a.cy, b.y + b.cy) + 8 - y0);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.set(x, y, screen.get(x0 + x, y0 + y) | 0xFF000000u);
  }
  save_and_check(picture, "look_menu");
  press(VK_ESC);
  press(VK_ESC);
  WinDestroyWindow(owner);
}

// Builds the notebook once, at WM_INITDLG, and passes every message, that one included, on to
// WinDefDlgProc.
MRESULT book_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    const HWND book = WinWindowFromID(dlg, 2101);
    WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(ULONG(-34)), MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
    const char* const tabs[] = {"General", "About"};
    for (const char* tab : tabs) {
      // Each page goes in at the end, so General comes before About; the returned id names the
      // page in the messages that follow.
      const ULONG page = LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, nullptr,
                                               MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, BKA_LAST)));
      WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(page), MPFROMP(tab));
      WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(page), MPFROMP("General settings"));
      // Each page gets its own copy of kPageTemplate, with the notebook as both parent and owner.
      WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(page),
                 MPFROMHWND(WinLoadDlg(book, book, nullptr, NULLHANDLE, kPage, nullptr)));
    }
    // Sets the page buttons to 21 by 21 and the major tabs to 80 by 20, once the pages exist.
    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(21, 21), MPFROMLONG(BKA_PAGEBUTTON));
    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 20), MPFROMLONG(BKA_MAJORTAB));
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

TEST_F(Look, NotebookDialog) {
  // book_proc builds the pages during loading, so the notebook is complete when WinLoadDlg
  // returns.
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, book_proc, NULLHANDLE, kBook, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  tvx::testing::settle();
  save_and_check(picture_of(dlg), "look_notebook");
  WinDestroyWindow(dlg);
}

TEST_F(Look, MessageBox) {
  // WinMessageBox does not return until the box is dismissed, so it runs on a thread of its own.
  // This thread pictures the active window, presses Escape to end the box, and then joins.
  ProgramThread program([](HAB) {
    WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Cannot create the named pipe \\PIPE\\TVX.\nThe cell stays empty.",
                  "Tavix Pipe Monitor startup error :(", 8999, MB_CANCEL | MB_ICONHAND | MB_MOVEABLE);
  });
  save_and_check(picture_of(WinQueryActiveWindow(HWND_DESKTOP)), "look_msgbox");
  press(VK_ESC);
  program.join();
}

TEST_F(Look, FontDialog) {
  // The dialog writes the chosen family into this buffer, whose size it learns from
  // usFamilyBufLen.
  char family[32] = "";
  FONTDLG fd{};
  fd.cbSize = sizeof fd;
  fd.pszFamilyname = family;
  fd.usFamilyBufLen = sizeof family;
  // As the programs ask for it; the scalable families come from fontconfig, whose set-up
  // keeps memory the leak checker of the sanitizer builds would report.
  fd.fl = FNTS_CENTER | FNTS_INITFROMFATTRS | FNTS_BITMAPONLY;
  fd.clrFore = CLR_WHITE;
  fd.clrBack = CLR_DARKGRAY;
  // With FNTS_INITFROMFATTRS the dialog starts from these attributes: the Helv face with a maximum
  // baseline extent of 16.
  std::snprintf(fd.fAttrs.szFacename, sizeof fd.fAttrs.szFacename, "Helv");
  fd.fAttrs.lMaxBaselineExt = 16;
  // fd is captured by reference and stays alive until join returns.
  ProgramThread program([&](HAB) { WinFontDlg(HWND_DESKTOP, NULLHANDLE, &fd); });
  save_and_check(picture_of(WinQueryActiveWindow(HWND_DESKTOP)), "look_fontdlg");
  press(VK_ESC);
  program.join();
}

TEST_F(Look, FileDialog) {
  FILEDLG fd{};
  fd.cbSize = sizeof fd;
  fd.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  fd.pszTitle = "Select file to monitor";
  // The pinned font's folder: the pictures depend on that package already, and its list of
  // files stays put where the source tree's would not.
  std::snprintf(fd.szFullFile, sizeof fd.szFullFile, "%s/", kPinnedFontFolder);
  ProgramThread program([&](HAB) { WinFileDlg(HWND_DESKTOP, NULLHANDLE, &fd); });
  save_and_check(picture_of(WinQueryActiveWindow(HWND_DESKTOP)), "look_filedlg");
  press(VK_ESC);
  program.join();
}

}  // namespace
