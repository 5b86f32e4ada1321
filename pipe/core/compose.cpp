// Composing a cell's displayed text.
#include "pipe/core/compose.h"

#include <algorithm>
#include <cstring>

namespace tvx::pipe {

namespace {

// Appends at most n characters of s to out, cut to the text size.
void append(char (&out)[kTextSize], const char* s, size_t n) {
  const size_t used = std::strlen(out);
  const size_t take = std::min(n, kTextSize - 1 - used);
  std::memcpy(out + used, s, take);
  out[used + take] = '\0';
}

}  // namespace

ComposedText compose_cell_text(const char* prefix, const char* empty, const char* value) {
  ComposedText out;
  char t[kTextSize] = {};
  if (value) append(t, value, strnlen(value, kTextSize - 1));
  t[std::strcspn(t, "\r\n")] = '\0';
  for (size_t n = std::strlen(t); n > 1 && t[n - 1] == ' '; --n) t[n - 1] = '\0';
  if (t[0] != '\0') {
    append(out.text, prefix, strnlen(prefix, kNameSize));
    append(out.text, t, std::strlen(t));
    out.value = true;
    out.real = true;
  } else if (empty[0] != '\0') {
    append(out.text, prefix, strnlen(prefix, kNameSize));
    append(out.text, empty, strnlen(empty, kNameSize));
  } else {
    out.real = true;
  }
  return out;
}

}  // namespace tvx::pipe
