// "Set time" and "Set date" set the platform clock (here the manual one): the rest of the
// date and time stays as it was, and a date that does not exist changes nothing.
#include "clock/set_clock.h"

#include <gtest/gtest.h>

#include "platform/dos/datetime.h"
#include "platform/testing/settle.h"

namespace tvx::clk {
namespace {

DATETIME now() {
  DATETIME dt{};
  DosGetDateTime(&dt);
  return dt;
}

TEST(SetClock, TimeOfDayKeepsTheDateAndTheDateKeepsTheYearAndTime) {
  tvx::testing::VirtualDesktop desktop(LocalTime{2024, 3, 5, 10, 15, 0, 0, 2});
  desktop.clock().advance_ms(61000);
  EXPECT_EQ(set_time_of_day(10, 15, 0), NO_ERROR);
  DATETIME dt = now();
  EXPECT_EQ(dt.hours, 10);
  EXPECT_EQ(dt.minutes, 15);
  EXPECT_EQ(dt.seconds, 0);
  EXPECT_EQ(dt.day, 5);
  EXPECT_EQ(dt.month, 3);
  EXPECT_EQ(dt.year, 2024);

  EXPECT_EQ(set_calendar_date(12, 31), NO_ERROR);
  dt = now();
  EXPECT_EQ(dt.day, 31);
  EXPECT_EQ(dt.month, 12);
  EXPECT_EQ(dt.year, 2024);
  EXPECT_EQ(dt.weekday, 2);  // a Tuesday
  EXPECT_EQ(dt.hours, 10);
  EXPECT_EQ(dt.minutes, 15);
}

TEST(SetClock, ADateThatDoesNotExistLeavesTheClockAlone) {
  tvx::testing::VirtualDesktop desktop(LocalTime{2023, 1, 30, 8, 0, 0, 0, 1});
  EXPECT_NE(set_calendar_date(2, 30), NO_ERROR);
  EXPECT_NE(set_calendar_date(2, 29), NO_ERROR);  // 2023 is no leap year
  EXPECT_NE(set_time_of_day(24, 0, 0), NO_ERROR);
  const DATETIME dt = now();
  EXPECT_EQ(dt.day, 30);
  EXPECT_EQ(dt.month, 1);
  EXPECT_EQ(dt.hours, 8);
}

}  // namespace
}  // namespace tvx::clk
