// What the system sources make of the figures their platform calls return: pure functions,
// one group per source file (cpu_load.cpp, memory.cpp, free_space.cpp, file_monitor.cpp,
// battery.cpp, processes.cpp). Each source reads, then formats through these.
#pragma once

#include <cstdint>
#include <span>

#include "pipe/core/cell.h"
#include "pipe/sources/process_table.h"
#include "platform/dos/files.h"
#include "platform/dos/system.h"

namespace tvx::pipe {

// ---- CPU load ----
// The counter method's previous reading, kept in the cell's update state (0 after a start,
// so the first reading shows the average load since the system started).
struct CpuCounters {
  double previous_total_ticks;
  double previous_busy_ticks;
};
// Percentage of the machine's time its processors were busy since the previous reading (the
// busy and total times of every processor added up), or -1 when that is no valid percentage
// (no time passed, counters went back). The reading becomes the previous one.
int counter_load(CpuCounters& previous, std::span<const CPUUTIL> processors);
// The user share of the ticks used, in percent (64-bit arithmetic).
int process_time_load(const TickTotals& ticks);
// "%02d%%" of the value limited to 99 with CELL_OPTION1, else to 100; empty when negative.
void format_cpu_load(char (&text)[kTextSize], int value, ULONG flags);

// ---- Free space ----
// The drive number of a freespace cell's data: its first character's code minus 47
// ("2" gives 3, drive C:).
ULONG drive_number(const char* data);
// Available units x sectors per unit x bytes per sector.
double free_bytes(const FSINFO_ALLOCATION& allocation);

// ---- Battery ----
// "AC" or "DC" by the line status, with ": N%" when the battery life is 100 or less;
// error_text for no reply (null) or a line status the device cannot tell.
void format_power(char (&text)[kTextSize], const APM_POWER_STATUS* status, const char* error_text);

// ---- Processes ----
// Tasks (CELL_OPTION1), threads (CELL_OPTION2) and modules (CELL_OPTION3), joined by "/";
// global is null when the process query failed, which leaves the task count alone.
void format_processes(char (&text)[kTextSize], ULONG flags, ULONG tasks, const SYSSTATE_GLOBAL* global);

}  // namespace tvx::pipe
