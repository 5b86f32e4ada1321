// UTF-8 decoding for text output; see utf8.h. Overlong forms, surrogates and values past
// U+10FFFF are invalid sequences, so their first byte falls back to Latin-1.
#include "platform/gpi/utf8.h"

namespace tvx::gpi {

namespace {

// Length of the valid sequence at p (at most `left` bytes), 0 when there is none.
size_t sequence(const unsigned char* p, size_t left, char32_t& out) {
  const unsigned char b = p[0];
  size_t n;
  char32_t c, min;
  if (b < 0x80) {
    out = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    n = 2, c = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, c = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, c = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (n > left) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return n;
}

}  // namespace

std::u32string decode_text(const char* bytes, size_t count) {
  std::u32string out;
  out.reserve(count);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count;) {
    char32_t c;
    const size_t n = sequence(p + i, count - i, c);
    if (n == 0) {
      out.push_back(p[i]);
      ++i;
    } else {
      out.push_back(c);
      i += n;
    }
  }
  return out;
}

}  // namespace tvx::gpi
