// The process list: the growing query and the process-time table.
#include "pipe/sources/process_table.h"

#include <algorithm>

#include "platform/dos/system.h"

namespace tvx::pipe {

namespace {

constexpr size_t kFirstBufferBytes = 65536;
constexpr size_t kMaxBufferBytes = 64u << 20;  // a bound for a global record that lies
constexpr int kAttempts = 4;                   // processes come and go between two calls

// Whether n bytes from p lie inside the buffer: the walk trusts no pointer it is given.
bool inside(const std::vector<unsigned char>& buffer, const void* p, size_t n) {
  const auto* at = static_cast<const unsigned char*>(p);
  return at >= buffer.data() && n <= buffer.size() && at <= buffer.data() + buffer.size() - n;
}

}  // namespace

APIRET query_sys_state(ULONG entities, std::vector<unsigned char>& buffer) {
  if (buffer.empty()) buffer.resize(kFirstBufferBytes);
  APIRET rc = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < kAttempts && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
    std::fill(buffer.begin(), buffer.end(), 0);
    rc = DosQuerySysState(entities, 0, 0, 0, buffer.data(), static_cast<ULONG>(buffer.size()));
    if (rc != ERROR_BUFFER_OVERFLOW) break;
    const auto* header = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data());
    const SYSSTATE_GLOBAL* global = header->global;
    const size_t needed = inside(buffer, global, sizeof *global) ? global->bytes_needed : 0;
    // Room for some more processes than the last answer had, since the next one may have them.
    const size_t next = std::min(std::max(needed + needed / 8, buffer.size() * 2), kMaxBufferBytes);
    if (next <= buffer.size()) break;
    buffer.resize(next);
  }
  return rc;
}

ProcessTimes& ProcessTable::entry(ULONG process_id) {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), process_id,
                                   [](const ProcessTimes& e, ULONG id) { return e.process_id < id; });
  if (at != entries_.end() && at->process_id == process_id) return *at;
  ProcessTimes fresh;
  fresh.process_id = process_id;
  return *entries_.insert(at, fresh);
}

TickTotals ProcessTable::sample(ULONG entities) {
  const APIRET rc = query_sys_state(entities, buffer_);
  return take(buffer_, rc == NO_ERROR);
}

TickTotals ProcessTable::take(const std::vector<unsigned char>& buffer, bool ok) {
  if (ok && inside(buffer, buffer.data(), sizeof(SYSSTATE_HEADER))) {
    const auto* p = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data())->processes;
    while (inside(buffer, p, sizeof *p) && p->type == SYSSTATE_PROCESS) {
      ProcessTimes& e = entry(p->process_id);
      e.alive = true;
      e.user_delta_ticks = e.system_delta_ticks = 0;
      const SYSSTATE_THREAD_REC* threads = p->threads;
      if (threads == nullptr || !inside(buffer, threads, p->thread_count * sizeof *threads)) break;
      if (p->thread_count == 0) {  // no thread records (a process being reaped): no news
        p = reinterpret_cast<const SYSSTATE_PROCESS_REC*>(threads);
        continue;
      }
      ULONG user = 0, system = 0;  // 32-bit sums of 32-bit counters: the deltas wrap alike
      for (USHORT t = 0; t < p->thread_count; ++t) {
        user += threads[t].user_ticks;
        system += threads[t].system_ticks;
      }
      e.user_delta_ticks = user - e.last_user_ticks;
      e.system_delta_ticks = system - e.last_system_ticks;
      e.last_user_ticks = user;
      e.last_system_ticks = system;
      p = reinterpret_cast<const SYSSTATE_PROCESS_REC*>(threads + p->thread_count);
    }
  }
  TickTotals totals{0, 0};
  std::erase_if(entries_, [&](ProcessTimes& e) {
    if (!e.alive) return true;
    totals.user_ticks += e.user_delta_ticks;
    totals.system_ticks += e.system_delta_ticks;
    e.alive = false;
    return false;
  });
  if (totals.user_ticks + totals.system_ticks == 0) totals = TickTotals{};
  return totals;
}

}  // namespace tvx::pipe
