// The process list as the CPU load and processes cells read it: DosQuerySysState into a
// buffer that grows when the answer does not fit, and the update thread's process table,
// which turns two samples into the user and system ticks used in between.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/types.h"

namespace tvx::pipe {

// Calls DosQuerySysState into buffer (cleared first; 64 KiB when empty, else as it comes). When the answer
// does not fit, the buffer grows to the size the global record asks for and the call is made
// again, a few times at most. Returns the last call's result.
APIRET query_sys_state(ULONG entities, std::vector<unsigned char>& buffer);

// One process of the table. Ticks are the low 32 bits the system reports; deltas wrap.
struct ProcessTimes {
  ULONG process_id = 0;  // the whole 32-bit id: Linux ids do not fit the record's 16-bit one
  ULONG last_user_ticks = 0;
  ULONG user_delta_ticks = 0;
  ULONG last_system_ticks = 0;
  ULONG system_delta_ticks = 0;
  bool alive = false;
};

// Ticks used by every process since the previous sample. Never both 0: a sample that saw no
// time at all reads as user 0, system 1.
struct TickTotals {
  uint64_t user_ticks = 0;
  uint64_t system_ticks = 1;
};

// Sorted by process id, one entry per process. Belongs to one thread (the update thread).
class ProcessTable {
 public:
  // Queries the system and takes the answer in; a failed query empties the table.
  // entities: QS_ALL, or QS_PROCESS, which gives the same sums from one file per process.
  TickTotals sample(ULONG entities);
  // Takes in one answer: the records of buffer when ok, none otherwise. Processes not in
  // it leave the table.
  TickTotals take(const std::vector<unsigned char>& buffer, bool ok);

  const std::vector<ProcessTimes>& entries() const { return entries_; }

 private:
  ProcessTimes& entry(ULONG process_id);

  std::vector<ProcessTimes> entries_;
  std::vector<unsigned char> buffer_;  // kept from sample to sample
};

}  // namespace tvx::pipe
