// Reading and writing the switcher's configuration file; see settings.h.
#include "switcher/settings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "library/tavix.h"

namespace tvx::sw {
namespace {

// The standard decimal conversion (what follows the digits is ignored, no digits give 0),
// kept within the int range so that a hostile file cannot overflow.
int decimal(const char* text) {
  if (!text) return 0;
  const long value = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool switch_on(const char* text) { return text && std::strcmp(text, "yes") == 0; }
// The filters are off only when their key says anything but "yes".
bool filter_on(const char* text) { return !text || std::strcmp(text, "yes") == 0; }
const char* yes_no(bool on) { return on ? "yes" : "no"; }

void read_main(INIFILE& ini, Settings& s) {
  auto get = [&](const char* key) { return ini.GET(kMainSection, key, nullptr); };
  s.x = decimal(get("x"));
  s.y = decimal(get("y"));
  if (const int size = decimal(get("customsize")); size > 0) s.custom_size = size;
  s.size_mode = static_cast<USHORT>(decimal(get("size")) & 3);
  const int corner = decimal(get("cornerbind"));
  s.corner = static_cast<USHORT>(corner >= 0 && corner <= 4 ? corner : 0);
  s.orientation = static_cast<ULONG>(decimal(get("orientation")) & 3);
  s.topmost = static_cast<USHORT>(decimal(get("topmost")) & 3);
  s.lock = switch_on(get("lockposition"));
  s.swap_buttons = switch_on(get("swapbuttons"));
  s.switch_list_titles = switch_on(get("switchlisttitles"));
  s.fixed_size = switch_on(get("fixedsize"));
  s.fixed_cells = static_cast<ULONG>(decimal(get("fixedcells")) & 0xFF);
  if (const char* color = get("cellcolor")) s.cell_color = TVX_COLORA2I(color);
}

// Of a key of the exception section, the index of the exception it names ("000", "001", ...
// "999", "1000": three digits at least, as written), or -1.
long exception_key(const char* key) {
  const size_t length = std::strlen(key);
  if (length < 3 || length > 9 || std::strspn(key, "0123456789") != length) return -1;
  const long index = std::strtol(key, nullptr, 10);
  char formatted[16];
  std::snprintf(formatted, sizeof formatted, "%03li", index);
  return std::strcmp(formatted, key) == 0 ? index : -1;
}

// The exceptions' values from the first exception section in one pass, as INIFILE::GET would
// find them key by key (the first line of a key wins; a line that is just the key has no
// value): a list of many thousand exceptions loads without a scan of the file per key.
std::vector<std::optional<std::string>> exception_values(INIFILE& ini, size_t count) {
  std::vector<std::optional<std::string>> values(count);
  std::vector<bool> seen(count);
  FILE* stream = ini.stream;
  std::rewind(stream);
  auto ended = [&] { return std::feof(stream) || std::ferror(stream); };
  bool found = false;
  while (!found && !ended()) {
    char* text = ini.READ();
    char* close = text[0] == '[' ? std::strchr(text + 1, ']') : nullptr;
    if (close == nullptr) continue;
    *close = '\0';
    found = std::strcmp(text + 1, kExceptionSection) == 0;
  }
  while (found && !ended()) {
    char* text = ini.READ();
    if (text[0] == '[') break;
    const char* value = nullptr;
    if (char* equals = std::strchr(text, '=')) {
      *equals = '\0';
      value = equals + 1;
      for (char* end = equals; end > text + 1 && (end[-1] == ' ' || end[-1] == '\t'); --end) end[-1] = '\0';
    }
    const long index = exception_key(text);
    if (index < 0 || static_cast<size_t>(index) >= count || seen[static_cast<size_t>(index)]) continue;
    seen[static_cast<size_t>(index)] = true;
    if (value) values[static_cast<size_t>(index)] = value;
  }
  return values;
}

std::vector<ExceptionEntry> read_exceptions(INIFILE& ini) {
  const int count = decimal(ini.GET(kExceptionSection, "count", nullptr));
  // A count beyond what the list takes is read as a list that could not be allocated.
  if (count <= 0 || static_cast<size_t>(count) > ExceptionList::kMaxEntries) return {};
  std::vector<ExceptionEntry> list(static_cast<size_t>(count));
  const std::vector<std::optional<std::string>> values = exception_values(ini, list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    if (!values[i]) continue;  // a missing key leaves an empty exception
    std::string item(*values[i]);  // parsing cuts the text in place
    ExceptionEntry& e = list[i];
    char* rest = TVX_PARSEVALUE(item.data(), e.text);
    int flags = 0;
    TVX_PARSEVALUE(rest, flags);
    e.flags = flags;
    e.length = static_cast<LONG>(std::strlen(e.text));
  }
  return list;
}

}  // namespace

Configuration read_configuration(const char* path) {
  Configuration c;
  c.settings.cell_color = TVX_COLORCOUNT() - 1;
  INIFILE ini(path, "rt");
  if (ini.is_open()) {
    // A file that opens has these off unless it says otherwise.
    c.settings.topmost = 0;
    c.settings.fixed_cells = 0;
    read_main(ini, c.settings);
    c.filters.exceptions_enabled = switch_on(ini.GET(kExceptionSection, "enabled", nullptr));
    c.exceptions = read_exceptions(ini);
    c.filters.hide_pid0 = filter_on(ini.GET(kFilterSection, "pid", nullptr));
    c.filters.hide_invisible = filter_on(ini.GET(kFilterSection, "visibility", nullptr));
    c.filters.hide_nonjumpable = filter_on(ini.GET(kFilterSection, "jump", nullptr));
  }
  TVX_LOADFONTCFG(kFontSection, &c.settings.desc_font, &ini);
  return c;
}

void write_configuration(FILE* out, const Settings& s, const FilterSettings& filters,
                         const std::vector<ExceptionEntry>& exceptions, LONG x, LONG y) {
  std::fprintf(out,
               "[%s]\nx=%i\ny=%i\norientation=%i\nsize=%i\ncustomsize=%i\ncornerbind=%i\ntopmost=%i\n"
               "lockposition=%s\nswapbuttons=%s\nswitchlisttitles=%s\ncellcolor=%s\nfixedsize=%s\nfixedcells=%i\n\n",
               kMainSection, int(x), int(y), int(s.orientation), int(s.size_mode), int(s.custom_size), int(s.corner),
               int(s.topmost), yes_no(s.lock), yes_no(s.swap_buttons), yes_no(s.switch_list_titles),
               TVX_COLORNAME(s.cell_color), yes_no(s.fixed_size), int(s.fixed_cells));
  std::fprintf(out, "[%s]\nenabled=%s\ncount=%i", kExceptionSection, yes_no(filters.exceptions_enabled),
               int(exceptions.size()));
  for (size_t i = 0; i < exceptions.size(); ++i) {
    const ExceptionEntry& e = exceptions[i];
    std::fprintf(out, "\n%03i=%.*s,%i", int(i), int(sizeof e.text - 1), e.text, int(e.flags));
  }
  std::fprintf(out, "\n\n");
  std::fprintf(out, "[%s]\n%s=%s\n%s=%s\n%s=%s\n\n", kFilterSection, "pid", yes_no(filters.hide_pid0), "visibility",
               yes_no(filters.hide_invisible), "jump", yes_no(filters.hide_nonjumpable));
  TVX_SAVEFONTCFG(kFontSection, &s.desc_font, out);
}

POINTL saved_position(LONG x, LONG y, LONG cx, LONG cy, ULONG orientation) {
  auto far_end = [](LONG at, LONG extent) {
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{at} + extent - 12, INT32_MIN, INT32_MAX));
  };
  if (orientation == 2) x = far_end(x, cx);
  if (orientation == 1) y = far_end(y, cy);
  return POINTL{x, y};
}

}  // namespace tvx::sw
