// The clock's geometry for both sizes with and without seconds, and the face text of the
// 12-hour dial.
#include <gtest/gtest.h>

#include <string>

#include "clock/layout.h"

namespace tvx::clk {
namespace {

TEST(Layout, PlacesOfEveryItemInBothSizesWithAndWithoutSeconds) {
  struct Case {
    bool large, seconds;
    LONG width, height;
    LONG day_x;
    Box month;
    Box mark;
  };
  const Case cases[] = {
      {false, true, 94, 26, 74, {73, 14, 86, 19}, {26, 14, 29, 19}},
      {false, false, 70, 26, 50, {49, 14, 62, 19}, {26, 14, 29, 19}},
      {true, true, 134, 33, 108, {107, 18, 126, 26}, {34, 18, 39, 26}},
      {true, false, 98, 33, 72, {71, 18, 90, 26}, {34, 18, 39, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.large ? "large" : "small") + (c.seconds ? " with seconds" : " without seconds"));
    EXPECT_EQ(window_width(c.large, c.seconds), c.width);
    EXPECT_EQ(window_height(c.large), c.height);
    EXPECT_EQ(day_origin(c.large, c.seconds).x, c.day_x);
    EXPECT_EQ(month_box(c.large, c.seconds), c.month);
    EXPECT_EQ(mark_box(c.large), c.mark);
    // The month cell and the mark are as large as their source cells; everything lies
    // inside the refresh rectangle, which lies inside the panel's bevel.
    const Metrics& m = metrics(c.large);
    EXPECT_EQ(c.month.x2 - c.month.x1 + 1, m.month_width);
    EXPECT_EQ(c.month.y2 - c.month.y1 + 1, m.month_height);
    EXPECT_EQ(c.mark.x2 - c.mark.x1 + 1, m.month_width / 3);
    const RECTL r = refresh_rect(c.large, c.seconds);
    const Box p = panel(c.large, c.seconds);
    EXPECT_GT(r.xLeft, p.x1);
    EXPECT_GT(r.yBottom, p.y1);
    EXPECT_LT(r.xRight - 1, p.x2);
    EXPECT_LT(r.yTop - 1, p.y2);
    EXPECT_GE(c.month.x1, r.xLeft);
    EXPECT_LE(c.month.x2, r.xRight - 1);
    EXPECT_LE(c.month.y2, r.yTop - 1);
  }
}

TEST(Layout, MonthCellsAndTheMarksComeFromTheStripByMonth) {
  EXPECT_EQ(month_cell_x(false, 1), 0);
  EXPECT_EQ(month_cell_x(false, 12), 154);
  EXPECT_EQ(month_cell_x(true, 12), 220);
  // A is the first third of APR, P the second third, one pixel further.
  EXPECT_EQ(mark_source_x(false, 'A'), 42);
  EXPECT_EQ(mark_source_x(false, 'P'), 47);
  EXPECT_EQ(mark_source_x(true, 'A'), 60);
  EXPECT_EQ(mark_source_x(true, 'P'), 67);
}

TEST(Layout, TwelveHourDialAndItsMark) {
  struct Case {
    int hours, minutes, seconds, day;
    bool twelve;
    const char* text;
    char mark;
  };
  const Case cases[] = {
      {0, 5, 9, 7, true, "12:05:0907", 'A'},
      {0, 5, 9, 7, false, "00:05:0907", 0},
      {11, 59, 59, 31, true, "11:59:5931", 'A'},
      {12, 30, 0, 1, true, "12:30:0001", 'P'},
      {13, 0, 0, 1, true, "01:00:0001", 'P'},
      {23, 59, 59, 1, true, "11:59:5901", 'P'},
      {23, 59, 59, 1, false, "23:59:5901", 0},
  };
  for (const Case& c : cases) {
    DATETIME now{};
    now.hours = UCHAR(c.hours);
    now.minutes = UCHAR(c.minutes);
    now.seconds = UCHAR(c.seconds);
    now.day = UCHAR(c.day);
    now.month = 3;
    const FaceText face = face_text(now, c.twelve);
    EXPECT_STREQ(face.text.data(), c.text);
    EXPECT_EQ(face.mark, c.mark) << c.text;
  }
}

}  // namespace
}  // namespace tvx::clk
