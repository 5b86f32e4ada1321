// The bar on the headless desktop: start-up without a file, ticking time cells, sizes and
// grow directions, lazy shrink, corner binding, dragging, the description on hover, the
// cell commands, the display-on-top modes, and what closing writes.
#include <unistd.h>

#include <cstring>
#include <memory>

#include "kit/testing/floating_rules.h"
#include "pipe/core/cell_colors.h"
#include "pipe/tests/bar_fixture.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/headless/headless.h"
#include "platform/testing/pixels.h"
#include "platform/win/menus.h"

namespace tvx::pipe {
namespace {

using test::BarTest;
using test::cells;
using test::piper;
namespace headless = tvx::headless;

// Counts calls of the open_properties hook. It sits at file scope because the capture-less lambda
// below can only reach a global. Each test that reads it sets it to zero first.
int properties_opened = 0;

// Sends the command the way a menu would, as WM_COMMAND to the client. settle() then runs the
// queued messages, so by the time this returns the bar has already resized or moved and
// frame_pos() sees the result.
void post(Monitor& m, USHORT command) {
  WinPostMsg(m.client, WM_COMMAND, MPFROMSHORT(command), nullptr);
  tvx::testing::settle();
}

TEST_F(BarTest, WithoutAFileTheBarIsEmptyAtTheOriginAndAsksForSettings) {
  properties_opened = 0;
  // The hook is installed before start_file, so the start-up call for a missing file is counted.
  // Exactly one call is expected.
  m_.extensions.open_properties = [](Monitor&) { ++properties_opened; };
  start_file(folder_.path("missing.Cfg"));
  const SWP swp = frame_pos();
  EXPECT_EQ(swp.x, 0);
  EXPECT_EQ(swp.y, 0);
  EXPECT_EQ(swp.cx, 8);
  EXPECT_EQ(swp.cy, 26);
  EXPECT_TRUE(WinIsWindowVisible(m_.frame));
  EXPECT_EQ(m_.settings.orientation, 1);
  // Without a file, topmost comes out as 1. piper() would have written 0.
  EXPECT_EQ(m_.settings.topmost, 1);
  EXPECT_EQ(properties_opened, 1);
  char title[64] = {};
  WinQueryWindowText(m_.frame, sizeof title, title);
  EXPECT_STREQ(title, "Tavix Pipe Monitor");
}

TEST_F(BarTest, ClockAndUptimeTickEverySecond) {
  start(piper() + cells({"clock,yellow,Clock,,,1,136\ncolors000=darkblue", "uptime,white,Up,Up: ,,1,392"}));
  EXPECT_EQ(m_.cells[0].width, 0);  // nothing before the first tick
  tick();
  // The manual clock starts at 14:05:09, so one tick shows 14:05:10. Uptime is 1000 s plus 1 s,
  // which is 1001 s: 16 × 60 + 41, shown as 0:16:41.
  EXPECT_STREQ(m_.cells[0].text, "14:05:10");
  EXPECT_STREQ(m_.cells[1].text, "Up: 0:16:41");  // the manual clock started 1000 s after boot
  tick();
  EXPECT_STREQ(m_.cells[0].text, "14:05:11");
  EXPECT_STREQ(m_.cells[1].text, "Up: 0:16:42");
  const SWP swp = frame_pos();
  EXPECT_EQ(swp.x, 100);
  // Growing right keeps x at 100. The width is the 8-pixel margin plus every cell's width.
  EXPECT_EQ(swp.cx, 8 + m_.cells[0].width + m_.cells[1].width);
  // A cell is its measured text plus 4 pixels.
  EXPECT_EQ(m_.cells[0].width, text_width(m_, "14:05:11") + 4);

  // The first cell's panel in its own colours, inside the bar's raised frame.
  const gpi::Surface pixels = headless::window_pixels(m_.frame);
  // Taking the first cell to start 4 pixels into the frame, this column sits 2 pixels inside its
  // right edge. With a cell 40 wide it is x = 42.
  const LONG right = 4 + m_.cells[0].width - 2;
  EXPECT_EQ(pixels.get(right, 4), testing::color_value(CLR_DARKBLUE));
  // The outer corner and a point two pixels in on the left edge both belong to the frame, not to
  // the cell.
  EXPECT_EQ(pixels.get(0, 0), testing::color_value(CLR_BLACK));
  EXPECT_EQ(pixels.get(2, 10), testing::color_value(CLR_DARKGRAY));
}

// A pipe's UTF-8 with CJK and symbols that the bar's face lacks: drawn from the faces that
// have them, not as the missing-glyph boxes a text of unassigned characters still shows, and
// the cell as wide as the text measures.
TEST_F(BarTest, PipeTextTheFaceLacksShowsItsOwnGlyphsNotBoxes) {
  start(piper() + cells({"pipe,white,P,,,1,8", "pipe,white,Q,,,1,8"}));
  const char* cjk_and_symbols = "\xE4\xB8\xAD\xE6\x96\x87 \xE2\x9C\x93";  // three characters, a space
  const char* unassigned = "\xCD\xB8\xCD\xB8 \xCD\xB8";
  set_cell_text(m_, 0, cjk_and_symbols);
  set_cell_text(m_, 1, unassigned);
  tvx::testing::settle();
  // Both cells follow the same rule: the measured width of their UTF-8 text plus 4.
  ASSERT_EQ(m_.cells[0].width, text_width(m_, cjk_and_symbols) + 4);
  ASSERT_EQ(m_.cells[1].width, text_width(m_, unassigned) + 4);
  EXPECT_GT(m_.cells[0].width, m_.cells[1].width);  // CJK is full width, wider than a box

  // What each cell shows (cell colour blank), as wide as the narrower cell: the texts do
  // not look alike.
  const gpi::Surface pixels = headless::window_pixels(m_.frame);
  // Draws a cell as text art, ' ' where the pixel has the black cell colour and '#' elsewhere.
  // Both pictures are cut to cell 1's width, the narrower one, so they cover the same area and can
  // be compared directly.
  auto cell_picture = [&](size_t i) {
    std::string rows;
    for (LONG y = 0; y < bar_height(m_); ++y) {
      for (LONG x = cell_left(m_, i); x < cell_left(m_, i) + m_.cells[1].width; ++x)
        rows += pixels.get(int(x), int(y)) == testing::color_value(CLR_BLACK) ? ' ' : '#';
      rows += '\n';
    }
    return rows;
  };
  EXPECT_NE(cell_picture(0), cell_picture(1));
}

TEST_F(BarTest, CellHeightsBySizeMode) {
  // Auto size uses this font extent, so the bar is 16 + 4 + 6 = 26 high.
  start(piper("size=2\n") + "[pipe_font]\nlMaxBaselineExt=16\n");
  EXPECT_EQ(frame_pos().cy, 26);  // auto: 16 + 4, plus 6
  struct Case {
    USHORT command;
    LONG height;
  } cases[] = {{CMD_SIZE + 0, 26}, {CMD_SIZE + 1, 33}, {CMD_SIZE + 3, 26}, {CMD_SIZE + 2, 26}};
  for (const Case& c : cases) {
    post(m_, c.command);
    EXPECT_EQ(frame_pos().cy, c.height) << c.command;
    // No cells section, so only the margin is left.
    EXPECT_EQ(frame_pos().cx, 8);
  }
  m_.settings.customsize = 40;
  post(m_, CMD_SIZE + 3);
  EXPECT_EQ(frame_pos().cy, 46);
}

TEST_F(BarTest, GrowLeftKeepsTheRightEdgeAndGrowRightTheLeftEdge) {
  // orientation=0 grows left from x=500.
  start(piper("orientation=0\nx=500\n") + cells({"pipe,white,P,,,1,8", "pipe,white,Q,,,1,8"}));
  set_cell_text(m_, 0, "abc");
  set_cell_text(m_, 1, "def");
  const SWP before = frame_pos();
  set_cell_text(m_, 0, "abc with more text");
  const SWP after = frame_pos();
  // The +4 of each width cancels out, so the frame grows by exactly the difference in text width.
  const LONG grown = text_width(m_, "abc with more text") - text_width(m_, "abc");
  EXPECT_EQ(after.cx - before.cx, grown);
  EXPECT_EQ(after.x + after.cx, before.x + before.cx);

  // Switches to growing right. Shrinking cell 1 now keeps the left edge and narrows the frame.
  post(m_, CMD_ORIENTATION + 1);
  const SWP right_before = frame_pos();
  set_cell_text(m_, 1, "d");
  EXPECT_EQ(frame_pos().x, right_before.x);
  EXPECT_LT(frame_pos().cx, right_before.cx);
}

TEST_F(BarTest, LazyShrinkWaitsForItsCountdown) {
  start(piper() + cells({"pipe,white,P,,,1,2056"}));  // enabled, lazy shrink
  set_cell_text(m_, 0, "a rather long text");
  const LONG wide = m_.cells[0].width;
  set_cell_text(m_, 0, "x");
  // The text is updated at once, but the wide cell is kept while the countdown runs.
  EXPECT_EQ(m_.cells[0].width, wide);
  EXPECT_STREQ(m_.cells[0].text, "x");
  tick(9);
  set_cell_text(m_, 0, "y");
  // The "y" after nine seconds does not restart the countdown, because one more second is enough
  // for the next text to shrink the cell.
  EXPECT_EQ(m_.cells[0].width, wide);  // one pass still to go
  tick();
  set_cell_text(m_, 0, "z");
  EXPECT_EQ(m_.cells[0].width, text_width(m_, "z") + 4);
}

TEST_F(BarTest, CornerBindingMovesEvenWhenLockedAndSetsTheGrowDirection) {
  start(piper("cornerbind=4\nlockposition=yes\n") + cells({"pipe,white,P,,,1,8"}));
  set_cell_text(m_, 0, "bound");
  // Binding corner 4 works even with lockposition=yes. It also switches to growing left, so the
  // bar stays pinned by its right edge.
  post(m_, CMD_CORNERBIND + 4);
  SWP swp = frame_pos();
  EXPECT_EQ(m_.settings.orientation, 0);
  // The 1024 × 768 desktop puts the right edge one pixel past the screen: with cx = 60, x = 965. y
  // = -1 is one pixel below the bottom.
  EXPECT_EQ(swp.x, 1024 - swp.cx + 1);
  EXPECT_EQ(swp.y, -1);

  // Dragging is locked out.
  headless::move_pointer(swp.x + 10, swp.y + 10);
  headless::press(1);
  tvx::testing::settle();
  headless::move_pointer(swp.x - 200, swp.y + 100);
  tvx::testing::settle();
  headless::release(1);
  tvx::testing::settle();
  // The lock stops a button-1 drag, so x has not changed.
  EXPECT_EQ(frame_pos().x, swp.x);

  post(m_, CMD_CORNERBIND + 1);
  swp = frame_pos();
  EXPECT_EQ(m_.settings.orientation, 1);
  EXPECT_EQ(swp.x, -1);
  // Corner 1 grows right, from one pixel left of the screen and one pixel above its top.
  EXPECT_EQ(swp.y, 768 - swp.cy + 1);
  post(m_, CMD_CORNERBIND + 0);
  EXPECT_EQ(frame_pos().x, swp.x);  // unbinding moves nothing
}

TEST_F(BarTest, ButtonOneDragsTheBar) {
  start(piper() + cells({"pipe,white,P,,,1,8"}));
  set_cell_text(m_, 0, "drag me");
  // The drag starts 10 pixels inside the bar at (100, 200). A pointer move of (50, 30) moves the
  // frame by the same amount.
  headless::move_pointer(110, 210);
  headless::press(1);
  tvx::testing::settle();
  headless::move_pointer(160, 240);
  tvx::testing::settle();
  headless::release(1);
  tvx::testing::settle();
  EXPECT_EQ(frame_pos().x, 150);
  EXPECT_EQ(frame_pos().y, 230);
}

TEST_F(BarTest, HoverShowsTheCellNameBelowTheBarAndLeavingHidesIt) {
  start(piper() + cells({"pipe,white,First cell,,,1,8", "clock,white,Second cell,,,1,2184"}));
  set_cell_text(m_, 0, "one");
  // The tick gives the clock cell its first text and width, so in_cell(1) lands on it.
  tick();
  const POINTL p = in_cell(1);
  headless::move_pointer(p.x, p.y);
  tvx::testing::settle();
  ASSERT_TRUE(m_.desc);
  EXPECT_TRUE(WinIsWindowVisible(m_.desc->frame));
  EXPECT_STREQ(m_.desc->text, "Second cell");
  EXPECT_EQ(m_.bar.hovered, 1);
  // The description lines up with the hovered cell's left edge.
  EXPECT_EQ(m_.desc->x, 100 + cell_left(m_, 1));
  // Its top edge, y + cy, works out to 199: one pixel under the bar's bottom at 200.
  EXPECT_EQ(m_.desc->y, 200 + 2 - m_.desc->cy - 3);

  tick();  // ticking texts of the same width leave it shown
  EXPECT_TRUE(WinIsWindowVisible(m_.desc->frame));

  headless::move_pointer(600, 600);
  tick();  // the tick's quiet check notices the pointer left
  EXPECT_FALSE(WinIsWindowVisible(m_.desc->frame));
  // -1 means no cell is hovered.
  EXPECT_EQ(m_.bar.hovered, -1);
}

TEST_F(BarTest, CopyHideAndRemoveActOnTheTargetCell) {
  start(piper() + cells({"pipe,white,A,Pre: ,,1,8", "pipe,white,B,,,1,8", "pipe,white,C,,,1,8"}));
  set_cell_text(m_, 0, "alpha");
  set_cell_text(m_, 1, "beta");
  set_cell_text(m_, 2, "gamma");
  // The pointer is over no cell yet, so the command has no target and the clipboard stays empty.
  post(m_, IDM_COPYCELL);  // no target: nothing
  EXPECT_EQ(headless::clipboard_text(), "");

  POINTL p = in_cell(0);
  headless::move_pointer(p.x, p.y);
  tvx::testing::settle();
  post(m_, IDM_COPYCELL);
  // The copy includes the cell's prefix "Pre: " in front of its text.
  EXPECT_EQ(headless::clipboard_text(), "Pre: alpha");

  const LONG before = frame_pos().cx;
  const LONG width = m_.cells[0].width;
  post(m_, IDM_HIDECELL);
  EXPECT_EQ(m_.cells[0].width, 0);
  EXPECT_STREQ(m_.cells[0].text, "");
  // Hiding empties the text and takes exactly that cell's width off the frame.
  EXPECT_EQ(frame_pos().cx, before - width);
  set_cell_text(m_, 0, "alpha");  // the next text shows it again
  EXPECT_EQ(m_.cells[0].width, width);

  p = in_cell(1);
  headless::move_pointer(p.x, p.y);
  tvx::testing::settle();
  // After removal C moves to index 1 and the frame is summed again from the cells that remain.
  post(m_, IDM_REMOVECELL);
  ASSERT_EQ(m_.cells.size(), 2u);
  EXPECT_STREQ(m_.cells[1].name, "C");
  EXPECT_EQ(frame_pos().cx, 8 + m_.cells[0].width + m_.cells[1].width);
  EXPECT_NE(test::read_file(file_).find("count=2\n"), std::string::npos);  // removing saves
}

TEST_F(BarTest, WorkerTextsFindTheirCellAfterAReorderAndAreDroppedOnceItIsGone) {
  start(piper() + cells({"pipe,white,A,,,1,8", "pipe,white,B,,,1,8"}));
  const ULONG a = m_.cells[0].id;
  m_.cells.swap(0, 1);
  // The record carries cell A's id as well as its old index. The handler finds A at index 1 by id,
  // and B at index 0 stays empty.
  auto* record = new_cell_text(0, a);  // made for index 0 before the swap
  std::strcpy(record->text, "for A");
  WinPostMsg(m_.client, WM_COMMAND, MPFROMSHORT(CMD_SETTEXT), record);
  tvx::testing::settle();
  EXPECT_STREQ(m_.cells[1].text, "for A");
  EXPECT_STREQ(m_.cells[0].text, "");

  // After this only B is left, at index 0. The record for A's id and the null record are both
  // dropped without touching B.
  remove_cell(m_, 1);
  record = new_cell_text(1, a);
  std::strcpy(record->text, "late");
  WinPostMsg(m_.client, WM_COMMAND, MPFROMSHORT(CMD_SETTEXT), record);
  WinPostMsg(m_.client, WM_COMMAND, MPFROMSHORT(CMD_SETTEXT), nullptr);
  tvx::testing::settle();
  EXPECT_STREQ(m_.cells[0].text, "");
}

TEST_F(BarTest, AnExpiringPipeCellHidesRefreshSecondsAfterItsLastChange) {
  start(piper() + cells({"pipe,white,P,,,10,72"}));  // enabled, expire
  set_cell_text(m_, 0, "value");
  tick(5);
  // The countdown runs from the last change, the first "value" set five seconds ago. An identical
  // text does not count as a change.
  set_cell_text(m_, 0, "value");  // the same text does not restart the countdown
  tick(4);
  EXPECT_STREQ(m_.cells[0].text, "value");
  // At eleven seconds the ten-second refresh has passed, so the cell empties and takes no width.
  // The next text shows it again.
  tick(2);
  EXPECT_STREQ(m_.cells[0].text, "");
  EXPECT_EQ(m_.cells[0].width, 0);
  set_cell_text(m_, 0, "value");
  EXPECT_STREQ(m_.cells[0].text, "value");
}

TEST_F(BarTest, PopHideRaisesOnEnteringAndGoesBackBehindOnLeaving) {
  start(piper("topmost=3\n") + cells({"pipe,white,P,,,1,8"}));
  set_cell_text(m_, 0, "covered");
  ULONG flags = FCF_NOBYTEALIGN | FCF_TASKLIST;
  const HWND editor =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "editor", 0, NULLHANDLE, 0, nullptr);
  WinSetWindowPos(editor, HWND_TOP, 50, 150, 300, 200, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  tvx::testing::settle();
  // The editor covers the bar's area, (50..350, 150..350) over (100, 200), and sits directly above
  // it in z-order.
  ASSERT_EQ(WinQueryWindow(m_.frame, QW_PREV), editor);

  headless::move_pointer(105, 205);  // over the bar, under the editor
  // The tick finds the pointer over the bar and raises it. Nothing is above it now.
  tick();
  EXPECT_EQ(WinQueryWindow(m_.frame, QW_PREV), NULLHANDLE);
  headless::move_pointer(700, 700);
  // Once the pointer leaves, the next tick puts the bar back under the editor.
  tick();
  EXPECT_EQ(WinQueryWindow(m_.frame, QW_PREV), editor);
  WinDestroyWindow(editor);
}

// The bar floats like every program of the suite: a bar with one cell, started afresh for
// each row of the kit's table.
TEST(BarFloating, KeepsTheSuitesFloatingRules) {
  tvx::testing::VirtualDesktop desktop;
  test::TempFolder folder;
  std::unique_ptr<Monitor> m;
  // Stops the current monitor, if there is one, the way a user closes it. Each start calls this
  // first, so only one bar runs at a time.
  auto stop = [&] {
    if (!m) return;
    WinPostMsg(m->frame, WM_CLOSE, nullptr, nullptr);
    tvx::testing::settle();
    shut_down(*m);
    m.reset();
  };
  kit::testing::FloatingSubject subject;
  subject.start = [&](const kit::testing::FloatingStart& how) {
    stop();
    m = std::make_unique<Monitor>();
    m->engine.use_country_query(test::fixed_country);
    // These keys go into piper()'s extra and come before its defaults. The first of a key wins, so
    // x, y, topmost and lockposition come from the table row.
    const std::string keys = "x=" + std::to_string(how.x) + "\ny=" + std::to_string(how.y) + "\ntopmost=" +
                             std::to_string(how.topmost) + "\nlockposition=" + (how.locked ? "yes" : "no") + "\n";
    const std::string file = folder.write("floating.Cfg", piper(keys) + cells({"pipe,white,P,,,1,8"}));
    start_up(*m, file.c_str());
    tvx::testing::settle();
    set_cell_text(*m, 0, "floating");
    tvx::testing::settle();
    return m->frame;
  };
  // Binds a corner through the same command the menu posts.
  subject.bind_corner = [&](int corner) { post(*m, USHORT(CMD_CORNERBIND + corner)); };
  kit::testing::expect_floating_rules(subject);
  stop();
}

TEST_F(BarTest, AlwaysOnTopComesBackWithinASecond) {
  start(piper("topmost=1\n") + cells({"pipe,white,P,,,1,8"}));
  ULONG flags = FCF_NOBYTEALIGN | FCF_TASKLIST;
  const HWND editor =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "editor", 0, NULLHANDLE, 0, nullptr);
  WinSetWindowPos(editor, HWND_TOP, 50, 150, 300, 200, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  tvx::testing::settle();
  // The editor has just been raised above the bar.
  EXPECT_EQ(WinQueryWindow(m_.frame, QW_PREV), editor);
  tick();
  // One tick is enough for topmost=1 to bring the bar back to the top.
  EXPECT_EQ(WinQueryWindow(m_.frame, QW_PREV), NULLHANDLE);
  WinDestroyWindow(editor);
}

TEST_F(BarTest, PrintWritesALineWheneverAShownTextChanges) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The printer writes to the pipe's write end. It is reset before that end is closed, so reading
  // the other end reaches end of file.
  m_.printer = std::make_unique<app::LinePrinter>(ends[1]);
  start(piper() + cells({"clock,white,C,,,1,8", "pipe,white,P,In: ,,1,8"}));
  tick();
  set_cell_text(m_, 1, "x");
  set_cell_text(m_, 1, "x");
  set_cell_text(m_, 1, "\x1b[2J");  // a terminal's command from a pipe is shown, not obeyed
  tick();
  m_.printer.reset();
  ::close(ends[1]);
  // The first tick prints the clock alone, because the pipe cell is still empty. The repeated "x"
  // adds no line. The last tick adds none either, because the clock's shown text is still 14:05.
  EXPECT_EQ(test::read_file("/dev/fd/" + std::to_string(ends[0])), "14:05\n14:05 | In: x\n14:05 | In: \\x1b[2J\n");
  ::close(ends[0]);
}

TEST_F(BarTest, TheMenuOffersCellItemsOnlyOverACellAndHoldsOffTheDescription) {
  start(piper() + cells({"pipe,white,Named,,,1,8"}));
  set_cell_text(m_, 0, "menu me");
  const SWP swp = frame_pos();
  // Button 2 on the margin opens the menu with no target cell.
  headless::click(swp.x + 1, swp.y + 1, 2);  // the margin: no cell
  tvx::testing::settle();
  ASSERT_TRUE(m_.bar.menu_open);
  EXPECT_FALSE(WinIsMenuItemEnabled(m_.bar.menu, IDM_SETUPCELL));
  EXPECT_FALSE(WinIsMenuItemEnabled(m_.bar.menu, IDM_EMPTYCELL));
  EXPECT_FALSE(WinIsMenuItemEnabled(m_.bar.menu, IDM_COPYCELL));
  EXPECT_TRUE(WinIsMenuItemEnabled(m_.bar.menu, IDM_PROPERTIES));
  const POINTL p = in_cell(0);
  headless::move_pointer(p.x, p.y);  // no description while the menu is open
  tvx::testing::settle();
  EXPECT_FALSE(WinIsWindowVisible(m_.desc->frame));
  // Escape closes the menu.
  headless::press_key(VK_ESC);
  tvx::testing::settle();
  EXPECT_FALSE(m_.bar.menu_open);

  // Button 2 over the cell makes it the target and enables the cell items.
  headless::click(p.x, p.y, 2);
  tvx::testing::settle();
  EXPECT_TRUE(WinIsMenuItemEnabled(m_.bar.menu, IDM_COPYCELL));
  headless::type_char('o');  // C~opy cell
  tvx::testing::settle();
  EXPECT_FALSE(m_.bar.menu_open);
  EXPECT_EQ(headless::clipboard_text(), "menu me");

  headless::click(p.x, p.y, 2);
  tvx::testing::settle();
  headless::type_char('e');  // ~Empty cell: its default, ~Hide cell
  tvx::testing::settle();
  EXPECT_EQ(m_.cells[0].width, 0);
}

}  // namespace
}  // namespace tvx::pipe
