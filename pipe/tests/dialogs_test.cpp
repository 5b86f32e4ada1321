// The settings dialogs worked by a person on the headless desktop: a new user's bar built
// entirely from the start-up notebook, the bar-wide settings of the Display, Colours and
// Numbers pages, the cell list's buttons, the set-up from the bar's menu, and what the
// closing notebook writes.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "kit/notebook.h"
#include "pipe/core/config_io.h"
#include "pipe/tests/dialog_fixture.h"
#include "platform/testing/pixels.h"

namespace tvx::pipe {
namespace {

using test::cells;
using test::DialogTest;
using test::piper;
using namespace test;

// "~New" or "~Clone" on the Cells page, the set-up's Cell page filled by `fill`, then OK
// (or "~Cancel" when ok is false).
void add_through_setup(HWND cells_page, ULONG button, const std::function<void(HWND)>& fill, bool ok = true) {
  click_item(cells_page, button);
  const HWND setup = wait_window(kSetupTitle);
  ASSERT_NE(setup, NULLHANDLE) << "no set-up notebook";
  EXPECT_TRUE(item_shown(setup, DID_OK) == ok || !ok);
  fill(show_page(setup, IDC_SETUP_BOOK, 0));
  click_item(setup, ok ? DID_OK : DID_CANCEL);
  EXPECT_EQ(top_window(kSetupTitle), NULLHANDLE);
}

// The "cellNNN=" line of cell i in a written file, or "".
std::string cell_line(const std::string& file, int i) {
  char key[16];
  std::snprintf(key, sizeof key, "\ncell%03i=", i);
  const size_t at = file.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + std::strlen(key);
  return file.substr(start, file.find('\n', start) - start);
}

std::string value_of(const std::string& file, const std::string& key) {
  const size_t at = file.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  const size_t start = at + key.size() + 2;
  return file.substr(start, file.find('\n', start) - start);
}

TEST_F(DialogTest, ANewUserBuildsABarFromTheStartUpNotebookAndFindsItAgain) {
  const std::string files = folder_.path("watched");
  std::filesystem::create_directory(files);
  folder_.write("watched/a.txt", "12345");
  folder_.write("watched/b.txt", "1234567");
  run(nullptr, [&] {
    const HWND dlg = wait_window(kPropertiesTitle);
    ASSERT_NE(dlg, NULLHANDLE) << "an empty configuration opens the notebook by itself";
    const HWND list = show_page(dlg, kPropertiesBook, 3);
    EXPECT_FALSE(item_enabled(list, IDC_EDIT));
    EXPECT_FALSE(item_enabled(list, IDC_UP));

    // CPU load, the type a new cell starts with: its texts are proposed.
    add_through_setup(list, IDC_NEW, [](HWND general) {
      EXPECT_EQ(item_text(general, IDC_NAME), "CPU Load");
      EXPECT_EQ(item_text(general, IDC_PREFIX), "CPU: ");
      EXPECT_TRUE(item_shown(general, IDC_CREDIT));
    });
    // Available memory ("a" in the type list).
    add_through_setup(list, IDC_NEW, [](HWND general) { choose(general, IDC_TYPE, 'a'); });
    // The clock, renamed.
    add_through_setup(list, IDC_NEW, [](HWND general) {
      choose(general, IDC_TYPE, 'c');  // the next "c" after "CPU load meter"
      EXPECT_EQ(item_text(general, IDC_NAME), "Clock");
      retype(general, IDC_NAME, "Time");
    });
    // A pipe cell through its preset.
    add_through_setup(list, IDC_NEW, [](HWND general) {
      choose(general, IDC_TYPE, 'g');
      EXPECT_EQ(item_text(general, IDC_DATA), "\\PIPE\\GLOSSEL");
      EXPECT_EQ(item_text(general, IDC_NAME), "Glossel");
      EXPECT_EQ(item_text(general, IDC_PREFIX), "");
      EXPECT_TRUE(item_shown(general, IDC_EXPIRE));
      EXPECT_FALSE(item_shown(general, IDC_REFRESH_LABEL));
    });
    // A file mask.
    add_through_setup(list, IDC_NEW, [&](HWND general) {
      choose(general, IDC_TYPE, 'f');
      EXPECT_EQ(item_text(general, IDC_EMPTY), "No such file(s)");
      retype(general, IDC_DATA, files + "/*.txt");
      click_item(general, IDC_OPTION1);  // "Show ~count"
    });
    // A mailbox (flags copied from the files cell selected): the field never shows the password.
    add_through_setup(list, IDC_NEW, [](HWND general) {
      choose(general, IDC_TYPE, 'p');
      EXPECT_EQ(item_text(general, IDC_EMPTY), "no mail");
      EXPECT_EQ(item_text(general, IDC_PREFIX), "Mail: ");
      EXPECT_NE(WinQueryWindowULong(WinWindowFromID(general, IDC_DATA), QWL_STYLE) & ES_UNREADABLE, 0u);
      retype(general, IDC_DATA, "me:secret@127.0.0.1:1");
      EXPECT_EQ(item_text(general, IDC_MAILBOX), "Mailbox: me:********@127.0.0.1:1");
    });
    // Incoming traffic of the first interface listed.
    std::string interface;
    add_through_setup(list, IDC_NEW, [&](HWND general) {
      choose(general, IDC_TYPE, 'i');
      EXPECT_TRUE(item_shown(general, IDC_DATA_LIST));
      EXPECT_FALSE(item_shown(general, IDC_DATA));
      interface = item_text(general, IDC_DATA_LIST);
    });
    // Cancel adds nothing.
    add_through_setup(list, IDC_NEW, [](HWND general) { choose(general, IDC_TYPE, 'u'); }, false);

    ASSERT_EQ(m_.cells.size(), 7u);
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(list, IDC_CELL_LIST, LM_QUERYITEMCOUNT, nullptr, nullptr)), 7u);
    EXPECT_EQ(selected_text(list, IDC_CELL_LIST), "Incoming IP Traffic");  // the new cell is selected
    EXPECT_TRUE(item_enabled(list, IDC_UP));
    EXPECT_FALSE(item_enabled(list, IDC_DOWN));
    EXPECT_FALSE(interface.empty());

    // The bar shows them as soon as their sources deliver.
    tick(2);
    EXPECT_STREQ(m_.cells[2].text, "14:05");
    EXPECT_STREQ(m_.cells[4].text, "2");
    EXPECT_GT(frame_pos().cx, 8 + m_.cells[2].width);

    // Closing the notebook writes the whole configuration.
    WinPostMsg(dlg, WM_CLOSE, nullptr, nullptr);
    tvx::testing::settle();
    EXPECT_EQ(m_.bar.display_page, NULLHANDLE);
    const std::string saved = read_file(file_);
    EXPECT_EQ(cell_line(saved, 0), "cpuload,-default-,CPU Load,CPU: ,,1,8");
    EXPECT_EQ(cell_line(saved, 1), "physmem,-default-,Available Physical Memory,Mem: ,,1,8");
    EXPECT_EQ(cell_line(saved, 2), "clock,-default-,Time,,,1,8");
    EXPECT_EQ(cell_line(saved, 3), "pipe,-default-,Glossel,,,1,8");
    EXPECT_EQ(value_of(saved, "data003"), "\\PIPE\\GLOSSEL");
    EXPECT_EQ(cell_line(saved, 4), "files,-default-,Files,,No such file(s),1,136");
    EXPECT_EQ(value_of(saved, "data004"), files + "/*.txt");
    EXPECT_EQ(cell_line(saved, 5), "pop3peek,-default-,POP3 Mailbox,Mail: ,no mail,1,136");
    EXPECT_EQ(value_of(saved, "data005"), "me:secret@127.0.0.1:1");
    EXPECT_EQ(cell_line(saved, 6), "trafin,-default-,Incoming IP Traffic,In: ,,1,136");
    EXPECT_EQ(value_of(saved, "data006"), interface);
    EXPECT_EQ(file_mode(file_), 0600u);
  });

