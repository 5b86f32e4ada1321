// Line and field splitting, strict unsigned decimal parsing.
#include "platform/host/text.h"

namespace tvx::host {

// A final line feed adds no empty line. For example, "a\n\nb" gives "a", "" and "b", and empty
// text gives no lines.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A run of spaces and tabs counts as one separator, and leading or trailing blanks make no empty
// fields. Any other character, '\r' included, stays part of a field.
std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::optional<uint64_t> parse_u64(std::string_view field) {
  if (field.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : field) {
    // Signs, blanks and any other non-digit make the whole field fail.
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // value * 10 + digit stays within range exactly when value <= (UINT64_MAX - digit) / 10. So
    // 18446744073709551615 is accepted and 18446744073709551616 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Spaces, tabs and carriage returns are trimmed, but line feeds are not.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace tvx::host
