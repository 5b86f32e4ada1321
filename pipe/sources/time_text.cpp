// The time text formatter: uptime, time of day and date in the country's order.
#include "pipe/sources/time_text.h"

#include <cstdarg>
#include <cstring>

namespace tvx::pipe {

namespace {

// Appends printf output to the text, never past its end.
class Writer {
 public:
  // Keeps a reference to the caller's array, so every add writes straight into the final text;
  // emptying it here lets each add append with strlen.
  explicit Writer(char (&out)[kTextSize]) : out_(out) { out_[0] = '\0'; }
  __attribute__((format(printf, 2, 3))) void add(const char* format, ...) {
    const size_t used = std::strlen(out_);
    // Once only the terminator's byte is left, nothing more can fit, so later parts are dropped.
    // vsnprintf also cuts a part that fits only partly.
    if (used + 1 >= kTextSize) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(out_ + used, kTextSize - used, format, args);
    va_end(args);
  }

 private:
  char (&out_)[kTextSize];
};

template <size_t N>
const char* name(const char (&table)[N][kNameTextSize], int index) {
  // An index outside the table gives an empty name rather than reading past it. For example, month
  // 0 becomes index -1.
  return index >= 0 && index < static_cast<int>(N) ? table[index] : "";
}

// Splits the millisecond count step by step. For example, 90061000 ms gives s 90061, seconds 1, m
// 1501, minutes 1 and h 25; with days this is "1 day " and then "1:01" (separator ':'), and with
// seconds ":01" follows.
void uptime(Writer& w, const TimeReading& r, ULONG options) {
  const char* sep = r.country.time_separator;
  const uint64_t s = r.uptime_ms / 1000;
  const unsigned seconds = static_cast<unsigned>(s % 60);
  const uint64_t m = s / 60;
  const unsigned minutes = static_cast<unsigned>(m % 60);
  uint64_t h = m / 60;
  if (options & CELL_OPTION2) {
    const uint64_t d = h / 24;
    // "day" takes an "s" only from 2 days on, and 0 days writes nothing.
    if (d != 0) w.add("%llu day%s ", static_cast<unsigned long long>(d), d > 1 ? "s" : "");
    h %= 24;
  }
  w.add("%llu%s%02u", static_cast<unsigned long long>(h), sep, minutes);
  if (options & CELL_OPTION1) w.add("%s%02u", sep, seconds);
}

void time_of_day(Writer& w, const TimeReading& r, ULONG options) {
  const char* sep = r.country.time_separator;
  int hours = r.now.hours;
  bool pm = false;
  // 12-hour clock: 0 shows as 12 am, 12 as 12 pm and 13 as 1 pm.
  if (options & CELL_OPTION2) {
    if (hours >= 12) {
      hours -= 12;
      pm = true;
    }
    if (hours == 0) hours = 12;
  }
  w.add("%i%s%02i", hours, sep, r.now.minutes);
  if (options & CELL_OPTION1) w.add("%s%02i", sep, r.now.seconds);
  if (options & CELL_OPTION2) w.add(" %s", pm ? "pm" : "am");
}

void date(Writer& w, const TimeReading& r, const SourceTexts& texts, ULONG options) {
  const char* sep = r.country.date_separator;
  if (options & CELL_OPTION1) w.add("%s, ", name(texts.week, r.now.weekday));
  const int day = r.now.day;
  const int year = (options & CELL_OPTION3) ? r.now.year : 0;
  char month[kNameTextSize] = {};
  if (options & CELL_OPTION2) {
    if (options & CELL_OPTION4) {
      std::snprintf(month, sizeof month, "%s", name(texts.month, r.now.month - 1));
      // With a month name, a space replaces the country's date separator between all parts.
      sep = " ";
    } else {
      std::snprintf(month, sizeof month, "%02i", r.now.month);
    }
  }
  // Without a month, day and year would otherwise touch or take a lone separator, so a space joins
  // them instead.
  const char* year_sep = month[0] ? sep : " ";
  // The country's format 0, 1 or 2 puts month, day and year in that order, day first, or year
  // first. Any other value leaves the date empty.
  switch (r.country.date_format) {
    case 0:
      if (month[0]) w.add("%s%s", month, sep);
      w.add("%02i", day);
      if (year) w.add("%s%02i", year_sep, year);
      break;
    case 1:
      w.add("%02i", day);
      if (month[0]) w.add("%s%s", sep, month);
      if (year) w.add("%s%02i", year_sep, year);
      break;
    case 2:
      if (year) w.add("%02i%s", year, year_sep);
      if (month[0]) w.add("%s%s", month, sep);
      w.add("%02i", day);
      break;
    default:
      break;
  }
}

}  // namespace

void time_text(char (&out)[kTextSize], const TimeReading& reading, const SourceTexts& texts, ULONG time_options,
               ULONG date_options, ULONG parts) {
  Writer w(out);
  // The uptime is never combined with a time or date, so it returns before them.
  if (parts & TIME_PART_UPTIME) {
    uptime(w, reading, time_options);
    return;
  }
  if (parts & TIME_PART_TIME) time_of_day(w, reading, time_options);
  if (parts & TIME_PART_DATE) {
    // A space separates the time of day from the date that follows it.
    if (parts & TIME_PART_TIME) w.add(" ");
    date(w, reading, texts, date_options);
  }
}

TimeReading read_clocks(const Country& country) {
  TimeReading r;
  r.country = country;
  DosGetDateTime(&r.now);
  DosQueryMsCount64(&r.uptime_ms);
  return r;
}

}  // namespace tvx::pipe
