// What the clock's face shows: the digits, the 12-hour mark and the month cell land where
// they belong, copied from the right bitmaps, and a change of dial clears the old digits.
#include "clock/tests/clock_fixture.h"
#include "clock/tests/pixels.h"

namespace tvx::clk {
namespace {

using Face = ClockTest;

// topmost=0 is always written; only the four flags vary. For example, config(true, false, true,
// false) gives
// "[Tavix_Clock]\ntopmost=0\nlargesize=yes\nmonochrome=no\n12hmode=yes\nseconds=no\n".
std::string config(bool large, bool mono, bool twelve, bool seconds) {
  return std::string("[Tavix_Clock]\ntopmost=0\n") + "largesize=" + (large ? "yes" : "no") + "\nmonochrome=" +
         (mono ? "yes" : "no") + "\n12hmode=" + (twelve ? "yes" : "no") + "\nseconds=" + (seconds ? "yes" : "no") + "\n";
}

TEST_F(Face, TwelveHourDialShowsHourMarkMinutesDayAndMonth) {
  struct Case {
    int month, day, hours, minutes, seconds;
    bool large, mono, show_seconds;
    const char* hour;
    char mark;
    const char* rest;  // what follows the mark
    const char* day_text;
  };
  // Each case follows the 12-hour rules: hour 0 shows "12" with 'A', 12 shows "12" with 'P', and
  // 13 shows "01" with 'P'. Without seconds, rest holds only the minutes ("00").
  const Case cases[] = {
      {3, 7, 0, 5, 9, false, false, true, "12", 'A', "05:09", "07"},
      {3, 7, 0, 5, 9, true, true, true, "12", 'A', "05:09", "07"},
      {6, 1, 13, 0, 0, false, false, false, "01", 'P', "00", "01"},
      {6, 1, 13, 0, 0, true, false, true, "01", 'P', "00:00", "01"},
      {11, 30, 12, 30, 0, false, true, true, "12", 'P', "30:00", "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hour) + c.mark + c.rest + (c.large ? " large" : " small") + (c.mono ? " mono" : ""));
    // The time is set before start() so that the first paint already shows it.
    set_time(2024, c.month, c.day, c.hours, c.minutes, c.seconds);
    start(config(c.large, c.mono, true, c.show_seconds).c_str());
    const tvx::gpi::Surface win = pixels();
    EXPECT_TRUE(shows_large_digits(win, 8, 6, c.hour, c.large, c.mono));
    EXPECT_TRUE(shows_strip_part(win, mark_box(c.large), c.large, c.mono, mark_source_x(c.large, c.mark)));
    // On the 12-hour dial the minutes begin after the mark, at minutes_origin_12h, not at the
    // 24-hour place of the third glyph.
    EXPECT_TRUE(shows_large_digits(win, minutes_origin_12h(c.large).x, 6, c.rest, c.large, c.mono));
    // The day and month places move with the seconds setting because the window width changes with
    // it.
    const POINTL day = day_origin(c.large, c.show_seconds);
    EXPECT_TRUE(shows_small_digits(win, day.x, day.y, c.day_text, c.large, c.mono));
    EXPECT_TRUE(shows_strip_part(win, month_box(c.large, c.show_seconds), c.large, c.mono,
                                 month_cell_x(c.large, c.month)));
  }
}

// December's cell is at x 154 in the small strip and 220 in the large one, the same values
// month_cell_x gives for month 12.
TEST_F(Face, LastDayOfTheYearShowsTheTwelfthCell) {
  set_time(2024, 12, 31, 23, 59, 58);
  // Each start() replaces the clock. The checks after the loop therefore see the last one started,
  // the large clock, which is why they pass true for large.
  for (bool large : {false, true}) {
    start(config(large, false, false, true).c_str());
    const tvx::gpi::Surface win = pixels();
    EXPECT_TRUE(shows_large_digits(win, 8, 6, "23:59:58", large, false));
    EXPECT_TRUE(shows_strip_part(win, month_box(large, true), large, false, large ? 220 : 154));
    EXPECT_TRUE(shows_small_digits(win, day_origin(large, true).x, 6, "31", large, false));
  }
  // One second later the timer has painted the new year.
  tvx::testing::pass_ms(2000);
  // 23:59:58 plus 2000 ms is 00:00:00 on 1 January. The month cell is then January's at source x
  // 0, and the day reads "01".
  const tvx::gpi::Surface win = pixels();
  EXPECT_TRUE(shows_large_digits(win, 8, 6, "00:00:00", true, false));
  EXPECT_TRUE(shows_strip_part(win, month_box(true, true), true, false, 0));
  EXPECT_TRUE(shows_small_digits(win, day_origin(true, true).x, 6, "01", true, false));
}

TEST_F(Face, MonochromeRepaintsEveryGlyphAndTheMonthInWhite) {
  set_time(2024, 7, 14, 9, 41, 27);
  // The clock starts in colour (monochrome=no), so every monochrome glyph below comes from the
  // command, not from the file.
  start(config(true, false, false, true).c_str());
  command(CMD_MONOCHROME);
  const tvx::gpi::Surface win = pixels();
  EXPECT_TRUE(shows_large_digits(win, 8, 6, "09:41:27", true, true));
  EXPECT_TRUE(shows_small_digits(win, day_origin(true, true).x, 6, "14", true, true));
  EXPECT_TRUE(shows_strip_part(win, month_box(true, true), true, true, month_cell_x(true, 7)));
  // The next tick, 27 to 28, must still draw with the monochrome font.
  tvx::testing::pass_ms(1000);
  EXPECT_TRUE(shows_large_digits(pixels(), 8, 6, "09:41:28", true, true));
}

TEST_F(Face, SwitchingToTheTwelveHourDialRedrawsThePanel) {
  set_time(2024, 3, 5, 14, 5, 9);
  start(config(false, false, false, true).c_str());
  const tvx::gpi::Surface before = pixels();
  ASSERT_TRUE(shows_large_digits(before, 8, 6, "14:05:09", false, false));
  // The mark box is taken from the small layout. 14:05:09 becomes "02" with 'P' on the 12-hour
  // dial.
  const Box mark = mark_box(false);

  command(CMD_TWELVE_HOUR);
  const tvx::gpi::Surface after = pixels();
  EXPECT_TRUE(shows_large_digits(after, 8, 6, "02", false, false));
  EXPECT_TRUE(shows_strip_part(after, mark, false, false, mark_source_x(false, 'P')));
  // Of the colon that stood there, nothing is left outside the mark.
  const tvx::gpi::Pixel black = tvx::gpi::rgb(0, 0, 0);
  // Every pixel of the block x 24..31, y 6..19 outside the mark box must be black. This shows the
  // old glyph was cleared rather than just drawn over.
  for (LONG y = 6; y < 20; ++y) {
    for (LONG x = 24; x < 32; ++x) {
      if (x >= mark.x1 && x <= mark.x2 && y >= mark.y1 && y <= mark.y2) continue;
      EXPECT_EQ(after.get(x, y), black) << x << ", " << y;
    }
  }
  // The frame around the panel is untouched.
  for (LONG x = 0; x < 94; ++x) EXPECT_EQ(after.get(x, 0), before.get(x, 0)) << x;
}

}  // namespace
}  // namespace tvx::clk
