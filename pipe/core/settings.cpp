// Bar-wide settings, names and error texts: built-in values, reading, writing, and the
// error texts' one substitution.
#include "pipe/core/settings.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "pipe/core/numbers.h"

namespace tvx::pipe {

namespace {

// The section that holds the bar-wide keys; number() reads from it and write_bar_settings writes
// it under the same name.
constexpr const char* kSection = "Tavix_Piper";

struct ErrorEntry {
  const char* key;
  const char* text;
};
// Indexed by the ErrorText values, so the entries keep the enum's order. The built-in text also
// decides in format_error_text whether a text takes an argument: only entries whose built-in text
// holds "%s" get one.
constexpr ErrorEntry kErrors[ERROR_TEXT_COUNT] = {
    {"APM_CantInit", "APM error"},
    {"P3E_UnknownHost", "unknown host %s"},
    {"P3E_Socket", "can't create socket"},
    {"P3E_CantReach", "can't reach %s"},
    {"P3E_UserSnd", "error sending username %s"},
    {"P3E_UserRcv", "error receiving reply for username %s"},
    {"P3E_User", "no such user: %s"},
    {"P3E_PasswordSnd", "error sending password for user %s"},
    {"P3E_PasswordRcv", "error receiving PASS reply for user %s"},
    {"P3E_Password", "wrong password for %s"},
    {"P3E_StatSnd", "error sending STAT command for %s"},
    {"P3E_StatRcv", "error receiving STAT reply for user %s"},
    {"P3E_Stat", "can't make STAT for %s"},
};

constexpr const char* kWeek[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonth[12] = {"Jan",  "Feb", "Mar", "Apr", "May", "June",
                                    "July", "Aug", "Sep", "Oct", "Nov", "Dec"};

// snprintf with "%s" cuts the text to N-1 characters and always ends it with a terminator, so a
// 40-character value in a 32-byte name field keeps its first 31.
template <size_t N>
void copy_text(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from);
}

// A decimal value as the reader gives it; missing gives 0, numbers beyond 32 bits the
// nearest 32-bit value.
LONG decimal(const char* text) {
  if (text == nullptr) return 0;
  // strtol gives 0 for text without leading digits, so "abc" reads as 0. The clamp matters where
  // long is wider than 32 bits: "5000000000" becomes INT_MAX.
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<LONG>(value);
}

LONG number(INIFILE& reader, const char* key) { return decimal(reader.GET(kSection, key, nullptr)); }

// Splits a list of names into the first entries of names; the rest keep theirs.
template <size_t Count>
void read_name_list(INIFILE& reader, const char* key, char (&names)[Count][kNameTextSize]) {
  // The value is copied into a writable local buffer before it is split; a list longer than 255
  // characters is cut there. Splitting stops after Count names, or once the parser returns a null
  // rest.
  const char* value = reader.GET("misc", key, nullptr);
  if (value == nullptr) return;
  char list[256];
  copy_text(list, value);
  char* rest = list;
  for (size_t i = 0; i < Count && rest != nullptr; ++i) rest = TVX_PARSEVALUE(rest, names[i]);
}

template <size_t Count>
void write_name_list(FILE* out, const char (&names)[Count][kNameTextSize]) {
  for (size_t i = 0; i < Count; ++i) {
    // strnlen bounds each name to its field even without a terminator. Names are separated by
    // commas and the last one ends the line, so seven day names give six commas.
    std::fprintf(out, "%.*s%c", static_cast<int>(strnlen(names[i], kNameTextSize)), names[i],
                 i + 1 < Count ? ',' : '\n');
  }
}

}  // namespace

// An index outside the table gives an empty string rather than reading past kErrors.
const char* error_key(int which) { return which >= 0 && which < ERROR_TEXT_COUNT ? kErrors[which].key : ""; }
const char* builtin_error_text(int which) { return which >= 0 && which < ERROR_TEXT_COUNT ? kErrors[which].text : ""; }

Settings builtin_settings() {
  Settings s;
  // The cell colour defaults to the last index of the library's colour table; the next lines copy
  // every built-in text into place.
  s.cellcolor = TVX_COLORCOUNT() - 1;
  s.texts.numbers = builtin_number_format();
  for (int d = 0; d < 7; ++d) copy_text(s.texts.week[d], kWeek[d]);
  for (int m = 0; m < 12; ++m) copy_text(s.texts.month[m], kMonth[m]);
  for (int e = 0; e < ERROR_TEXT_COUNT; ++e) copy_text(s.texts.errors[e], kErrors[e].text);
  TVX_LOADFONTCFG("desc_font", &s.desc_font, nullptr);
  TVX_LOADFONTCFG("pipe_font", &s.pipe_font, nullptr);
  return s;
}

void read_bar_settings(INIFILE& reader, Settings& s) {
  s.x = number(reader, "x");
  s.y = number(reader, "y");
  // A missing or non-positive customsize keeps the value already in s.
  if (const LONG custom = number(reader, "customsize"); custom > 0) s.customsize = custom;
  // The masks map any stored number into its range: size 5 becomes 1, and orientation keeps only
  // its lowest bit.
  s.size = number(reader, "size") & 3;
  const SHORT corner = static_cast<SHORT>(number(reader, "cornerbind"));
  // The value is first narrowed to SHORT, then any corner outside 0 to 4 falls back to 0 (off).
  s.cornerbind = corner < 0 || corner > 4 ? 0 : corner;
  s.orientation = number(reader, "orientation") & 1;
  s.topmost = number(reader, "topmost") & 3;
  const char* lock = reader.GET(kSection, "lockposition", nullptr);
  // Only the exact text "yes" locks the position; any other value, or none, unlocks it.
  s.lockposition = lock != nullptr && std::strcmp(lock, "yes") == 0;
  if (const char* cell = reader.GET(kSection, "cellcolor", nullptr)) s.cellcolor = TVX_COLORA2I(cell);
  if (const char* text = reader.GET(kSection, "textcolor", nullptr)) s.textcolor = TVX_COLORA2I(text);
}

void read_default_numbers(INIFILE& reader, Settings& s) {
  const char* value = reader.GET("numbers", "default", nullptr);
  if (value == nullptr) return;
  char copy[256];
  // parse_number_format cuts its text in place, so it gets a writable copy of the reader's value.
  copy_text(copy, value);
  parse_number_format(copy, s.texts.numbers);
}

void read_names(INIFILE& reader, Settings& s) {
  read_name_list(reader, "week", s.texts.week);
  read_name_list(reader, "month", s.texts.month);
}

void read_error_texts(INIFILE& reader, Settings& s) {
  for (int e = 0; e < ERROR_TEXT_COUNT; ++e) {
    const char* value = reader.GET("errors", kErrors[e].key, nullptr);
    // Empty values are skipped too, so a key left blank keeps the built-in text.
    if (value != nullptr && value[0] != '\0') copy_text(s.texts.errors[e], value);
  }
}

void write_bar_settings(FILE* out, const Settings& s, LONG x, LONG y) {
  // x and y come from the caller rather than from s, since save passes the window's current place,
  // adjusted for a bar that grows left.
  std::fprintf(out,
               "[%s]\nx=%i\ny=%i\norientation=%i\nsize=%i\ncustomsize=%i\ncornerbind=%i\ntopmost=%i\n"
               "lockposition=%s\ncellcolor=%s\ntextcolor=%s\n\n",
               kSection, x, y, s.orientation, s.size, s.customsize, s.cornerbind, s.topmost,
               s.lockposition ? "yes" : "no", TVX_COLORNAME(s.cellcolor), TVX_COLORNAME(s.textcolor));
  std::fprintf(out, "[%s]\n%s=", "numbers", "default");
  write_number_format(out, s.texts.numbers);
  std::fputs("\n\n", out);
}

void write_fonts_names_errors(FILE* out, const Settings& s) {
  TVX_SAVEFONTCFG("desc_font", &s.desc_font, out);
  TVX_SAVEFONTCFG("pipe_font", &s.pipe_font, out);
  std::fprintf(out, "[%s]\nweek=", "misc");
  write_name_list(out, s.texts.week);
  std::fputs("month=", out);
  write_name_list(out, s.texts.month);
  std::fprintf(out, "\n[%s]\n", "errors");
  for (int e = 0; e < ERROR_TEXT_COUNT; ++e) {
    std::fprintf(out, "%s=%.*s\n", kErrors[e].key, static_cast<int>(strnlen(s.texts.errors[e], kErrorTextSize)),
                 s.texts.errors[e]);
  }
}

void format_error_text(char* out, size_t capacity, const SourceTexts& texts, int which, const char* argument) {
  if (capacity == 0) return;
  out[0] = '\0';
  if (which < 0 || which >= ERROR_TEXT_COUNT) return;
  const char* text = texts.errors[which];
  const size_t length = strnlen(text, kErrorTextSize);
  // Whether to substitute is taken from the built-in text, not from the file's text. So "%s" in a
  // replacement for P3E_Socket, whose built-in text has none, is printed literally.
  const bool takes_argument = std::strstr(kErrors[which].text, "%s") != nullptr;
  const char* slot = takes_argument ? std::strstr(text, "%s") : nullptr;
  // A "%s" found beyond the bounded length lies outside the field's text and counts as absent.
  if (slot == nullptr || slot >= text + length) {
    std::snprintf(out, capacity, "%.*s", static_cast<int>(length), text);
    return;
  }
  // The text before the slot, the argument (empty when null), then everything after the two slot
  // characters. Example: "can't reach %s" with "mail.example" gives "can't reach mail.example".
  // Any later "%s" is copied as it stands.
  std::snprintf(out, capacity, "%.*s%s%.*s", static_cast<int>(slot - text), text, argument ? argument : "",
                static_cast<int>(text + length - slot - 2), slot + 2);
}

}  // namespace tvx::pipe
