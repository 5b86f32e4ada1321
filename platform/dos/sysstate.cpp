// DosQuerySysState: the host's processes and threads laid out as linked records in the
// caller's buffer (layout in system.h). Everything is read first, then written within size.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos/system.h"
#include "platform/host/memory.h"
#include "platform/host/processes.h"

namespace {

struct ProcessSample {
  tvx::host::TaskStat process;
  std::vector<tvx::host::TaskStat> threads;
};

ULONG low32(uint64_t v) { return static_cast<ULONG>(v); }

// Threads are read before their process, so the process's totals (which include ended
// threads) are never below the sum of the threads read.
std::vector<ProcessSample> sample(const tvx::host::HostRoot& root, PID only, bool with_threads) {
  std::vector<uint32_t> pids = only ? std::vector<uint32_t>{only} : tvx::host::list_ids(root, "/proc");
  std::vector<ProcessSample> samples;
  samples.reserve(pids.size());
  for (uint32_t pid : pids) {
    ProcessSample s;
    if (with_threads) s.threads = tvx::host::read_threads(root, pid);
    const auto process = tvx::host::read_process(root, pid);
    if (!process) continue;
    s.process = *process;
    samples.push_back(std::move(s));
  }
  return samples;
}

void fill_thread(SYSSTATE_THREAD_REC& r, const tvx::host::TaskStat& t, uint64_t extra_user, uint64_t extra_system) {
  std::memset(&r, 0, sizeof r);
  r.type = SYSSTATE_THREAD;
  r.thread_id = t.id;
  r.state = static_cast<unsigned char>(t.state);
  r.user_ticks = low32(t.user_ticks + extra_user);
  r.system_ticks = low32(t.system_ticks + extra_system);
}

void fill_process(SYSSTATE_PROCESS_REC& r, const ProcessSample& s, SYSSTATE_THREAD_REC* threads, size_t count) {
  std::memset(&r, 0, sizeof r);
  r.type = SYSSTATE_PROCESS;
  r.threads = threads;  // also with no threads: the next record begins there
  r.process_id16 = static_cast<USHORT>(s.process.id);
  r.parent_id16 = static_cast<USHORT>(s.process.parent_id);
  r.process_id = s.process.id;
  r.parent_id = s.process.parent_id;
  r.state = static_cast<unsigned char>(s.process.state);
  r.user_ticks = low32(s.process.user_ticks);
  r.system_ticks = low32(s.process.system_ticks);
  r.thread_count = static_cast<USHORT>(count);
}

}  // namespace

APIRET DosQuerySysState(ULONG entities, ULONG /*level*/, PID process, TID /*thread*/, PVOID buffer, ULONG size) {
  if (!buffer) return ERROR_INVALID_PARAMETER;
  constexpr size_t kFixed = sizeof(SYSSTATE_HEADER) + sizeof(SYSSTATE_GLOBAL);
  constexpr size_t kEnd = sizeof(SYSSTATE_PROCESS_REC);
  if (size < kFixed + kEnd) return ERROR_BUFFER_OVERFLOW;

  const tvx::host::HostRoot root = tvx::host::host_root();
  const bool with_processes = (entities & QS_PROCESS) != 0;
  const auto samples = sample(root, process, with_processes);

  auto* base = static_cast<char*>(buffer);
  auto* header = reinterpret_cast<SYSSTATE_HEADER*>(base);
  auto* global = reinterpret_cast<SYSSTATE_GLOBAL*>(base + sizeof(SYSSTATE_HEADER));
  std::memset(global, 0, sizeof *global);
  for (const ProcessSample& s : samples) {
    global->thread_count += with_processes ? static_cast<ULONG>(s.threads.size()) : s.process.thread_count;
  }
  global->process_count = static_cast<ULONG>(samples.size());
  global->module_count = tvx::host::read_module_count(root);
  header->global = global;
  header->processes = reinterpret_cast<SYSSTATE_PROCESS_REC*>(base + kFixed);

  size_t at = kFixed;
  bool cut = false;
  for (const ProcessSample& s : samples) {
    if (!with_processes) break;
    const size_t count = std::min<size_t>(s.threads.size(), UINT16_MAX);
    const size_t need = sizeof(SYSSTATE_PROCESS_REC) + count * sizeof(SYSSTATE_THREAD_REC);
    if (at + need + kEnd > size) {
      cut = true;
      break;
    }
    auto* rec = reinterpret_cast<SYSSTATE_PROCESS_REC*>(base + at);
    auto* threads = reinterpret_cast<SYSSTATE_THREAD_REC*>(base + at + sizeof(SYSSTATE_PROCESS_REC));
    fill_process(*rec, s, threads, count);
    uint64_t user_sum = 0, system_sum = 0;
    for (size_t i = 0; i < count; ++i) {
      user_sum += s.threads[i].user_ticks;
      system_sum += s.threads[i].system_ticks;
    }
    const uint64_t ended_user = s.process.user_ticks > user_sum ? s.process.user_ticks - user_sum : 0;
    const uint64_t ended_system = s.process.system_ticks > system_sum ? s.process.system_ticks - system_sum : 0;
    for (size_t i = 0; i < count; ++i) {
      fill_thread(threads[i], s.threads[i], i == 0 ? ended_user : 0, i == 0 ? ended_system : 0);
    }
    at += need;
  }
  auto* end = reinterpret_cast<SYSSTATE_PROCESS_REC*>(base + at);
  std::memset(end, 0, sizeof *end);
  end->type = SYSSTATE_END;
  return cut ? ERROR_BUFFER_OVERFLOW : NO_ERROR;
}
