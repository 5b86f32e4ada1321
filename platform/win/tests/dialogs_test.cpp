// Dialogs: the modal loop on a program's own thread (its owner keeps running, a quit ends
// both), the keyboard a person uses in a dialog, the frame's close button and title bar,
// message boxes and the standard font and file dialogs.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "platform/win/tests/ctl_fixture.h"

namespace {

// Ids of the two templates that the Dialogs fixture registers in the program's module.
constexpr ULONG kAsk = 9200;
constexpr ULONG kNav = 9201;
// Control ids for the two templates: kYes 21 and kNo 22, then kLabel 30 up to kCheck 35.
enum : ULONG { kYes = 21, kNo = 22, kLabel = 30, kEntry, kRed, kGreen, kBlue, kCheck };

// Yes is the default button, so Enter answers Yes; the text has id 20, which no test uses.
const tvx::win::DlgItem kAskItems[] = {
    {WC_STATIC, 20, "Keep the changes?", 6, 30, 120, 10, SS_TEXT | DT_LEFT | WS_VISIBLE},
    {WC_BUTTON, kYes, "~Yes", 6, 6, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, kNo, "~No", 50, 6, 40, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};
// This frame has a close button, which the close-button test clicks.
const tvx::win::DlgTemplate kAskTemplate{kAsk, "Question", 10, 10, 130, 46, WS_VISIBLE,
                                         FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON, "8.Helv", kAskItems};

// The entry field is the first item with WS_TABSTOP, so it takes the focus when the dialog opens.
// Red, Green and Blue form one group that ends at kCheck, and OK and Cancel form the last group.
const tvx::win::DlgItem kNavItems[] = {
    {WC_STATIC, kLabel, "~Label:", 6, 96, 30, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | WS_VISIBLE},
    {WC_ENTRYFIELD, kEntry, "", 40, 96, 80, 8, ES_MARGIN | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, kRed, "~Red", 6, 76, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, kGreen, "~Green", 6, 64, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, kBlue, "~Blue", 6, 52, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, kCheck, "~Check", 6, 36, 60, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, DID_OK, "~OK", 6, 6, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, DID_CANCEL, "Cancel", 50, 6, 40, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};
// Only the title bar and border: there is no close button or system menu.
const tvx::win::DlgTemplate kNavTemplate{kNav, "Keys", 10, 10, 130, 110, WS_VISIBLE,
                                         FCF_TITLEBAR | FCF_DLGBORDER, "8.Helv", kNavItems};

// The dialog is made on the program's thread but read on the test thread, hence atomic.
std::atomic<HWND> published{0};
MRESULT publishing_dialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Set at WM_INITDLG, so once ProgramThread's constructor has settled, the tests can use the
  // dialog's handle.
  if (msg == WM_INITDLG) published = hwnd;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Incremented on the program's thread and read on the test thread.
std::atomic<int> ticks{0};
MRESULT ticking_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TIMER) ++ticks;
  // A close is answered here and goes no further.
  if (msg == WM_CLOSE) return nullptr;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The owner a program shows its dialogs over: a frame whose client counts its timer.
HWND make_owner(HAB hab) {
  // Registered with the program thread's HAB, since make_owner runs in the program's body.
  WinRegisterClass(hab, "TestTickingClient", ticking_client, 0, 0);
  ULONG flags = FCF_TASKLIST;
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestTickingClient", "Owner", 0, NULLHANDLE, 1, &client);
  // Moves, sizes and shows the owner at 300, 300, 120 by 40 pixels on the screen.
  WinSetWindowPos(frame, HWND_TOP, 300, 300, 120, 40, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  // Timer 1 fires every 1000 ms, so the 3000 ms that the modal test lets pass should count 3
  // ticks.
  WinStartTimer(hab, client, 1, 1000);
  return frame;
}

HWND active() { return WinQueryActiveWindow(HWND_DESKTOP); }

// Registers both templates and resets everything the procedures above share, so no test sees what
// another left behind.
class Dialogs : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    tvx::win::register_dialogs(NULLHANDLE, {&kAskTemplate, &kNavTemplate});
    reports().clear();
    published = 0;
    ticks = 0;
  }
};

TEST_F(Dialogs, ModalDialogReturnsTheButtonPressedWhileItsOwnerKeepsRunning) {
  std::atomic<ULONG> result{0};
  std::atomic<HWND> owner{0};
  ProgramThread program([&](HAB hab) {
    owner = make_owner(hab);
    // WinDlgBox blocks the program's thread in the modal loop until a button ends the dialog, and
    // returns that button's id.
    result = WinDlgBox(HWND_DESKTOP, owner, publishing_dialog, NULLHANDLE, kAsk, nullptr);
    WinDestroyWindow(owner);
  });
  ASSERT_NE(published.load(), NULLHANDLE);
  tvx::testing::pass_ms(3000);
  // Three ticks show that the modal loop still dispatches the owner's timer messages.
  EXPECT_EQ(ticks, 3);
  // The owner stays disabled while the dialog is up.
  EXPECT_FALSE(WinIsWindowEnabled(owner));
  // The owner takes no clicks meanwhile; the dialog does.
  click_on(WinWindowFromID(published, kNo));
  program.join();
  EXPECT_EQ(result, kNo);
}

TEST_F(Dialogs, OwnerIsEnabledAgainAfterTheDialog) {
  std::atomic<bool> enabled_after{false};
  ProgramThread program([&](HAB hab) {
    const HWND owner = make_owner(hab);
    WinDlgBox(HWND_DESKTOP, owner, publishing_dialog, NULLHANDLE, kAsk, nullptr);
    enabled_after = WinIsWindowEnabled(owner);
    WinDestroyWindow(owner);
  });
  // Enter presses the default button, Yes, which ends the dialog.
  press(VK_ENTER);  // the default button
  program.join();
  EXPECT_TRUE(enabled_after);
}

TEST_F(Dialogs, QuitDuringAModalDialogEndsTheDialogAndTheProgramLoop) {
  std::atomic<ULONG> result{0};
  std::atomic<bool> loop_ended{false};
  ProgramThread program([&](HAB hab) {
    const HWND owner = make_owner(hab);
    result = WinDlgBox(HWND_DESKTOP, owner, publishing_dialog, NULLHANDLE, kAsk, nullptr);
    QMSG q;
    while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
    loop_ended = true;
    WinDestroyWindow(owner);
  });
  // Posted to the program's queue while WinDlgBox is running; the dialog ends with DID_CANCEL.
  WinPostQueueMsg(program.queue(), WM_QUIT, nullptr, nullptr);
  program.join();
  EXPECT_EQ(result, DID_CANCEL);
  EXPECT_TRUE(loop_ended);
}

TEST_F(Dialogs, CloseButtonEndsWithCancelAndTheTitleBarMovesTheDialog) {
  std::atomic<ULONG> result{0};
  ProgramThread program([&](HAB) { result = WinDlgBox(HWND_DESKTOP, NULLHANDLE, publishing_dialog, NULLHANDLE, kAsk, nullptr); });
  const HWND dlg = published;
  SWP before;
  WinQueryWindowPos(dlg, &before);
  // The point 8 pixels below the dialog's top edge, halfway across, lies on the title bar.
  const POINTL title = on_screen(dlg, before.cx / 2, before.cy - 8);
  tvx::headless::move_pointer(title.x, title.y);
  tvx::headless::press(1);
  tvx::testing::settle();
  // A drag of 40 pixels right and 25 down must move the dialog by exactly that amount.
  tvx::headless::move_pointer(title.x + 40, title.y - 25);
  tvx::headless::release(1);
  tvx::testing::settle();
  SWP after;
  WinQueryWindowPos(dlg, &after);
  EXPECT_EQ(after.x - before.x, 40);
  EXPECT_EQ(after.y - before.y, -25);
  // The point 12 pixels in from the top-right corner, where the close button is; it ends the
  // dialog with DID_CANCEL.
  click_at(on_screen(dlg, after.cx - 12, after.cy - 12));
  program.join();
  EXPECT_EQ(result, DID_CANCEL);
}

TEST_F(Dialogs, KeyboardWalksTheControls) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, recording_dialog, NULLHANDLE, kNav, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  // The id of whatever window holds the focus.
  auto focus = [] { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); };
  EXPECT_EQ(focus(), kEntry);
  press(VK_TAB);
  EXPECT_EQ(focus(), kRed);
  // An arrow key moves within the radio group and checks the button it lands on.
  press(VK_DOWN);  // moves within the group and chooses
  EXPECT_EQ(focus(), kGreen);
  EXPECT_EQ(WinQueryButtonCheckstate(dlg, kGreen), 1);
  press(VK_TAB);
  EXPECT_EQ(focus(), kCheck);
  press(VK_SPACE);
  EXPECT_EQ(WinQueryButtonCheckstate(dlg, kCheck), 1);
  // Back-tab into the group lands on its checked button, Green, not on its last one.
  press(VK_BACKTAB);  // back into the group: onto its checked button
  EXPECT_EQ(focus(), kGreen);
  press(VK_TAB, KC_SHIFT);
  EXPECT_EQ(focus(), kEntry);
  // From the first tab stop, back-tab goes round to the last one, Cancel.
  press(VK_BACKTAB);  // wraps round
  EXPECT_EQ(focus(), DID_CANCEL);
  // Mnemonics: a label leads to the control after it; plain letters work off a text field.
  type_text("l", KC_ALT);
  EXPECT_EQ(focus(), kEntry);
  // In the entry field, the plain "x" is text and not a mnemonic.
  type_text("x");
  press(VK_TAB);
  // Tab takes the focus to the radio group, where the plain "b" acts as Blue's mnemonic.
  type_text("b");  // a plain letter where no text field takes it: "~Blue"
  EXPECT_EQ(WinQueryButtonCheckstate(dlg, kBlue), 1);
  EXPECT_EQ(WinQueryButtonCheckstate(dlg, kGreen), 0);
  char text[8];
  WinQueryDlgItemText(dlg, kEntry, sizeof text, text);
  EXPECT_STREQ(text, "x");
  // Enter presses the default button, which ends the dialog with its id.
  reports().clear();
  press(VK_ENTER);
  EXPECT_EQ(reports(), (std::vector<Report>{{WM_COMMAND, DID_OK, CMDSRC_PUSHBUTTON}}));
  // The dialog is only hidden, so it is destroyed here.
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  WinDestroyWindow(dlg);
}

