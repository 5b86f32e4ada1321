// The CPU load cell: by the processors' utilisation counters (DosPerfSysCall, when the cell
// asks for it and the entry point was found), else by the time the processes' threads used
// since the previous sample (the update thread's process table).
#include <cstdio>
#include <vector>

#include "pipe/sources/sources.h"
#include "pipe/sources/system_sources.h"

namespace tvx::pipe {

namespace {

constexpr double kTwoTo32 = 4294967296.0;

// The summary records give each process's thread times from one stat file per process: the
// same sums as a record per thread, at a fraction of the reads.
constexpr ULONG kProcessEntities = QS_PROCESS;

double join(ULONG low, ULONG high) { return high * kTwoTo32 + low; }

// A record the call did not write: no processor has used every tick there is.
constexpr ULONG kUnwritten = 0xFFFFFFFF;
bool written(const CPUUTIL& r) { return r.total_low != kUnwritten || r.total_high != kUnwritten; }

// Every processor's counters. The buffer is asked for with its size and always keeps a
// spare record at the end: a written spare means the machine has more processors than there
// was room for (one came online), and the buffer grows for the whole answer.
std::span<const CPUUTIL> read_counters(PFN_PERFSYSCALL perf, std::vector<CPUUTIL>& records) {
  constexpr size_t kMaxRecords = 1 << 16;
  if (records.empty()) records.resize(9);
  for (;;) {
    std::fill(records.begin(), records.end(), CPUUTIL{kUnwritten, kUnwritten, 0, 0, 0, 0, 0, 0});
    if (perf(CMD_KI_RDCNT, reinterpret_cast<uintptr_t>(records.data()), records.size() * sizeof(CPUUTIL), 0) !=
        NO_ERROR) {
      return {};
    }
    if (!written(records.back()) || records.size() >= kMaxRecords) break;
    records.resize(records.size() * 2);
  }
  size_t n = 0;
  while (n < records.size() && written(records[n])) ++n;
  return {records.data(), n};
}

}  // namespace

int counter_load(CpuCounters& previous, std::span<const CPUUTIL> processors) {
  double total = 0, busy = 0;
  for (const CPUUTIL& p : processors) {
    total += join(p.total_low, p.total_high);
    busy += join(p.busy_low, p.busy_high);
  }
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
    // Kept by the thread between refreshes (it is filled afresh each time).
    thread_local std::vector<CPUUTIL> records;
    const auto processors = read_counters(perf, records);
    if (!processors.empty()) {
      value = counter_load(fresh_state<CpuCounters>(call.work.update_state, call.work.start_serial.load()), processors);
    }
  } else {
    value = process_time_load(call.worker.processes.sample(kProcessEntities));
  }
  format_cpu_load(text, value, flags);
}

}  // namespace tvx::pipe
