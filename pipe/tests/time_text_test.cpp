// Time texts: the clock, calendar and uptime examples (day.month.year with "." and ":"),
// the other date orders, a country without settings, and an uptime past 49.7 days.
#include "pipe/sources/time_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tvx::pipe {
namespace {

// Clock and uptime read the same option bits: CELL_OPTION2 is AMPM for the clock and DAYS for
// uptime.
constexpr ULONG SECONDS = CELL_OPTION1, AMPM = CELL_OPTION2, DAYS = CELL_OPTION2;
constexpr ULONG WEEKDAY = CELL_OPTION1, MONTH = CELL_OPTION2, YEAR = CELL_OPTION3, NAME = CELL_OPTION4;

// A fixed moment, Tuesday 5 March 2024, with day.month.year order (1) and "." and ":" separators;
// only the time and the date order vary.
TimeReading at(int h, int min, int s, ULONG date_format = 1) {
  TimeReading r;
  r.now.hours = UCHAR(h);
  r.now.minutes = UCHAR(min);
  r.now.seconds = UCHAR(s);
  r.now.day = 5;
  r.now.month = 3;
  r.now.year = 2024;
  r.now.weekday = 2;  // Tuesday
  r.country.date_format = date_format;
  r.country.date_separator[0] = '.';
  r.country.time_separator[0] = ':';
  return r;
}

std::string text(const TimeReading& r, ULONG time_options, ULONG date_options, ULONG parts) {
  // The names are built once; they give "Tue" and "Mar".
  static const SourceTexts names = builtin_settings().texts;
  char out[kTextSize];
  time_text(out, r, names, time_options, date_options, parts);
  return out;
}

TEST(TimeText, ClockInTwentyFourHourAndAmPm) {
  struct Case {
    int h, m, s;
    ULONG options;
    const char* shown;
  } cases[] = {
      {0, 30, 5, AMPM | SECONDS, "12:30:05 am"},
      {12, 15, 0, AMPM, "12:15 pm"},
      {13, 5, 0, AMPM, "1:05 pm"},
      {9, 7, 0, 0, "9:07"},
      {23, 59, 59, SECONDS, "23:59:59"},
  };
  // With AMPM, hour 0 shows as 12 am, 12 as 12 pm and 13 as 1 pm. Hours never get a leading zero,
  // e.g. "9:07".
  for (const Case& c : cases) EXPECT_EQ(text(at(c.h, c.m, c.s), c.options, 0, TIME_PART_TIME), c.shown);
}

TEST(TimeText, UptimeWithDaysAndSecondsAndPastTheOldWrap) {
  constexpr uint64_t kDay = 86400000, kHour = 3600000, kMinute = 60000, kSecond = 1000;
  struct Case {
    uint64_t ms;
    ULONG options;
    const char* shown;
  } cases[] = {
      {kDay + kHour + kMinute + kSecond, 0, "25:01"},
      {kDay + kHour + kMinute + kSecond, DAYS, "1 day 1:01"},
      {kDay + kHour + kMinute + kSecond, DAYS | SECONDS, "1 day 1:01:01"},
      {2 * kDay, DAYS, "2 days 0:00"},
      {999, SECONDS, "0:00:00"},
      {4294967296ull + kMinute, DAYS, "49 days 17:03"},  // 32 bits of milliseconds would show 0:01
      {400 * kDay + 5 * kHour, DAYS, "400 days 5:00"},
      {400 * kDay, 0, "9600:00"},
  };
  for (const Case& c : cases) {
    TimeReading r = at(0, 0, 0);
    r.uptime_ms = c.ms;
    // All three parts are asked for, yet only the uptime appears.
    EXPECT_EQ(text(r, c.options, 0, TIME_PART_UPTIME | TIME_PART_TIME | TIME_PART_DATE), c.shown) << c.ms;
  }
}

// As the cases show, order 0 is month.day.year, 1 is day.month.year and 2 is year.month.day. NAME
// swaps the month digits and separators for spaces around the name. A year without a month is set
// apart by a space.
TEST(TimeText, CalendarByOptionsAndCountryOrder) {
  struct Case {
    ULONG date_format;
    ULONG options;
    const char* shown;
  } cases[] = {
      {1, 0, "05"},
      {1, MONTH, "05.03"},
      {1, MONTH | YEAR, "05.03.2024"},
      {1, MONTH | YEAR | NAME, "05 Mar 2024"},
      {1, YEAR, "05 2024"},
      {1, WEEKDAY, "Tue, 05"},
      {1, NAME, "05"},  // a month name needs the month
      {2, WEEKDAY | MONTH | YEAR | NAME, "Tue, 2024 Mar 05"},
      {2, MONTH | YEAR, "2024.03.05"},
      {0, MONTH | YEAR, "03.05.2024"},
      {0, YEAR, "05 2024"},
      {7, WEEKDAY | MONTH | YEAR, "Tue, "},  // an unknown order shows no date digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(at(0, 0, 0, c.date_format), 0, c.options, TIME_PART_DATE), c.shown)
        << c.date_format << " " << c.options;
  }
}

TEST(TimeText, LogStampAndAFailedCountryQuery) {
  EXPECT_EQ(text(at(14, 5, 9), SECONDS, MONTH | YEAR, TIME_PART_TIME | TIME_PART_DATE), "14:05:09 05.03.2024");
  TimeReading none = at(14, 5, 9);
  none.country = Country{};
  // An empty Country has no separators and order 0, so the parts run together and the date starts
  // with the month: 03052024.
  EXPECT_EQ(text(none, SECONDS, MONTH | YEAR, TIME_PART_TIME | TIME_PART_DATE), "140509 03052024");
}

}  // namespace
}  // namespace tvx::pipe
