// The CPU load cell: by the processor's utilisation counters (DosPerfSysCall, when the cell
// asks for it and the entry point was found), else by the time the processes' threads used
// since the previous sample (the update thread's process table).
#include <cstdio>

#include "pipe/sources/sources.h"
#include "pipe/sources/system_sources.h"

namespace tvx::pipe {

namespace {

constexpr double kTwoTo32 = 4294967296.0;

// The summary records give each process's thread times from one stat file per process: the
// same sums as a record per thread, at a fraction of the reads.
constexpr ULONG kProcessEntities = QS_PROCESS;

double join(ULONG low, ULONG high) { return high * kTwoTo32 + low; }

}  // namespace

int counter_load(CpuCounters& previous, const CPUUTIL& first_processor) {
  const double total = join(first_processor.total_low, first_processor.total_high);
  const double busy = join(first_processor.busy_low, first_processor.busy_high);
  const double elapsed = total - previous.previous_total_ticks;
  const double percent = (busy - previous.previous_busy_ticks) / elapsed * 100.0;
  previous.previous_total_ticks = total;
  previous.previous_busy_ticks = busy;
  if (!(elapsed > 0) || !(percent >= 0)) return -1;
  return percent >= 1000.0 ? 1000 : static_cast<int>(percent);  // truncated; clamped later
}

int process_time_load(const TickTotals& ticks) {
  const uint64_t all = ticks.user_ticks + ticks.system_ticks;
  return all == 0 ? 0 : static_cast<int>(ticks.user_ticks * 100 / all);
}

void format_cpu_load(char (&text)[kTextSize], int value, ULONG flags) {
  const int limit = (flags & CELL_OPTION1) ? 99 : 100;
  if (value > limit) value = limit;
  text[0] = '\0';
  if (value >= 0) std::snprintf(text, sizeof text, "%02d%%", value);
}

void cpu_load_text(SourceCall& call, char (&text)[kTextSize]) {
  const ULONG flags = call.cell.config.flags;
  const PFN_PERFSYSCALL perf = call.worker.bindings ? call.worker.bindings->perfsyscall : nullptr;
  int value = 1;  // what a failing counter read shows
  if (perf != nullptr && (flags & CELL_OPTION2)) {
    CPUUTIL first{};  // the load is the first processor's: room for its record is enough
    if (perf(CMD_KI_RDCNT, reinterpret_cast<uintptr_t>(&first), sizeof first, 0) == NO_ERROR) {
      value = counter_load(fresh_state<CpuCounters>(call.work.update_state, call.work.start_serial.load()), first);
    }
  } else {
    value = process_time_load(call.worker.processes.sample(kProcessEntities));
  }
  format_cpu_load(text, value, flags);
}

}  // namespace tvx::pipe
