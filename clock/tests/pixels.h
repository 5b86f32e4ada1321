// Comparing blocks of the clock's window with blocks of the bitmaps it copies from: the
// library's digit fonts and the clock's month strips.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "clock/layout.h"
#include "library/tavix.h"
#include "platform/testing/pixels.h"

namespace tvx::clk {

// Every pixel of the w x h block at (x, y) of `win` equals the block at (sx, sy) of `src`.
inline ::testing::AssertionResult same_block(const tvx::gpi::Surface& win, LONG x, LONG y, const tvx::gpi::Surface& src,
                                             LONG sx, LONG sy, LONG w, LONG h) {
  for (LONG dy = 0; dy < h; ++dy) {
    for (LONG dx = 0; dx < w; ++dx) {
      if (win.get(x + dx, y + dy) != src.get(sx + dx, sy + dy)) {
        return ::testing::AssertionFailure() << "pixel (" << x + dx << ", " << y + dy << ") differs from source ("
                                             << sx + dx << ", " << sy + dy << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The library's digit font surfaces (the library must be started).
inline const tvx::gpi::Surface& large_font(bool large, bool mono) {
  return *tvx::testing::bitmap_surface(TVX_DIGITBITMAP((large ? 2 : 0) + (mono ? 1 : 0)));
}
inline const tvx::gpi::Surface& small_font(bool large, bool mono) {
  return *tvx::testing::bitmap_surface(TVX_DIGITBITMAP(4 + (large ? 2 : 0) + (mono ? 1 : 0)));
}

inline tvx::gpi::Surface month_strip(bool large, bool mono) {
  return tvx::testing::resource_bitmap(NULLHANDLE, 202 + (large ? 1 : 0) + (mono ? 2 : 0));
}

// Each character of text drawn as a glyph of the large font at (x + i x glyph width, y).
inline ::testing::AssertionResult shows_large_digits(const tvx::gpi::Surface& win, LONG x, LONG y, const char* text,
                                                     bool large, bool mono) {
  const LONG w = metrics(large).digit_width, h = metrics(large).digit_height;
  for (size_t i = 0; i < std::strlen(text); ++i) {
    auto r = same_block(win, x + LONG(i) * w, y, large_font(large, mono), (text[i] - '0') * w, 0, w, h);
    if (!r) return r << " in glyph " << i << " of \"" << text << "\"";
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult shows_small_digits(const tvx::gpi::Surface& win, LONG x, LONG y, const char* text,
                                                     bool large, bool mono) {
  const Metrics& m = metrics(large);
  const LONG w = m.small_width, h = m.small_height, advance = m.small_advance;
  for (size_t i = 0; i < std::strlen(text); ++i) {
    auto r = same_block(win, x + LONG(i) * advance, y, small_font(large, mono), (text[i] - '0') * w, 0, w, h);
    if (!r) return r << " in glyph " << i << " of \"" << text << "\"";
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult shows_strip_part(const tvx::gpi::Surface& win, const Box& at, bool large, bool mono,
                                                   LONG source_x) {
  return same_block(win, at.x1, at.y1, month_strip(large, mono), source_x, 0, at.x2 - at.x1 + 1, at.y2 - at.y1 + 1);
}

}  // namespace tvx::clk
