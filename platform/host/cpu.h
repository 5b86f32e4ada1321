// Per-processor time counters from /proc/stat, in clock ticks (USER_HZ) since boot.
// Start reading at parse_proc_stat(); read_cpu_ticks() only fetches the file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host/root.h"

namespace tvx::host {

struct CpuTicks {
  uint64_t total_ticks = 0;      // every state below, plus stolen time
  uint64_t idle_ticks = 0;       // idle and waiting for I/O
  uint64_t interrupt_ticks = 0;  // hard and soft interrupts
  uint64_t busy_ticks = 0;       // the rest: user, nice, system and stolen time
};

// One entry per "cpuN" line, in file order (offline processors have no line). The summary
// "cpu" line is left out. A line with fewer than the four oldest fields (user, nice, system,
// idle) or with a field that is not a number is left out too.
std::vector<CpuTicks> parse_proc_stat(std::string_view text);

// The counters of the host's processors; empty when /proc/stat cannot be read.
std::vector<CpuTicks> read_cpu_ticks(const HostRoot& root);

}  // namespace tvx::host