TEST_F(Dialogs, EscapeIsTheCancelButton) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, recording_dialog, NULLHANDLE, kNav, nullptr);
  tvx::testing::settle();
  reports().clear();
  press(VK_ESC);
  EXPECT_EQ(reports(), (std::vector<Report>{{WM_COMMAND, DID_CANCEL, CMDSRC_PUSHBUTTON}}));
  WinDestroyWindow(dlg);
}

TEST_F(Dialogs, DialogUnitsFollowTheDialogFont) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, recording_dialog, NULLHANDLE, kAsk, nullptr);
  SWP yes;
  WinQueryWindowPos(WinWindowFromID(dlg, kYes), &yes);
  // 8.Helv: 6 pixels average width, 13 pixels high -> 40 x 14 units are 60 x 23 pixels.
  EXPECT_EQ(yes.cx, 60);
  EXPECT_EQ(yes.cy, 23);
  RECTL r;
  WinQueryWindowRect(dlg, &r);
  // 130 x 6 / 4 = 195, plus 3 pixels on each side.
  EXPECT_EQ(r.xRight, 195 + 6);       // 130 units inside, border on both sides
  // 46 x 13 / 8 = 74.75, which gives 75, plus 6 for the borders and 18 for the title bar.
  EXPECT_EQ(r.yTop, 75 + 6 + 18);     // 46 units inside, borders and title bar
  WinDestroyWindow(dlg);
}

