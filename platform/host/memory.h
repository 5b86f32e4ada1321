// Available memory from /proc/meminfo, and the loaded kernel module count from /proc/modules.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/host/root.h"

namespace tvx::host {

// MemAvailable in bytes; kernels older than 3.14 lack it, and then MemFree + Buffers +
// Cached stands in. nullopt when neither can be read.
std::optional<uint64_t> parse_mem_available_bytes(std::string_view meminfo);
std::optional<uint64_t> read_mem_available_bytes(const HostRoot& root);

// The module figure of the process counts: the number of kernel modules loaded (lines of
// /proc/modules), a cheap system-wide count. 0 when the kernel has no loadable modules.
uint32_t parse_module_count(std::string_view modules);
uint32_t read_module_count(const HostRoot& root);

}  // namespace tvx::host
