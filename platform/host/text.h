// Small helpers the host parsers share: walking lines and reading unsigned decimal fields.
// A line missing its end (a file cut short) is still a line; numbers never overflow silently.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tvx::host {

// The lines of text, without their line feeds (a final line without one included).
std::vector<std::string_view> split_lines(std::string_view text);
// The fields of a line separated by blanks (spaces and tabs).
std::vector<std::string_view> split_fields(std::string_view line);
// A whole field of decimal digits as a number; nullopt for anything else or an overflow.
std::optional<uint64_t> parse_u64(std::string_view field);
// Leading and trailing blanks removed.
std::string_view trim(std::string_view s);

}  // namespace tvx::host