TEST_F(Dialogs, MissingTemplateFailsWithErrorInformation) {
  // Id 424242 is not registered: WinLoadDlg returns NULLHANDLE and WinDlgBox returns DID_ERROR.
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, 424242, nullptr), NULLHANDLE);
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, 424242, nullptr), DID_ERROR);
  ERRINFO* info = WinGetErrorInfo(hab_);
  ASSERT_NE(info, nullptr);
  // The error text must name the id that was not found.
  EXPECT_NE(std::string(WinErrorInfoText(info)).find("424242"), std::string::npos);
  WinFreeErrorInfo(info);
}

// ---- Message boxes ---------------------------------------------------------------------------

struct BoxCase {
  ULONG style;
  // A zero key with a zero letter means the case posts WM_QUIT instead of answering.
  USHORT key;  // pressed by the person (0: a quit instead)
  // A letter typed after the key; 0 types none.
  char letter;
  ULONG expected;
};

TEST_F(Dialogs, MessageBoxAnswersWithTheButtonChosen) {
  // Escape answers OK in an OK box and Cancel in an OK/Cancel box. Enter presses the only button,
  // Cancel. In a Yes/No box Escape does nothing and "y" answers.
  const BoxCase cases[] = {
      {MB_YESNO | MB_ICONQUESTION, 0, 'n', MBID_NO},
      {MB_OK | MB_ICONASTERISK, VK_ESC, 0, MBID_OK},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, VK_ESC, 0, MBID_CANCEL},
      {MB_CANCEL | MB_ICONHAND | MB_MOVEABLE, VK_ENTER, 0, MBID_CANCEL},
      {MB_YESNO, VK_ESC, 'y', MBID_YES},  // Escape cannot answer Yes or No
      {MB_YESNO, 0, 0, MBID_ERROR},       // nobody answers, the program quits
  };
  for (const BoxCase& c : cases) {
    std::atomic<ULONG> answer{0};
    ProgramThread program([&](HAB) { answer = WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Something to say.", "Box", 1, c.style); });
    // The box must already be active, so the keys go to it.
    EXPECT_NE(active(), NULLHANDLE);
    if (c.key) press(c.key);
    if (c.letter) type_text(std::string(1, c.letter));
    if (!c.key && !c.letter) WinPostQueueMsg(program.queue(), WM_QUIT, nullptr, nullptr);
    program.join();
    // On failure the message shows the style of the case that failed, in hexadecimal.
    EXPECT_EQ(answer, c.expected) << "style " << std::hex << c.style;
  }
}

TEST_F(Dialogs, MessageBoxWithoutQueueIsReportedOnly) {
  std::atomic<ULONG> answer{0};
  // This thread has no message queue, so the box returns MBID_ERROR at once instead of waiting,
  // and the join cannot hang.
  std::thread bare([&] { answer = WinMessageBox(HWND_DESKTOP, NULLHANDLE, "no queue", "Box", 1, MB_OK); });
  bare.join();
  EXPECT_EQ(answer, MBID_ERROR);
}

// ---- Font dialog -----------------------------------------------------------------------------

FONTDLG helv_dialog(char* family, USHORT size) {
  // Zeroed first, so every field not set below starts at zero.
  FONTDLG fd{};
  fd.cbSize = sizeof fd;
  fd.pszFamilyname = family;
  // The size of the caller's family-name buffer, into which the dialog copies the chosen family.
  fd.usFamilyBufLen = size;
  // The dialog starts from the font described in fAttrs and offers bitmap fonts only.
  fd.fl = FNTS_CENTER | FNTS_INITFROMFATTRS | FNTS_BITMAPONLY;
  fd.clrFore = CLR_WHITE;
  fd.clrBack = CLR_DARKGRAY;
  fd.fAttrs.usRecordLength = sizeof(FATTRS);
  std::snprintf(fd.fAttrs.szFacename, sizeof fd.fAttrs.szFacename, "Helv");
  // The starting font is Helv, 13 pixels high and 5 pixels wide on average.
  fd.fAttrs.lMaxBaselineExt = 13;
  fd.fAttrs.lAveCharWidth = 5;
  return fd;
}

TEST_F(Dialogs, FontDialogHandsBackTheChosenFont) {
  char family[32] = "";
  FONTDLG fd = helv_dialog(family, sizeof family);
  ProgramThread program([&](HAB) { WinFontDlg(HWND_DESKTOP, NULLHANDLE, &fd); });
  // Focus starts on the faces: the last one, then Bold, then the third size (12 points).
  press(VK_END);
  press(VK_TAB);
  press(VK_DOWN);
  press(VK_TAB);
  press(VK_HOME);
  press(VK_DOWN);
  press(VK_DOWN);
  press(VK_ENTER);
  program.join();
  // The chosen font's name appears both in fAttrs and in the family buffer.
  EXPECT_EQ(fd.lReturn, LONG(DID_OK));
  EXPECT_STREQ(fd.fAttrs.szFacename, "Tms Rmn");
  EXPECT_STREQ(family, "Tms Rmn");
  EXPECT_EQ(fd.fAttrs.fsSelection, FATTR_SEL_BOLD);
  EXPECT_EQ(fd.fAttrs.lMaxBaselineExt, 19);
  EXPECT_GT(fd.fAttrs.lAveCharWidth, 0);
  // The point size is fixed-point with 16 fraction bits, so 12 points is 12 << 16.
  EXPECT_EQ(fd.fxPointSize, 12 << 16);
}

TEST_F(Dialogs, CancelledFontDialogLeavesTheFontAlone) {
  char family[32] = "";
  FONTDLG fd = helv_dialog(family, sizeof family);
  const FATTRS before = fd.fAttrs;
  ProgramThread program([&](HAB) { WinFontDlg(HWND_DESKTOP, NULLHANDLE, &fd); });
  press(VK_END);
  press(VK_ESC);
  program.join();
  EXPECT_EQ(fd.lReturn, LONG(DID_CANCEL));
  // Every byte of fAttrs is compared, so any change at all fails the test.
  EXPECT_EQ(std::memcmp(&before, &fd.fAttrs, sizeof before), 0);
}

// ---- File dialog -----------------------------------------------------------------------------

TEST_F(Dialogs, FileDialogWalksFoldersAndHandsBackAFullPath) {
  namespace fs = std::filesystem;
  // The process id in the folder's name keeps separate test runs from sharing a folder.
  const fs::path root = fs::temp_directory_path() / ("tvx_filedlg_" + std::to_string(getpid()));
  fs::create_directories(root / "logs");
  std::ofstream(root / "logs" / "bar.log") << "x";
  std::ofstream(root / "notes.txt") << "x";
  FILEDLG fd{};
  fd.cbSize = sizeof fd;
  fd.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  fd.pszTitle = "Select log file";
  // The starting full path: the dialog shows its name part, "notes.txt", in the control with id
  // 201.
  std::snprintf(fd.szFullFile, sizeof fd.szFullFile, "%s/notes.txt", root.c_str());
  ProgramThread program([&](HAB) { WinFileDlg(HWND_DESKTOP, NULLHANDLE, &fd); });
  const HWND dlg = active();
  char text[64];
  WinQueryWindowText(WinWindowFromID(dlg, 201), sizeof text, text);
  EXPECT_STREQ(text, "notes.txt");
  // Type a folder and Enter: the dialog goes there; then a file of it.
  press(VK_END);
  // Nine backspaces clear "notes.txt", which has nine characters.
  for (int i = 0; i < 9; ++i) press(VK_BACKSPACE);
  type_text("logs");
  press(VK_ENTER);
  // Enter on a folder name moves the dialog into that folder and leaves it open.
  EXPECT_TRUE(WinIsWindowVisible(dlg));
  type_text("bar.log");
  press(VK_ENTER);
  program.join();
  EXPECT_EQ(fd.lReturn, LONG(DID_OK));
  // The file typed last is returned as a full path inside the folder the dialog moved into.
  EXPECT_EQ(fs::path(fd.szFullFile), root / "logs" / "bar.log");
  // Removes the whole temporary tree.
  fs::remove_all(root);
}

}  // namespace
