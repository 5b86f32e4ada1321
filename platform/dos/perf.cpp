// DosPerfSysCall over /proc/stat, registered as entry 976 of "DOSCALL1.DLL".
#include <algorithm>

#include "platform/dos/modules.h"
#include "platform/dos/system.h"
#include "platform/host/cpu.h"

namespace {

// For example, 0x100000005 gives low 5 and high 1.
void split(uint64_t value, ULONG& low, ULONG& high) {
  low = static_cast<ULONG>(value);
  high = static_cast<ULONG>(value >> 32);
}

// Registers at static initialisation; the comma operator makes the call yield a bool. With a null
// name the entry can be asked for only by ordinal.
[[maybe_unused]] const bool registered =
    (tvx::dos::register_entry("DOSCALL1.DLL", ORD_DOSPERFSYSCALL, nullptr, reinterpret_cast<PFN>(&DosPerfSysCall)),
     true);

}  // namespace

namespace tvx::dos {

ULONG processor_count() {
  const size_t n = tvx::host::read_cpu_ticks(tvx::host::host_root()).size();
  // At least 1, even when no processor could be read.
  return static_cast<ULONG>(std::max<size_t>(n, 1));
}

}  // namespace tvx::dos

APIRET DosPerfSysCall(ULONG command, uintptr_t arg1, uintptr_t arg2, uintptr_t /*arg3*/) {
  if (command != CMD_KI_RDCNT) return ERROR_INVALID_FUNCTION;
  auto* records = reinterpret_cast<CPUUTIL*>(arg1);
  if (!records) return ERROR_INVALID_PARAMETER;
  const auto cpus = tvx::host::read_cpu_ticks(tvx::host::host_root());
  if (cpus.empty()) return ERROR_GEN_FAILURE;
  size_t count = cpus.size();
  // arg2 is the buffer size in bytes, and 0 means no limit, so that buffer must hold every
  // processor. For example, 4 processors and room for 2 records fill 2.
  if (arg2 != 0) {
    count = std::min<size_t>(count, arg2 / sizeof(CPUUTIL));
    if (count == 0) return ERROR_BUFFER_OVERFLOW;
  }
  // Records past count are left untouched.
  for (size_t i = 0; i < count; ++i) {
    CPUUTIL& r = records[i];
    split(cpus[i].total_ticks, r.total_low, r.total_high);
    split(cpus[i].idle_ticks, r.idle_low, r.idle_high);
    split(cpus[i].busy_ticks, r.busy_low, r.busy_high);
    split(cpus[i].interrupt_ticks, r.interrupt_low, r.interrupt_high);
  }
  return NO_ERROR;
}
