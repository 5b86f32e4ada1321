// /proc/meminfo and /proc/modules.
#include "platform/host/memory.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/host/text.h"

namespace tvx::host {

std::optional<uint64_t> parse_mem_available_bytes(std::string_view meminfo) {
  // Four of the file's fifty-odd lines matter; a later line of the same label wins.
  enum { kAvailable, kFree, kBuffers, kCached, kLabels };
  // A label's position in kNames is the slot of kib that its line fills.
  static constexpr std::string_view kNames[kLabels] = {"MemAvailable", "MemFree", "Buffers", "Cached"};
  std::optional<uint64_t> kib[kLabels];
  for (std::string_view line : split_lines(meminfo)) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const auto* name = std::find(std::begin(kNames), std::end(kNames), line.substr(0, colon));
    if (name == std::end(kNames)) continue;
    const auto fields = split_fields(line.substr(colon + 1));
    // Only lines shaped like "MemFree:  123456 kB" count: one number and the unit kB.
    if (fields.size() != 2 || fields[1] != "kB") continue;
    // Values above UINT64_MAX / 1024 are dropped, so one value times 1024 cannot wrap.
    if (const auto n = parse_u64(fields[0]); n && *n <= UINT64_MAX / 1024) kib[name - std::begin(kNames)] = *n;
  }
  // MemAvailable wins whenever present: 2048 kB gives 2097152 bytes.
  if (kib[kAvailable]) return *kib[kAvailable] * 1024;
  // All three fallback lines are needed; without any one of them the result is nullopt.
  if (kib[kFree] && kib[kBuffers] && kib[kCached]) return (*kib[kFree] + *kib[kBuffers] + *kib[kCached]) * 1024;
  return std::nullopt;
}

std::optional<uint64_t> read_mem_available_bytes(const HostRoot& root) {
  const auto text = read_file(root, "/proc/meminfo");
  return text ? parse_mem_available_bytes(*text) : std::nullopt;
}

uint32_t parse_module_count(std::string_view modules) {
  uint32_t count = 0;
  for (std::string_view line : split_lines(modules)) {
    // Blank or space-only lines are not counted, so a trailing newline adds nothing.
    if (!trim(line).empty()) ++count;
  }
  return count;
}

uint32_t read_module_count(const HostRoot& root) {
  const auto text = read_file(root, "/proc/modules");
  // An unreadable file also gives 0, the same as a kernel without modules.
  return text ? parse_module_count(*text) : 0;
}

}  // namespace tvx::host