  // The next start finds exactly that bar.
  Settings settings = builtin_settings();
  const std::vector<CELL> again = load_configuration(file_.c_str(), settings, true);
  ASSERT_EQ(again.size(), 7u);
  EXPECT_STREQ(again[2].name, "Time");
  EXPECT_STREQ(again[3].data, "\\PIPE\\GLOSSEL");
  EXPECT_EQ(again[6].type, TYPE_TRAFIN);
}

TEST_F(DialogTest, TheDisplayColoursAndNumbersPagesChangeTheBarAtOnceAndTheFileAtClose) {
  run((piper("size=0\n") + cells({"clock,-default-,Clock,,,1,8"})).c_str(), [&] {
    const HWND dlg = open_properties();
    ASSERT_NE(dlg, NULLHANDLE);
    const HWND display = show_page(dlg, kPropertiesBook, 0);
    EXPECT_EQ(m_.bar.display_page, display);

    click_item(display, IDC_ONTOP_NO + 3);
    EXPECT_EQ(m_.settings.topmost, 3);
    click_item(display, IDC_LOCK);
    EXPECT_TRUE(m_.settings.lockposition);

    // Custom size: chosen, it applies the spin's value; each change of the spin applies.
    click_item(display, IDC_SIZE_SMALL + 3);
    EXPECT_EQ(m_.settings.size, 3);
    EXPECT_EQ(frame_pos().cy, 20 + 6);
    click_item(display, IDC_CUSTOM_SIZE);
    key(VK_UP);
    key(VK_UP);
    EXPECT_EQ(m_.settings.customsize, 22);
    EXPECT_EQ(frame_pos().cy, 22 + 6);
    // With another size mode, a change is only stored.
    click_item(display, IDC_SIZE_SMALL + 1);
    EXPECT_EQ(frame_pos().cy, 27 + 6);
    click_item(display, IDC_CUSTOM_SIZE);
    key(VK_UP);
    EXPECT_EQ(m_.settings.customsize, 23);
    EXPECT_EQ(frame_pos().cy, 27 + 6);

    // Binding to the top-right corner moves the bar there and, through the grow direction
    // it forces, shows that on the page.
    click_item(display, IDC_CORNER_OFF + 2);
    EXPECT_EQ(m_.settings.cornerbind, 2);
    EXPECT_EQ(frame_pos().x + frame_pos().cx, 1024 + 1);
    EXPECT_EQ(m_.settings.orientation, 0);
    EXPECT_EQ(WinQueryButtonCheckstate(display, IDC_GROW_LEFT), 1);

    // Colours: the text colour repaints cells whose own colour is the default.
    tick();
    const HWND colours = show_page(dlg, kPropertiesBook, 1);
    EXPECT_FALSE(item_shown(colours, IDC_RULES_GROUP));
    choose(colours, IDC_TEXT_COLOR, 'r');  // red
    EXPECT_EQ(TVX_COLORNAME(m_.settings.textcolor), std::string("red"));
    choose(colours, IDC_CELL_COLOR, 'd');  // darkgray
    EXPECT_EQ(TVX_COLORNAME(m_.settings.cellcolor), std::string("darkgray"));
    const gpi::Surface bar = headless::window_pixels(m_.frame);
    EXPECT_EQ(bar.get(4 + m_.cells[0].width - 2, 4), tvx::testing::color_value(CLR_DARKGRAY));

    // Numbers: every unit cleared is accepted; names and thresholds are stored as typed.
    const HWND numbers = show_page(dlg, kPropertiesBook, 2);
    EXPECT_FALSE(item_shown(numbers, IDC_USE_DEFAULT));
    for (ULONG id : {IDC_MEGABYTES, IDC_KILOBYTES, IDC_BYTES}) click_item(numbers, id);
    EXPECT_EQ(m_.settings.texts.numbers.units, 0);
    retype(numbers, IDC_MB_SUFFIX, "MiB");
    retype(numbers, IDC_KB_THRESHOLD, "99999");
    EXPECT_STREQ(m_.settings.texts.numbers.mbsuffix, "MiB");
    EXPECT_EQ(m_.settings.texts.numbers.kbthreshold, 65535);  // the largest the format holds
    EXPECT_EQ(m_.cells.snapshot()->texts.numbers.units, 0);   // the workers format with it

    // The About page.
    const HWND about = show_page(dlg, kPropertiesBook, 4);
    EXPECT_EQ(item_text(about, kit::ABOUT_LINE1), TVX_STRINGS(1));

    WinPostMsg(dlg, WM_CLOSE, nullptr, nullptr);
    tvx::testing::settle();
    const std::string saved = read_file(file_);
    EXPECT_EQ(value_of(saved, "topmost"), "3");
    EXPECT_EQ(value_of(saved, "size"), "1");
    EXPECT_EQ(value_of(saved, "customsize"), "23");
    EXPECT_EQ(value_of(saved, "cornerbind"), "2");
    EXPECT_EQ(value_of(saved, "orientation"), "0");
    EXPECT_EQ(value_of(saved, "lockposition"), "yes");
    EXPECT_EQ(value_of(saved, "textcolor"), "red");
    EXPECT_EQ(value_of(saved, "cellcolor"), "darkgray");
    EXPECT_EQ(value_of(saved, "default"), "0,10,65535,MiB,Kb,b");
  });
}

