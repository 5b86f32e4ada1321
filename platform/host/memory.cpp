// /proc/meminfo and /proc/modules.
#include "platform/host/memory.h"

#include <map>
#include <string>

#include "platform/host/text.h"

namespace tvx::host {

std::optional<uint64_t> parse_mem_available_bytes(std::string_view meminfo) {
  std::map<std::string_view, uint64_t> kib;
  for (std::string_view line : split_lines(meminfo)) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const auto fields = split_fields(line.substr(colon + 1));
    if (fields.size() != 2 || fields[1] != "kB") continue;
    if (const auto n = parse_u64(fields[0]); n && *n <= UINT64_MAX / 1024) kib[line.substr(0, colon)] = *n;
  }
  if (kib.count("MemAvailable")) return kib["MemAvailable"] * 1024;
  if (kib.count("MemFree") && kib.count("Buffers") && kib.count("Cached")) {
    return (kib["MemFree"] + kib["Buffers"] + kib["Cached"]) * 1024;
  }
  return std::nullopt;
}

std::optional<uint64_t> read_mem_available_bytes(const HostRoot& root) {
  const auto text = read_file(root, "/proc/meminfo");
  return text ? parse_mem_available_bytes(*text) : std::nullopt;
}

uint32_t parse_module_count(std::string_view modules) {
  uint32_t count = 0;
  for (std::string_view line : split_lines(modules)) {
    if (!trim(line).empty()) ++count;
  }
  return count;
}

uint32_t read_module_count(const HostRoot& root) {
  const auto text = read_file(root, "/proc/modules");
  return text ? parse_module_count(*text) : 0;
}

}  // namespace tvx::host
