// libFuzzer target: any bytes as the task switcher's configuration file, read through the
// library's reader as the program reads it (the bar, the exception list, the filters, the
// description font). Checks that every value read stays in its bounds, that what a save
// writes reads back into the same file text, and runs the exceptions read over switch-list
// entries titled with pieces of the input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/input_file.h"
#include "library/tavix.h"
#include "switcher/model/filter.h"
#include "switcher/settings.h"

namespace {

using namespace tvx::sw;
using tvx::fuzz::InputFile;

void require(bool ok) {
  if (!ok) std::abort();
}

void check(const Configuration& c) {
  const Settings& s = c.settings;
  require(s.orientation <= 3 && s.size_mode <= 3 && s.corner <= 4 && s.topmost <= 3 && s.fixed_cells <= 255);
  require(s.custom_size > 0 && s.cell_color >= 0 && s.cell_color < TVX_COLORCOUNT());
  require(std::memchr(s.desc_font.szFacename, '\0', sizeof s.desc_font.szFacename) != nullptr);
  require(c.exceptions.size() <= ExceptionList::kMaxEntries);
  for (const ExceptionEntry& e : c.exceptions) {
    require(std::memchr(e.text, '\0', sizeof e.text) != nullptr);
    require(e.length == static_cast<LONG>(std::strlen(e.text)));
  }
}

std::string saved(const Configuration& c) {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  write_configuration(stream, c.settings, c.filters, c.exceptions, c.settings.x, c.settings.y);
  std::fclose(stream);
  std::string result(text, size);
  std::free(text);
  return result;
}

// Entries titled with the input's first bytes, and with each exception's own text.
void filter(const Configuration& c, const uint8_t* data, size_t size) {
  ExceptionList list;
  list.assign(c.exceptions);
  SWCNTRL entry{};
  std::memcpy(entry.szSwtitle, data, std::min(size, sizeof entry.szSwtitle));
  entry.uchVisibility = size > 0 ? data[0] % 3 : 0;
  entry.fbJump = size > 1 ? data[1] % 3 : 0;
  entry.idProcess = size > 2 ? data[2] : 0;
  filter_entry(entry, c.filters, list);
  require(entry.szSwtitle[sizeof entry.szSwtitle - 1] == '\0' || !c.filters.exceptions_enabled);
  for (size_t i = 0; i < c.exceptions.size() && i < 64; ++i) {
    const int found = list.find(c.exceptions[i].text);
    require(found >= static_cast<int>(i) && matches(c.exceptions[static_cast<size_t>(found)], c.exceptions[i].text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile input("tvx-fuzz-switcher-in");
  static InputFile written("tvx-fuzz-switcher-out");
  if (!input.load(data, size)) return 0;
  const Configuration first = read_configuration(input.path);
  check(first);
  const std::string text = saved(first);
  if (!written.load(text.data(), text.size())) return 0;
  const Configuration again = read_configuration(written.path);
  check(again);
  require(saved(again) == text);
  filter(first, data, size);
  return 0;
}
