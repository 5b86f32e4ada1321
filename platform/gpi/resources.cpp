// Resource bitmaps: each module registers its text pixel art at start-up; decoding turns
// one into a surface on demand. Bad art (unknown character, ragged rows, bad palette)
// decodes to nothing rather than to a guess.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/gpi/internal.h"

namespace tvx::gpi {

namespace {

// This limit bounds both the row count and the row length of decoded art.
constexpr int kMaxSide = 4096;

// Keyed by module and id. Registering the same pair again replaces the earlier art.
struct ResourceTable {
  std::mutex lock;
  std::map<std::pair<HMODULE, ULONG>, BitmapResource> bitmaps;
};

ResourceTable& resources() {
  static ResourceTable table;
  return table;
}

// Reads hex digits in either case. For example, "0f" gives 15, and any non-hex character gives
// nullopt.
std::optional<uint8_t> hex_byte(std::string_view two) {
  uint8_t v = 0;
  for (char c : two) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    v = uint8_t(v * 16 + d);
  }
  return v;
}

// "G=#00FF00 g=#008000": one character, "=", "#" and six hex digits per entry.
bool parse_palette(const char* text, std::optional<Pixel> (&palette)[256]) {
  if (text == nullptr) return false;
  std::string_view rest(text);
  bool any = false;
  while (!rest.empty()) {
    if (rest.front() == ' ' || rest.front() == '\t') {
      rest.remove_prefix(1);
      continue;
    }
    // If no separator is found, find_first_of returns npos. min turns that into the rest of the
    // text.
    const size_t end = std::min(rest.find_first_of(" \t"), rest.size());
    const std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(end);
    if (entry.size() != 9 || entry[1] != '=' || entry[2] != '#') return false;
    const auto r = hex_byte(entry.substr(3, 2)), g = hex_byte(entry.substr(5, 2)), b = hex_byte(entry.substr(7, 2));
    const unsigned char key = static_cast<unsigned char>(entry[0]);
    // A key defined twice rejects the whole palette. Text with only blanks sets nothing, so it
    // also fails.
    if (!r || !g || !b || palette[key]) return false;
    palette[key] = rgb(*r, *g, *b);
    any = true;
  }
  return any;
}

bool decode(const BitmapResource& art, Surface& out) {
  std::optional<Pixel> palette[256];
  if (!parse_palette(art.palette, palette)) return false;
  // The first row sets the width that every later row must match. For example, "GG" and "Gg" with
  // the palette above decode to 2 by 2.
  if (art.rows == nullptr || art.row_count <= 0 || art.row_count > kMaxSide || art.rows[0] == nullptr) return false;
  const size_t width = std::strlen(art.rows[0]);
  if (width == 0 || width > size_t(kMaxSide)) return false;
  Surface s(int(width), art.row_count);
  for (int row = 0; row < art.row_count; ++row) {
    const char* line = art.rows[row];
    if (line == nullptr || std::strlen(line) != width) return false;
    Pixel* dst = s.row_top_down(row);
    for (size_t x = 0; x < width; ++x) {
      const auto& color = palette[static_cast<unsigned char>(line[x])];
      if (!color) return false;
      dst[x] = *color;
    }
  }
  // out is assigned only after every row decodes, so a failure leaves it as it was.
  out = std::move(s);
  return true;
}

}  // namespace

void register_bitmaps(HMODULE module, const BitmapResource* bitmaps, int count) {
  if (bitmaps == nullptr) return;
  ResourceTable& table = resources();
  std::lock_guard guard(table.lock);
  // The struct is copied into the map, but its palette and rows pointers still point at the
  // caller's strings. A count of 0 or less registers nothing.
  for (int i = 0; i < count; ++i) table.bitmaps.insert_or_assign({module, bitmaps[i].id}, bitmaps[i]);
}

bool decode_bitmap_resource(HMODULE module, ULONG id, Surface& out) {
  BitmapResource art;
  {
    ResourceTable& table = resources();
    std::lock_guard guard(table.lock);
    auto it = table.bitmaps.find({module, id});
    if (it == table.bitmaps.end()) return false;
    // The art is copied under the lock, so decoding runs after the lock is released and does not
    // block registration.
    art = it->second;
  }
  return decode(art, out);
}

}  // namespace tvx::gpi
