// Date order and separators from strftime formats.
#include "platform/host/locale_dates.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tvx::host {
namespace {

TEST(AnalyseDateFormats, Table) {
  using enum DateOrder;
  struct Case {
    const char* date_format;
    const char* time_format;
    DateOrder order;
    const char* date_sep;
    const char* time_sep;
  };
  const Case cases[] = {
      {"%m/%d/%y", "%H:%M:%S", MonthDayYear, "/", ":"},        // C, en_US
      {"%d.%m.%Y", "%T", DayMonthYear, ".", ":"},              // de_DE
      {"%d/%m/%Y", "%H:%M:%S", DayMonthYear, "/", ":"},        // en_GB, fr_FR
      {"%Y-%m-%d", "%H.%M.%S", YearMonthDay, "-", "."},        // sv_SE time, fi-like
      {"%F", "%R", YearMonthDay, "-", ":"},                    // composite conversions
      {"%D", "%r", MonthDayYear, "/", ":"},
      {"%Y. %m. %d.", "%H:%M:%S", YearMonthDay, ".", ":"},     // hu_HU: spaces dropped
      {"%-d.%-m.%Y", "%-H:%M", DayMonthYear, ".", ":"},        // flags
      {"%Ey%Em%Ed", "%OH:%OM", YearMonthDay, "-", ":"},        // modifiers, no separator
      {"%d %b %Y", "%H:%M", DayMonthYear, " ", ":"},           // only a space
      // ja_JP, zh_CN: signs of several bytes between the fields
      {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%d\xe6\x97\xa5", "%H\xe6\x99\x82%M\xe5\x88\x86", YearMonthDay, "-", ":"},
      {"%Y\xeb\x85\x84 %m\xec\x9b\x94 %d\xec\x9d\xbc", "%H\xec\x8b\x9c %M\xeb\xb6\x84", YearMonthDay, "-",
       ":"},  // ko_KR
      {"%a %d %b %Y", "%I:%M:%S %p", DayMonthYear, " ", ":"},  // weekday first
      {"%d de %B de %Y", "%Hh%M", DayMonthYear, "/", ":"},     // words between fields
      {"%m%d%y", "%H%M", MonthDayYear, "/", ":"},              // nothing between fields
      {"", "", MonthDayYear, "/", ":"},
      {"%%d/%m", "%H", MonthDayYear, "/", ":"},                // "%%" is a percent sign
      {"%d/%", "%H:", MonthDayYear, "/", ":"},                 // format cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date_format) + " | " + c.time_format);
    const LocaleDates d = analyse_date_formats(c.date_format, c.time_format);
    EXPECT_EQ(d.order, c.order);
    EXPECT_EQ(d.date_separator, c.date_sep);
    EXPECT_EQ(d.time_separator, c.time_sep);
  }
}

TEST(ReadLocaleDates, UsesTheEnvironmentsLocale) {
  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "C", 1);
  const LocaleDates c = read_locale_dates();
  EXPECT_EQ(c.order, DateOrder::MonthDayYear);
  EXPECT_EQ(c.date_separator, "/");
  EXPECT_EQ(c.time_separator, ":");
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);  // not installed: the C locale stands in
  EXPECT_EQ(read_locale_dates().date_separator, "/");
  if (saved) setenv("LC_ALL", keep.c_str(), 1);
  else unsetenv("LC_ALL");
}

}  // namespace
}  // namespace tvx::host
