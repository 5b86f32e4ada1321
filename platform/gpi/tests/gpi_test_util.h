// Helpers for the graphics tests: a memory presentation space drawing into a fresh
// bitmap, and surfaces written as text pictures (one character per pixel, top row
// first) so that a test can state every pixel it expects.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/gpi/gpi.h"
#include "platform/gpi/internal.h"
#include "platform/gpi/surface.h"

namespace tvx::gpi::test {

// Every face becomes Liberation Sans before the first font is used, so widths are the
// same on every machine.
inline constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
inline const bool kFontPinned = setenv("TVX_FONT_FILE", kPinnedFont, 1) == 0;

// '.' black, 'W' white, named colours by letter (upper case bright, lower case dark:
// B/b blue, R/r red, P/p pink, G/g green, C/c cyan, Y yellow, n brown, d dark grey,
// l pale grey); '?' anything else.
struct LegendEntry {
  LONG color;
  char letter;
};
inline constexpr LegendEntry kLegend[] = {
    {CLR_BLACK, '.'},     {CLR_WHITE, 'W'},     {CLR_BLUE, 'B'},      {CLR_RED, 'R'},
    {CLR_PINK, 'P'},      {CLR_GREEN, 'G'},     {CLR_CYAN, 'C'},      {CLR_YELLOW, 'Y'},
    {CLR_DARKGRAY, 'd'},  {CLR_DARKBLUE, 'b'},  {CLR_DARKRED, 'r'},   {CLR_DARKPINK, 'p'},
    {CLR_DARKGREEN, 'g'}, {CLR_DARKCYAN, 'c'},  {CLR_BROWN, 'n'},     {CLR_PALEGRAY, 'l'}};

inline char letter_of(Pixel p) {
  for (const LegendEntry& e : kLegend)
    if (color_value(e.color) == p) return e.letter;
  return '?';
}

inline Pixel pixel_of(char letter) {
  for (const LegendEntry& e : kLegend)
    if (e.letter == letter) return color_value(e.color);
  return 0;
}

// Rows top first, each ending in a newline.
inline std::string picture(const Surface& s) {
  std::string out;
  for (int y = s.height() - 1; y >= 0; --y) {
    for (int x = 0; x < s.width(); ++x) out += letter_of(s.get(x, y));
    out += '\n';
  }
  return out;
}

// A surface from a picture in the same letters, every row ending in a newline.
inline Surface surface_of(const std::string& pic) {
  const int w = int(pic.find('\n'));
  const int h = int(pic.size()) / (w + 1);
  Surface s(w, h);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) s.set(x, h - 1 - row, pixel_of(pic[size_t(row) * (w + 1) + x]));
  return s;
}

// A memory device context with a presentation space and a selected bitmap of w x h,
// cleared to black.
class MemorySpace {
 public:
  MemorySpace(int w, int h) {
    dc_ = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size{0, 0};
    ps_ = GpiCreatePS(0, dc_, &size, PU_PELS | GPIF_LONG | GPIA_ASSOC);
    BITMAPINFOHEADER2 header{sizeof header, ULONG(w), ULONG(h), 1, 32};
    bm_ = GpiCreateBitmap(ps_, &header, 0, nullptr, nullptr);
    GpiSetBitmap(ps_, bm_);
  }
  ~MemorySpace() {
    GpiSetBitmap(ps_, 0);
    GpiDeleteBitmap(bm_);
    GpiDestroyPS(ps_);
    DevCloseDC(dc_);
  }
  MemorySpace(const MemorySpace&) = delete;
  MemorySpace& operator=(const MemorySpace&) = delete;

  HPS ps() const { return ps_; }
  HBITMAP bitmap() const { return bm_; }
  Surface& surface() const { return *bitmap_surface(bm_); }
  std::string picture() const { return test::picture(surface()); }

 private:
  HDC dc_ = 0;
  HPS ps_ = 0;
  HBITMAP bm_ = 0;
};

}  // namespace tvx::gpi::test
