// Bounded property access and text conversions.
#include "platform/x11/properties.h"

#include <X11/Xatom.h>

#include "platform/gpi/utf8.h"

namespace tvx::x11 {
namespace {

// Encodes one code point in 1 to 4 bytes by its range: U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29
// = 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// One XGetWindowProperty of at most `longs` 32-bit units; the data is freed by the caller.
struct Raw {
  // The destructor frees Xlib's buffer, so each early return in read_items and read_bytes releases
  // it.
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  ~Raw() {
    if (data) XFree(data);
  }
};

// Reads at most `longs` 32-bit units and never deletes the property; a missing property, a window
// gone (caught by the trap), zero units or a dead connection all give false.
bool fetch(Connection& c, ::Window w, Atom property, Atom type, long longs, Raw& raw) {
  if (c.dead() || w == 0 || longs <= 0) return false;
  ErrorTrap trap(c);
  unsigned long after = 0;
  const int rc = XGetWindowProperty(c.display(), w, property, 0, longs, False, type, &raw.type, &raw.format, &raw.count,
                                    &after, &raw.data);
  return rc == Success && !trap.failed_already() && raw.data != nullptr && raw.type != None;
}

}  // namespace

std::vector<unsigned long> read_items(Connection& c, ::Window w, Atom property, Atom type, size_t max_items) {
  Raw raw;
  // Xlib hands format-32 data as one unsigned long per item, which is why the cast below is only
  // taken after this format check.
  if (!fetch(c, w, property, type, long(max_items), raw) || raw.format != 32) return {};
  if (type != AnyPropertyType && raw.type != type) return {};
  // Never more than max_items, whatever count the reply claims.
  const unsigned long n = std::min<unsigned long>(raw.count, max_items);
  const auto* items = reinterpret_cast<const unsigned long*>(raw.data);
  return std::vector<unsigned long>(items, items + n);
}

std::optional<std::string> read_bytes(Connection& c, ::Window w, Atom property, Atom type, size_t max_bytes,
                                      Atom* actual) {
  Raw raw;
  // Bytes rounded up to 32-bit units: 4096 bytes asks for 1024, 5 bytes for 2 (8 bytes), trimmed
  // back to max_bytes below.
  const long longs = long((max_bytes + 3) / 4);
  if (!fetch(c, w, property, type, longs, raw)) return std::nullopt;
  // Reported before the format and type checks, so a caller learns the type even when the text is
  // refused.
  if (actual) *actual = raw.type;
  if (raw.format != 8 || (type != AnyPropertyType && raw.type != type)) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(raw.data), std::min<unsigned long>(raw.count, max_bytes));
}

std::optional<XWindowAttributes> read_attributes(Connection& c, ::Window w) {
  if (c.dead() || w == 0) return std::nullopt;
  ErrorTrap trap(c);
  XWindowAttributes a;
  // XGetWindowAttributes returns zero on failure; the trap also catches an error the server sends
  // for a window already gone.
  if (!XGetWindowAttributes(c.display(), w, &a) || trap.failed_already()) return std::nullopt;
  return a;
}

std::string read_title(Connection& c, ::Window w) {
  constexpr size_t kMaxTitle = 4096;
  // Only a UTF8_STRING-typed _NET_WM_NAME counts; it still goes through to_utf8, so bytes that are
  // not valid UTF-8 come out as Latin-1 characters.
  if (auto name = read_bytes(c, w, c.atoms().NET_WM_NAME, c.atoms().UTF8_STRING, kMaxTitle)) return to_utf8(*name);
  // WM_NAME is STRING (Latin-1) by the book; some programs store UTF-8 or compound text,
  // whose plain characters read as Latin-1 too.
  Atom type = None;
  if (auto name = read_bytes(c, w, XA_WM_NAME, AnyPropertyType, kMaxTitle, &type)) {
    // A UTF8_STRING-typed WM_NAME is kept as UTF-8; every other type is taken as Latin-1 bytes.
    return type == c.atoms().UTF8_STRING ? to_utf8(*name) : latin1_to_utf8(*name);
  }
  return std::string();
}

// Replaces the whole value; an empty vector leaves the property present but empty.
void write_items(Connection& c, ::Window w, Atom property, Atom type, const std::vector<unsigned long>& items) {
  if (c.dead()) return;
  XChangeProperty(c.display(), w, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
}

void write_bytes(Connection& c, ::Window w, Atom property, Atom type, std::string_view bytes) {
  if (c.dead()) return;
  XChangeProperty(c.display(), w, property, type, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                  int(bytes.size()));
}

std::string to_utf8(std::string_view text) {
  std::string out;
  for (char32_t ch : gpi::decode_text(text.data(), text.size())) append_utf8(out, ch);
  return out;
}

std::string to_latin1(std::string_view text) {
  std::string out;
  // Each decoded character past 0xFF becomes one '?': U+20AC gives '?'.
  for (char32_t ch : gpi::decode_text(text.data(), text.size())) out += ch <= 0xFF ? char(ch) : '?';
  return out;
}

std::string latin1_to_utf8(std::string_view latin1) {
  std::string out;
  // Bytes are read as unsigned char so 0x80 to 0xFF stay positive: 0xE9 becomes 0xC3 0xA9.
  for (unsigned char ch : latin1) append_utf8(out, ch);
  return out;
}

}  // namespace tvx::x11
