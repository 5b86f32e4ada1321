// libFuzzer target: the i3bar protocol of tvx_pipe --i3bar. Any bytes as a cell's text must
// become a JSON string body that is valid UTF-8 and valid JSON (text that is already clean
// UTF-8 kept as it is); any bytes as a click line from the status bar read as a click or as
// nothing, and a click line as i3bar writes it reads back its instance and button.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pipe/core/status_line.h"

namespace {

using namespace tvx::pipe;

void require(bool ok) {
  if (!ok) std::abort();
}

// Length of the well-formed UTF-8 sequence at s[i] (RFC 3629), 0 for none.
size_t sequence(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  const unsigned c = at(0);
  if (c < 0x80) return 1;
  const auto tail = [&](size_t k, unsigned low, unsigned high) { return at(k) >= low && at(k) <= high; };
  if (c >= 0xC2 && c <= 0xDF) return tail(1, 0x80, 0xBF) ? 2 : 0;
  if (c == 0xE0) return tail(1, 0xA0, 0xBF) && tail(2, 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return tail(1, 0x80, 0xBF) && tail(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xED) return tail(1, 0x80, 0x9F) && tail(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return tail(1, 0x90, 0xBF) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return tail(1, 0x80, 0xBF) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4) return tail(1, 0x80, 0x8F) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A JSON string's contents: UTF-8, no raw control character, no bare quote, valid escapes.
bool valid_json_body(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == '"') return false;
    if (c == '\\') {
      if (i + 1 >= s.size()) return false;
      const char e = s[i + 1];
      if (e == 'u') {
        if (i + 6 > s.size() || !is_hex(s[i + 2]) || !is_hex(s[i + 3]) || !is_hex(s[i + 4]) || !is_hex(s[i + 5]))
          return false;
        i += 6;
      } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
        i += 2;
      } else {
        return false;
      }
      continue;
    }
    const size_t n = sequence(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Clean text: UTF-8 without controls (C0, DEL, C1), quotes or backslashes.
bool clean(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = sequence(s, i);
    if (n == 0 || c < 0x20 || c == 0x7F || c == '"' || c == '\\') return false;
    if (c == 0xC2 && static_cast<unsigned char>(s[i + 1]) <= 0x9F) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string body = json_text(input);
  require(valid_json_body(body));
  if (clean(input)) require(body == input);

  if (const auto click = parse_status_click(input)) require(click->cell_id <= 999999999u && click->button >= 0);
  // The input's first bytes as the numbers of a click line written as i3bar writes it.
  uint32_t id = 0, button = 0;
  for (size_t i = 0; i < size && i < 4; ++i) id = id << 8 | data[i];
  if (size > 4) button = data[4];
  id %= 1000000000u;
  const std::string line = ",{\"name\":\"cpu\",\"instance\":\"" + std::to_string(id) + "\",\"button\":" +
                           std::to_string(button) + ",\"modifiers\":[],\"x\":12,\"y\":4}";
  const auto click = parse_status_click(line);
  require(click && click->cell_id == id && click->button == static_cast<int>(button));
  return 0;
}
