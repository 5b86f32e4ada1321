// The pixel art of the library's eight digit bitmaps, ids 2001-2008 in order: large size 0
// and 1, then small size 0 and 1, each in variant 0 (green) and 1 (white). The rows live in
// digits_art.cpp, which tools/digits_art.py generates.
#pragma once

#include "platform/gpi/resources.h"

namespace tvx::library {

constexpr int digit_bitmap_count = 8;
constexpr ULONG first_digit_bitmap = 2001;
extern const tvx::gpi::BitmapResource digit_bitmaps[digit_bitmap_count];

}  // namespace tvx::library