TEST_F(DialogTest, CloneThenEditChangesOnlyTheCloneAndUpDownRemoveReorderTheBar) {
  run((piper() + cells({"clock,white,Clock,T: ,,1,8", "uptime,white,Up,U: ,,1,8", "pipe,white,Feed,,,5,8\n"
                                                                                     "data002=\\PIPE\\DLGFEED"}))
          .c_str(),
      [&] {
        const HWND dlg = open_properties();
        ASSERT_NE(dlg, NULLHANDLE);
        const HWND list = show_page(dlg, kPropertiesBook, 3);
        EXPECT_EQ(selected_text(list, IDC_CELL_LIST), "Clock");

        add_through_setup(list, IDC_CLONE, [](HWND general) { EXPECT_EQ(item_text(general, IDC_NAME), "Clock"); });
        ASSERT_EQ(m_.cells.size(), 4u);
        click_item(list, IDC_EDIT);  // the clone is selected
        HWND setup = wait_window(kSetupTitle);
        ASSERT_NE(setup, NULLHANDLE);
        EXPECT_FALSE(item_shown(setup, DID_OK));
        EXPECT_EQ(item_text(setup, DID_CANCEL), "~Close");
        const HWND general = show_page(setup, IDC_SETUP_BOOK, 0);
        retype(general, IDC_PREFIX, "Now: ");
        retype(general, IDC_NAME, "Second clock");
        tick();
        EXPECT_STREQ(m_.cells[3].text, "Now: 14:05");  // live, while the set-up is open
        click_item(setup, DID_CANCEL);
        EXPECT_EQ(selected_text(list, IDC_CELL_LIST), "Second clock");
        EXPECT_STREQ(m_.cells[0].prefix, "T: ");
        EXPECT_STREQ(m_.cells[0].name, "Clock");

        // Down moves the first cell behind the second, on the bar and in the list.
        WinSendDlgItemMsg(list, IDC_CELL_LIST, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
        tvx::testing::settle();
        EXPECT_FALSE(item_enabled(list, IDC_UP));
        click_item(list, IDC_DOWN);
        EXPECT_STREQ(m_.cells[0].name, "Up");
        EXPECT_STREQ(m_.cells[1].name, "Clock");
        EXPECT_TRUE(item_enabled(list, IDC_UP));
        EXPECT_TRUE(item_enabled(list, IDC_DOWN));
        tick();
        EXPECT_LT(cell_left(m_, 0), cell_left(m_, 1));
        EXPECT_EQ(std::string(m_.cells[1].text).rfind("T: ", 0), 0u);

        // The pipe cell keeps its pipe when moved up, and goes while a writer holds it.
        const std::string fifo = tvx::dos::pipe_path("\\PIPE\\DLGFEED");
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0) << fifo;
        WinSendDlgItemMsg(list, IDC_CELL_LIST, LM_SELECTITEM, MPFROMLONG(2), MPFROMLONG(TRUE));
        tvx::testing::settle();
        click_item(list, IDC_UP);
        EXPECT_STREQ(m_.cells[1].name, "Feed");
        ASSERT_EQ(::write(writer, "fed\n", 4), 4);
        tick();
        EXPECT_STREQ(m_.cells[1].text, "fed");
        click_item(list, IDC_REMOVE);
        EXPECT_EQ(m_.cells.size(), 3u);
        ::close(writer);
        tick();

        // Removing every cell leaves nothing to act on.
        for (int i = 0; i < 3; ++i) click_item(list, IDC_REMOVE);
        EXPECT_EQ(m_.cells.size(), 0u);
        for (ULONG id : {IDC_EDIT, IDC_CLONE, IDC_REMOVE, IDC_UP, IDC_DOWN}) EXPECT_FALSE(item_enabled(list, id)) << id;
        EXPECT_EQ(frame_pos().cx, 8);
      });
}

