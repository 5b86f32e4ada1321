// The suite's look: digit read-outs copied glyph by glyph from the digit bitmaps, 3-D
// borders and buttons drawn with lines and boxes in the named colours. Everything draws
// into a presentation space the caller owns.
#include <cstring>

#include "library/tavix.h"

namespace {

struct DigitFont {
  LONG glyph_width;
  LONG advance;
  LONG glyph_height;
  int glyphs;       // "0" and the characters after it
  int first_bitmap;  // index for size 0, variant 0; + 2 * size + variant
};

constexpr DigitFont kLarge[2] = {{8, 8, 14, 11, 0}, {12, 12, 21, 11, 2}};
constexpr DigitFont kSmall[2] = {{5, 7, 6, 10, 4}, {7, 10, 9, 10, 6}};

// Characters outside the font leave their cell untouched, as does a font or variant that
// does not exist. The text ends at its terminator even when length asks for more.
void draw_digits(const DigitFont (&fonts)[2], HPS hps, LONG x, LONG y, const char* text, USHORT variant,
                 USHORT size, LONG length) {
  if (text == nullptr || size > 1 || variant > 1 || length < 0) return;
  const DigitFont& font = fonts[size];
  const HBITMAP bitmap = TVX_DIGITBITMAP(font.first_bitmap + variant);
  if (bitmap == NULLHANDLE) return;
  const size_t count = length == 0 ? std::strlen(text) : strnlen(text, size_t(length));
  for (size_t i = 0; i < count; ++i) {
    const int glyph = static_cast<unsigned char>(text[i]) - '0';
    if (glyph < 0 || glyph >= font.glyphs) continue;
    const LONG left = x + LONG(i) * font.advance;
    const POINTL points[4] = {
        {left, y},
        {left + font.glyph_width - 1, y + font.glyph_height - 1},
        {glyph * font.glyph_width, 0},
        {glyph * font.glyph_width + font.glyph_width, font.glyph_height},
    };
    GpiWCBitBlt(hps, bitmap, 4, points, ROP_SRCCOPY, BBO_IGNORE);
  }
}

}  // namespace

void TVX_LARGEDIGITS(HPS hps, LONG x, LONG y, const char* text, USHORT variant, USHORT size, LONG length) {
  draw_digits(kLarge, hps, x, y, text, variant, size, length);
}

void TVX_SMALLDIGITS(HPS hps, LONG x, LONG y, const char* text, USHORT variant, USHORT size, LONG length) {
  draw_digits(kSmall, hps, x, y, text, variant, size, length);
}

void TVX_BORDER(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, USHORT style, LONG fill, LONG w) {
  POINTL point{x1, y1};
  if (w != 0) {
    GpiSetColor(hps, CLR_BLACK);
    GpiMove(hps, &point);
    point = {x2, y2};
    GpiBox(hps, DRO_OUTLINE, &point, 0, 0);
  }
  if (fill != 0) {
    GpiSetColor(hps, fill);
    point = {x1 + w, y1 + w};
    GpiMove(hps, &point);
    point = {x2 - w, y2 - w};
    GpiBox(hps, DRO_FILL, &point, 0, 0);
  }
  // Left and top edge, then right and bottom edge, as one path round the inside.
  GpiSetColor(hps, style == 1 ? CLR_PALEGRAY : CLR_BLACK);
  point = {x1 + w, y1 + w};
  GpiMove(hps, &point);
  point = {x1 + w, y2 - w};
  GpiLine(hps, &point);
  point = {x2 - w, y2 - w};
  GpiLine(hps, &point);
  GpiSetColor(hps, style == 0 ? CLR_PALEGRAY : style == 1 ? CLR_BLACK : CLR_DARKGRAY);
  point = {x2 - w, y1 + w};
  GpiLine(hps, &point);
  point = {x1 + w, y1 + w};
  GpiLine(hps, &point);
}

void TVX_BUTTON(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, USHORT state, HBITMAP bitmap, LONG width,
                LONG height) {
  TVX_BORDER(hps, x1, y1, x2, y2, state == 1 ? 1 : 2, CLR_DARKGRAY, 0);
  if (bitmap == NULLHANDLE) return;
  // Released (1): centred; pressed (0): one pixel right and one lower.
  const LONG left = ((x1 + x2 - width + 1) >> 1) + 1 - state;
  const LONG bottom = ((y1 + y2 - height + 1) >> 1) - 1 + state;
  const POINTL points[4] = {{left, bottom}, {left + width - 1, bottom + height - 1}, {0, 0}, {width, height}};
  GpiWCBitBlt(hps, bitmap, 4, points, ROP_SRCCOPY, BBO_IGNORE);
}
