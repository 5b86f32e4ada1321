// Font sections of the configuration files: a FATTRS record stored as seven keys, read
// with INIFILE::GET (missing keys keep the built-in font) and written by the program's save.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "library/tavix.h"

namespace {

enum FontKey { kSelection = 3, kMatch, kFacename, kRegistry, kBaselineExt, kCharWidth, kType };
const char* key(FontKey k) { return TVX_STRINGS(k); }

static_assert(sizeof(FATTRS) == 56, "font records are 56 bytes long");
constexpr size_t face_capacity = sizeof(FATTRS::szFacename);

// A present, non-empty value as a decimal number; otherwise fallback. Out-of-range numbers
// give the nearest 32-bit value.
LONG number(INIFILE& reader, const char* section, FontKey k, LONG fallback) {
  const char* text = reader.GET(section, key(k), nullptr);
  if (text == nullptr || text[0] == '\0') return fallback;
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(value);
}

}  // namespace

void TVX_LOADFONTCFG(const char* section, FATTRS* font, INIFILE* reader) {
  if (font == nullptr) return;
  std::memset(font, 0, sizeof *font);
  font->usRecordLength = sizeof(FATTRS);
  font->lMaxBaselineExt = 13;
  font->lAveCharWidth = 5;
  font->fsFontUse = FATTR_FONTUSE_NOMIX;
  std::strcpy(font->szFacename, "Helv");
  if (reader == nullptr || !reader->is_open() || section == nullptr) return;

  // The 16-bit fields keep the low 16 bits, as the save writes them back unsigned.
  font->fsSelection = static_cast<USHORT>(number(*reader, section, kSelection, 0));
  font->lMatch = number(*reader, section, kMatch, 0);
  font->idRegistry = static_cast<USHORT>(number(*reader, section, kRegistry, 0));
  font->lMaxBaselineExt = number(*reader, section, kBaselineExt, 13);
  font->lAveCharWidth = number(*reader, section, kCharWidth, 5);
  font->fsType = static_cast<USHORT>(number(*reader, section, kType, 0));

  // A longer face name is cut to what the record holds.
  const char* face = reader->GET(section, key(kFacename), nullptr);
  if (face != nullptr && face[0] != '\0') {
    const size_t length = std::min(std::strlen(face), face_capacity - 1);
    std::memcpy(font->szFacename, face, length);
    font->szFacename[length] = '\0';
  }
}

void TVX_SAVEFONTCFG(const char* section, const FATTRS* font, FILE* file) {
  if (section == nullptr || font == nullptr || file == nullptr) return;
  // The face is printed with a bound: a record filled to its last byte has no terminator.
  std::fprintf(file, "[%s]\n%s=%i\n%s=%i\n%s=%.*s\n%s=%i\n%s=%i\n%s=%i\n%s=%i\n\n", section,
               key(kSelection), int(font->fsSelection), key(kMatch), int(font->lMatch), key(kFacename),
               int(face_capacity - 1), font->szFacename, key(kRegistry), int(font->idRegistry),
               key(kBaselineExt), int(font->lMaxBaselineExt), key(kCharWidth), int(font->lAveCharWidth),
               key(kType), int(font->fsType));
}