TEST_F(DialogTest, SetUpCellFromTheMenuEditsTheCellUnderTheMouseAndSaves) {
  run((piper() + cells({"clock,white,Clock,,,1,8", "uptime,white,Up,,,1,8"})).c_str(), [&] {
    tick();
    menu_item(1, 'u');
    const HWND setup = wait_window(kSetupTitle);
    ASSERT_NE(setup, NULLHANDLE);
    const HWND general = show_page(setup, IDC_SETUP_BOOK, 0);
    EXPECT_EQ(item_text(general, IDC_NAME), "Up");
    click_item(general, IDC_OPTION1 + 1);  // "Show ~days"
    retype(general, IDC_PREFIX, "Uptime ");
    tick();
    EXPECT_EQ(std::string(m_.cells[1].text).rfind("Uptime ", 0), 0u) << m_.cells[1].text;

    // Colours of a cell and its rules: the rule's controls wake when it compares.
    const HWND colours = show_page(setup, IDC_SETUP_BOOK, 1);
    EXPECT_TRUE(item_shown(colours, IDC_RULES_GROUP));
    EXPECT_EQ(item_text(colours, IDC_TEXT_COLOR), "white");
    EXPECT_FALSE(item_enabled(colours, IDC_RULE_VALUE));
    click_item(colours, IDC_RULE_OP);
    key(VK_UP);  // "<"
    EXPECT_EQ(m_.cells[1].colorrules[0].op, RULE_LESS);
    EXPECT_TRUE(item_enabled(colours, IDC_RULE_VALUE));

    // The cell's own number format.
    const HWND numbers = show_page(setup, IDC_SETUP_BOOK, 2);
    EXPECT_TRUE(item_shown(numbers, IDC_USE_DEFAULT));
    EXPECT_EQ(WinQueryButtonCheckstate(numbers, IDC_USE_DEFAULT), 1);
    EXPECT_FALSE(item_enabled(numbers, IDC_MB_SUFFIX));
    click_item(numbers, IDC_USE_DEFAULT);
    EXPECT_NE(m_.cells[1].numbers.units & UNITS_OWN, 0);
    EXPECT_TRUE(item_enabled(numbers, IDC_MB_SUFFIX));

    // Programs.
    const HWND programs = show_page(setup, IDC_SETUP_BOOK, 3);
    click_item(programs, IDC_CLICK_ENABLE);
    retype(programs, IDC_CLICK_APP, "xmessage %s");
    EXPECT_STREQ(m_.cells[1].clickapp, "xmessage %s");
    EXPECT_NE(m_.cells[1].flags & CELL_CLICKAPP, 0u);

    click_item(setup, DID_CANCEL);
    const std::string saved = read_file(file_);
    EXPECT_EQ(cell_line(saved, 1), "uptime,white,Up,Uptime ,,1,280");
    EXPECT_EQ(value_of(saved, "clickapp001"), "xmessage %s");
  });
}

}  // namespace
}  // namespace tvx::pipe
