// strftime format analysis, and the LC_TIME formats of the environment's locale.
#include "platform/host/locale_dates.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tvx::host {
namespace {

// Other stands for every remaining conversion (seconds, weekday names, AM/PM), which still becomes
// a piece.
enum class Field { Day, Month, Year, Hour, Minute, Other };

struct Piece {
  Field field;
  std::string before;  // literal text since the previous conversion
};

// The text each composite conversion stands for; empty for every other letter, which tokenize then
// treats as a single conversion.
std::string_view expansion(char conversion) {
  switch (conversion) {
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    case 'r': return "%I:%M:%S %p";
    default: return {};
  }
}

Field classify(char conversion) {
  switch (conversion) {
    case 'd': case 'e': return Field::Day;
    case 'm': case 'b': case 'B': case 'h': return Field::Month;
    case 'y': case 'Y': case 'C': case 'G': case 'g': return Field::Year;
    case 'H': case 'I': case 'k': case 'l': return Field::Hour;
    case 'M': return Field::Minute;
    default: return Field::Other;
  }
}

// literal carries across the recursion, so text before a composite joins the text inside it in the
// next piece's before. Text after the last conversion is never stored.
void tokenize(std::string_view format, std::vector<Piece>& pieces, std::string& literal, int depth = 0) {
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      literal += format[i];
      continue;
    }
    // Flags, then a width, then an E or O modifier are stepped over to reach the letter, so "%-d"
    // and "%Od" both classify as 'd'.
    size_t j = i + 1;
    while (j < format.size() && std::string_view("-_0^#").find(format[j]) != std::string_view::npos) ++j;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
    if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;
    // A trailing '%' with no conversion letter ends the scan.
    if (j >= format.size()) break;
    const char conversion = format[j];
    i = j;
    if (conversion == '%') {
      literal += '%';
    } else if (conversion == 'n' || conversion == 't') {
      literal += ' ';
    } else if (!expansion(conversion).empty() && depth == 0) {
      // A composite is expanded one level only; at depth 1 a composite letter would become a
      // single Other piece.
      tokenize(expansion(conversion), pieces, literal, depth + 1);
    } else {
      // "%d.%m.%Y" gives Day with "", Month with "." and Year with ".".
      pieces.push_back(Piece{classify(conversion), literal});
      literal.clear();
    }
  }
}

std::vector<Piece> pieces_of(std::string_view format) {
  std::vector<Piece> pieces;
  std::string literal;
  tokenize(format, pieces, literal);
  return pieces;
}

// Spaces are dropped first: only spaces give " ", and no text gives "". One printable ASCII
// non-alphanumeric character is kept, so ". " gives ".". Letters, words and multi-byte characters
// give "".
std::string separator_of(const std::string& between) {
  std::string kept;
  for (char c : between) {
    if (c != ' ') kept += c;
  }
  if (kept.empty()) return between.empty() ? "" : " ";
  const unsigned char c = static_cast<unsigned char>(kept[0]);
  if (kept.size() == 1 && c < 0x80 && std::isprint(c) && !std::isalnum(c)) return kept;
  return "";
}

// The separator before the second of the given fields, when the first precedes it directly.
std::string separator_between(const std::vector<Piece>& pieces, bool (*wanted)(Field)) {
  // before holds only the text after the conversion just ahead, wanted or not, so an Other piece
  // between two fields ends what is seen.
  int seen = 0;
  for (const Piece& p : pieces) {
    if (!wanted(p.field)) continue;
    if (++seen == 2) return separator_of(p.before);
  }
  return "";
}

// -1 means the field is absent, and analyse_date_formats relies on that in its comparisons.
int first_index(const std::vector<Piece>& pieces, Field f) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].field == f) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

LocaleDates analyse_date_formats(std::string_view date_format, std::string_view time_format) {
  LocaleDates out;
  const auto date = pieces_of(date_format);
  const int day = first_index(date, Field::Day);
  const int month = first_index(date, Field::Month);
  const int year = first_index(date, Field::Year);
  // A year must precede whichever of day and month are present. "%Y-%m-%d" (year 0, month 1, day
  // 2) gives year-month-day with "-". "%d.%m.%Y" gives day-month-year with ".". "%m/%d/%y" keeps
  // the default month-day-year.
  const bool year_first = year >= 0 && (day < 0 || year < day) && (month < 0 || year < month);
  if (year_first && month >= 0 && (day < 0 || month < day)) {
    out.order = DateOrder::YearMonthDay;
  } else if (day >= 0 && month >= 0 && day < month) {
    out.order = DateOrder::DayMonthYear;
  }
  out.date_separator = separator_between(
      date, [](Field f) { return f == Field::Day || f == Field::Month || f == Field::Year; });
  // The fallback reads the order chosen above, so the order must be settled first.
  if (out.date_separator.empty()) out.date_separator = out.order == DateOrder::YearMonthDay ? "-" : "/";
  out.time_separator =
      separator_between(pieces_of(time_format), [](Field f) { return f == Field::Hour || f == Field::Minute; });
  if (out.time_separator.empty()) out.time_separator = ":";
  return out;
}

namespace {

// The formats of the locale the environment names (loading a locale opens and maps its
// files: a clock asks every second).
LocaleDates load_locale_dates() {
  // The empty name takes the locale from the environment. If that fails, "C" is tried, and if both
  // fail the C formats are analysed directly.
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (!loc) return analyse_date_formats("%m/%d/%y", "%H:%M:%S");
  // The strings from nl_langinfo_l belong to loc, so they are analysed before freelocale.
  const LocaleDates dates = analyse_date_formats(nl_langinfo_l(D_FMT, loc), nl_langinfo_l(T_FMT, loc));
  freelocale(loc);
  return dates;
}

}  // namespace

LocaleDates read_locale_dates() {
  // Kept per naming of the locale: the same names give the same formats.
  struct Kept {
    std::mutex lock;
    bool valid = false;
    std::string names;  // LC_ALL, LC_TIME and LANG when the formats were read
    LocaleDates dates;
  };
  static Kept* kept = new Kept;  // kept to the very end: threads may still ask
  std::string names;
  // Each value is followed by a NUL, so unset and empty read alike, while ("ab", "") and ("a",
  // "b") still give different keys.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    names += value ? value : "";
    names += '\0';
  }
  // The lock covers the compare, the reload and the copy returned, so concurrent callers never see
  // half-replaced dates.
  std::lock_guard guard(kept->lock);
  if (!kept->valid || kept->names != names) {
    kept->dates = load_locale_dates();
    kept->names = std::move(names);
    kept->valid = true;
  }
  return kept->dates;
}

}  // namespace tvx::host
