// The bar's status lines and the clicks that come back; see status_line.h.
#include "pipe/core/status_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "pipe/core/cell_colors.h"
#include "platform/gpi/gpi.h"

namespace tvx::pipe {
namespace {

// Cells with no width or no text are left out of both the plain line and the i3bar blocks.
bool shown(const CELL& cell) { return cell.width != 0 && cell.text[0] != '\0'; }

std::string hex_color(LONG color) {
  char text[8];
  // The index is turned into RGB and masked to 24 bits, so red comes out as "#FF0000"; eight bytes
  // hold '#', six digits and the terminator.
  std::snprintf(text, sizeof text, "#%06lX", static_cast<unsigned long>(GpiQueryRGBColor(NULLHANDLE, 0, color)) & 0xFFFFFFul);
  return text;
}

// The length of the UTF-8 sequence at s (1 to 4), or 0 when it is none.
size_t utf8_length(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto follows = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  // Lead bytes 0x80 to 0xC1 and 0xF5 and above get no length: C0 and C1 could only start overlong
  // forms. A sequence cut short by the end of s fails the follows check.
  size_t n = 0;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  if (c >= 0xE0 && c <= 0xEF) n = 3;
  if (c >= 0xF0 && c <= 0xF4) n = 4;
  if (n == 0) return 0;
  for (size_t i = 1; i < n; ++i) {
    if (!follows(i)) return 0;
  }
  // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8 either.
  if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0) || (c == 0xF0 && b(1) < 0x90) ||
      (c == 0xF4 && b(1) >= 0x90)) {
    return 0;
  }
  return n;
}

void append_escape(std::string& out, unsigned code) {
  char text[8];
  // Four hex digits are enough, since the callers pass only byte values up to 0xFF.
  std::snprintf(text, sizeof text, "\\u%04x", code);
  out += text;
}

// The value of "key": a string or a whole number, as written (no unescaping: instances are
// our own decimal ids). Nothing when the key is missing.
std::optional<std::string_view> field(std::string_view line, std::string_view key) {
  // The first occurrence of the quoted key anywhere on the line is used, even one inside another
  // value.
  const std::string quoted = "\"" + std::string(key) + "\"";
  size_t at = line.find(quoted);
  if (at == std::string_view::npos) return std::nullopt;
  at += quoted.size();
  while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  if (at >= line.size() || line[at] != ':') return std::nullopt;
  ++at;
  while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  if (at < line.size() && line[at] == '"') {
    const size_t end = line.find('"', at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    // A string value ends at the next quote, with no unescaping.
    return line.substr(at + 1, end - at - 1);
  }
  size_t end = at;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  return line.substr(at, end - at);
}

// A whole number of at most nine digits.
std::optional<long> number(std::string_view digits) {
  // Nine digits keep the value below 10^9, so the accumulation cannot overflow a 32-bit long.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string plain_status(std::span<const CELL> cells) {
  std::string line;
  for (const CELL& cell : cells) {
    if (!shown(cell)) continue;
    if (!line.empty()) line += " | ";
    line += cell.text;
  }
  return line;
}

std::string json_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    const size_t n = utf8_length(text);
    // The order of the checks matters. JSON's own characters and the C0 controls come first, then
    // C1 controls written as two-byte UTF-8, then valid UTF-8 copied whole. Only bytes that start
    // no sequence fall through to the last two cases.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      append_escape(out, c);
    } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F) {
      append_escape(out, static_cast<unsigned char>(text[1]));  // C1 controls reach no bar
      text.remove_prefix(2);
      continue;
    } else if (n >= 1) {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
      continue;
    } else if (c <= 0x9F) {
      append_escape(out, c);  // a stray C1 byte
    } else {
      // A lone byte from 0xA0 up is re-encoded as two-byte UTF-8: 0xE9 becomes C3 A9, the letter
      // é.
      out += static_cast<char>(0xC0 | (c >> 6));  // a stray byte as its Latin-1 letter
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    text.remove_prefix(1);
  }
  return out;
}

std::string i3bar_preamble() { return "{\"version\":1,\"click_events\":true}\n[\n[]\n"; }

std::string i3bar_status(std::span<const CELL> cells, int bar_text, int bar_cell) {
  std::string line = ",[";
  bool first = true;
  for (const CELL& cell : cells) {
    if (!shown(cell)) continue;
    const CellColors colors = effective_colors(cell, bar_text, bar_cell);
    // A type outside the table gets an empty name instead of an out-of-range read of CELLTYPES.
    const char* keyword = cell.type >= 0 && cell.type < TYPE_COUNT ? CELLTYPES[cell.type].keyword : "";
    if (!first) line += ',';
    first = false;
    line += "{\"full_text\":\"" + json_text(std::string_view(cell.text, strnlen(cell.text, kTextSize))) + "\"";
    line += ",\"name\":\"" + json_text(keyword) + "\"";
    line += ",\"instance\":\"" + std::to_string(cell.id) + "\"";
    line += ",\"color\":\"" + hex_color(colors.text) + "\"";
    line += ",\"background\":\"" + hex_color(colors.back) + "\"}";
  }
  return line + "]";
}

std::optional<StatusClick> parse_status_click(std::string_view line) {
  // Skipping to the first '{' drops the "[" or "," that may begin the line.
  const size_t open = line.find('{');
  if (open == std::string_view::npos) return std::nullopt;
  line.remove_prefix(open);
  const auto instance = field(line, "instance");
  const auto button = field(line, "button");
  if (!instance || !button) return std::nullopt;
  const auto id = number(*instance);
  const auto pressed = number(*button);
  // A button of 0 passes here, but the click reader drops it later.
  if (!id || !pressed) return std::nullopt;
  return StatusClick{static_cast<ULONG>(*id), static_cast<int>(*pressed)};
}

}  // namespace tvx::pipe
