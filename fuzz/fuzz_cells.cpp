// libFuzzer target: any bytes as the Pipe Monitor's configuration file. Loads it as the
// program does (settings, default number format, cells, names, error texts, fonts), checks
// that every loaded value stays in its bounds, and writes the configuration back out and
// loads that again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/input_file.h"
#include "pipe/core/cells_config.h"
#include "pipe/core/config_io.h"

namespace {

using namespace tvx::pipe;
using tvx::fuzz::InputFile;

template <size_t N>
void check_text(const char (&text)[N]) {
  if (memchr(text, '\0', N) == nullptr) std::abort();
}

void check(const Settings& s, const std::vector<CELL>& cells) {
  if (cells.size() > static_cast<size_t>(kMaxCells)) std::abort();
  if (s.size < 0 || s.size > 3 || s.topmost < 0 || s.topmost > 3 || s.cornerbind < 0 || s.cornerbind > 4) std::abort();
  if (s.orientation < 0 || s.orientation > 1 || s.customsize < 1) std::abort();
  for (const auto& name : s.texts.week) check_text(name);
  for (const auto& name : s.texts.month) check_text(name);
  for (const auto& text : s.texts.errors) check_text(text);
  for (const CELL& c : cells) {
    if (c.type < 0 || c.type >= TYPE_COUNT || c.textcolor < 0 || c.textcolor > 16 || c.cellcolor < 0 ||
        c.cellcolor > 16)
      std::abort();
    check_text(c.name);
    check_text(c.prefix);
    check_text(c.empty);
    check_text(c.clickapp);
    check_text(c.changeapp);
    check_text(c.logfile);
    check_text(c.data);
    check_text(c.numbers.mbsuffix);
    check_text(c.numbers.kbsuffix);
    check_text(c.numbers.bsuffix);
    for (const COLORRULE& r : c.colorrules) {
      if (r.op < 0 || r.op > 3) std::abort();
      check_text(r.value);
    }
    if (c.work->log.capacity > static_cast<size_t>(kMaxLogKb) * 1024) std::abort();
  }
}

// Loads path, checks the result, and writes it into out.
void load_and_write(const char* path, InputFile& out) {
  Settings settings = builtin_settings();
  const std::vector<CELL> cells = load_configuration(path, settings, true);
  check(settings, cells);
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  write_configuration(stream, settings, cells, settings.x, settings.y);
  std::fclose(stream);
  out.load(text, size);
  std::free(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile input("tvx-fuzz-cells-in");
  static InputFile written("tvx-fuzz-cells-out");
  static InputFile again("tvx-fuzz-cells-again");
  if (!input.load(data, size)) return 0;
  load_and_write(input.path, written);
  load_and_write(written.path, again);
  return 0;
}
