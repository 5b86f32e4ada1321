// libFuzzer target: any bytes as a configuration file. Reads it line by line, looks keys up
// the way the programs do (GET, GETNEXT, font sections) and walks the values as lists with
// both forms of TVX_PARSEVALUE. The file lives in a memfd, so nothing is left on disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz/input_file.h"
#include "library/tavix.h"

namespace {

// Walks a value as programs walk their lists: a bounded number of items, both forms.
void walk_lists(const char* value) {
  if (value == nullptr) return;
  char copy[256];
  std::snprintf(copy, sizeof copy, "%s", value);
  char* rest = copy;
  for (int items = 0; rest != nullptr && items < 32; ++items) {
    int number = 0;
    rest = TVX_PARSEVALUE(rest, number);
  }
  std::snprintf(copy, sizeof copy, "%s", value);
  rest = copy;
  for (int items = 0; rest != nullptr && items < 32; ++items) {
    char name[8];
    rest = TVX_PARSEVALUE(rest, name);
    TVX_COLORA2I(name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tvx::fuzz::InputFile input("tavix-fuzz-config");
  if (!input.load(data, size)) return 0;

  INIFILE reader(input.path, "rt");
  if (!reader.is_open()) return 0;
  while (!std::feof(reader.stream) && !std::ferror(reader.stream)) reader.READ();

  static const char* const lookups[][2] = {
      {"Tavix_Piper", "x"},     {"Tavix_Piper", "cellcolor"}, {"cells", "cell000"}, {"numbers", "units"},
      {"misc", "days"},         {"s", "k"},                   {"", ""},             {"[", "="},
  };
  for (const auto& lookup : lookups) {
    walk_lists(reader.GET(lookup[0], lookup[1], nullptr));
    walk_lists(reader.GETNEXT(lookup[1]));
  }
  FATTRS font;
  TVX_LOADFONTCFG("desc_font", &font, &reader);

  char path[300];
  TVX_CFGFILENAME(path, reader.GET("Tavix_Piper", "file", ""));
  return 0;
}
