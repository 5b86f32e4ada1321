// The sixteen named colours (index in memory, name in files, platform value for drawing)
// and the fixed texts of every program's About page.
#include <cstring>

#include "library/tavix.h"

namespace {

struct NamedColor {
  const char* name;
  LONG value;
};

constexpr NamedColor colors[] = {
    {"white", CLR_WHITE},         {"palegray", CLR_PALEGRAY}, {"blue", CLR_BLUE},
    {"red", CLR_RED},             {"pink", CLR_PINK},         {"green", CLR_GREEN},
    {"cyan", CLR_CYAN},           {"yellow", CLR_YELLOW},     {"darkgray", CLR_DARKGRAY},
    {"darkblue", CLR_DARKBLUE},   {"darkred", CLR_DARKRED},   {"darkpink", CLR_DARKPINK},
    {"darkgreen", CLR_DARKGREEN}, {"darkcyan", CLR_DARKCYAN}, {"brown", CLR_BROWN},
    {"black", CLR_BLACK},
};
constexpr int color_count = sizeof colors / sizeof colors[0];
static_assert(color_count == 16);

// Entries 3-9 are the keys of a font section (fontcfg.cpp writes and reads them).
constexpr const char* strings[] = {
    "Tavix desktop accessories",
    "Written by the Tavix developers",
    "Questions and bug reports:\nthe Tavix issue tracker",
    "fsSelection",
    "lMatch",
    "szFacename",
    "idRegistry",
    "lMaxBaselineExt",
    "lAveCharWidth",
    "fsType",
};
constexpr int string_count = sizeof strings / sizeof strings[0];

// Indexes come from callers that keep them in memory; one that lies outside the table
// reads as white, the colour every unknown name stands for, rather than past the table.
const NamedColor& color_at(int index) { return colors[index >= 0 && index < color_count ? index : 0]; }

}  // namespace

const char* TVX_STRINGS(int index) { return index >= 0 && index < string_count ? strings[index] : ""; }

int TVX_COLORCOUNT() { return color_count; }

const char* TVX_COLORNAME(int index) { return color_at(index).name; }

LONG TVX_COLORVALUE(int index) { return color_at(index).value; }

int TVX_COLORA2I(const char* name) {
  if (name == nullptr) return 0;
  for (int i = 0; i < color_count; ++i) {
    if (std::strcmp(colors[i].name, name) == 0) return i;
  }
  return 0;
}
