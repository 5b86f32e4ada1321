// The order of day, month and year and the date and time separators of the user's LC_TIME
// locale, found by reading its date and time formats (nl_langinfo D_FMT and T_FMT).
#pragma once

#include <string>
#include <string_view>

namespace tvx::host {

enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

struct LocaleDates {
  DateOrder order = DateOrder::MonthDayYear;
  std::string date_separator = "/";  // one character
  std::string time_separator = ":";  // one character
};

// Reads strftime formats. Composite conversions (%D, %F, %T, %R, %r) are expanded, flags,
// widths and E/O modifiers skipped. The order is that of the first day, month and year
// conversions: year first with month before day is year-month-day; otherwise day before
// month is day-month-year; anything else month-day-year. A separator is the text between the
// first two date fields (hour and minute for the time), spaces dropped when something else
// is left: one ASCII character is used as it is and only spaces give " ". Where the formats
// give no such separator (none at all, a word, a multi-byte character such as the CJK year
// and hour signs), the digits would run together: the date takes "/", or "-" in year-first
// order, and the time ":".
LocaleDates analyse_date_formats(std::string_view date_format, std::string_view time_format);

// analyse_date_formats() of the locale that LC_ALL, LC_TIME or LANG name (the "C" locale
// when they name none that is installed). Leaves the process locale untouched.
LocaleDates read_locale_dates();

}  // namespace tvx::host
