// DosQuerySysState: the host's processes and threads laid out as linked records in the
// caller's buffer (layout in system.h). Everything is read first, then written within size.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/system.h"
#include "platform/host/cpu.h"
#include "platform/host/memory.h"
#include "platform/host/processes.h"

namespace {

using tvx::host::TaskStat;

struct ProcessSample {
  TaskStat process;
  std::string executable;          // QS_MTE only; empty when unknown
  std::vector<TaskStat> threads;  // read only for thread detail, and for the idle process
  size_t thread_records = 0;
};

ULONG low32(uint64_t v) { return static_cast<ULONG>(v); }

// Bytes a process takes in the buffer: its record and its thread records.
size_t record_bytes(const ProcessSample& s) {
  return sizeof(SYSSTATE_PROCESS_REC) + s.thread_records * sizeof(SYSSTATE_THREAD_REC);
}

// The list of every process without thread detail comes from one scan kept for the
// program's life, so that the stat files stay open from one query to the next (a query
// under another root, a test's fixture tree, starts a new scan).
void scan_processes(const tvx::host::HostRoot& root, std::vector<ProcessSample>& samples) {
  static auto* lock = new std::mutex;
  static auto* kept = new std::unique_ptr<tvx::host::ProcessScan>;
  std::lock_guard guard(*lock);
  if (!*kept || (*kept)->root().folder() != root.folder()) *kept = std::make_unique<tvx::host::ProcessScan>(root);
  const std::vector<TaskStat>& processes = (*kept)->scan();
  samples.reserve(samples.size() + processes.size());
  for (const TaskStat& p : processes) {
    samples.push_back(ProcessSample{p, {}, {}, std::min<size_t>(p.thread_count, UINT16_MAX)});
  }
}

// Threads are read before their process, so the process's totals (which include ended
// threads) are never below the sum of the threads read.
std::vector<ProcessSample> sample(const tvx::host::HostRoot& root, PID only, bool thread_detail, bool executables) {
  std::vector<ProcessSample> samples;
  if (only == 0 && !thread_detail) {
    scan_processes(root, samples);
  } else {
    const std::vector<uint32_t> pids = only ? std::vector<uint32_t>{only} : tvx::host::list_ids(root, "/proc");
    samples.reserve(pids.size());
    for (uint32_t pid : pids) {
      ProcessSample s;
      if (thread_detail) s.threads = tvx::host::read_threads(root, pid);
      const auto process = tvx::host::read_process(root, pid);
      if (!process) continue;
      s.process = *process;
      s.thread_records = std::min<size_t>(thread_detail ? s.threads.size() : s.process.thread_count, UINT16_MAX);
      samples.push_back(std::move(s));
    }
  }
  if (executables) {
    for (ProcessSample& s : samples) s.executable = tvx::host::read_executable(root, s.process.id).value_or(std::string());
  }
  return samples;
}

constexpr size_t kModuleAlign = alignof(SYSSTATE_MODULE_REC);

// Bytes of a module record with its name, rounded up so that the next record stays aligned.
size_t module_bytes(const ProcessSample& s) {
  const size_t n = sizeof(SYSSTATE_MODULE_REC) + s.executable.size() + 1;
  return (n + kModuleAlign - 1) / kModuleAlign * kModuleAlign;
}

// Where the module records begin when the end record ends at offset `at` of the buffer at
// `base`: the first offset from there whose address suits a module record.
size_t modules_start(const char* base, size_t at) {
  const size_t misfit = (reinterpret_cast<uintptr_t>(base) + at) % kModuleAlign;
  return misfit ? at + kModuleAlign - misfit : at;
}

// Process 0: the processors' idle time (idle and waiting for I/O, /proc/stat) as its system
// time, one thread per processor. Where the process list stands in for a system whose idle
// time is used by threads of its own, the share of user time over every thread's time is
// a load; without it, nothing on Linux would carry the idle time. nullopt without counters.
std::optional<ProcessSample> idle_process(const tvx::host::HostRoot& root) {
  const auto cpus = tvx::host::read_cpu_ticks(root);
  if (cpus.empty()) return std::nullopt;
  ProcessSample s;
  s.process.state = 'R';
  for (size_t i = 0; i < cpus.size() && i < UINT16_MAX; ++i) {
    TaskStat t;
    t.id = static_cast<uint32_t>(i + 1);
    t.state = 'R';
    t.system_ticks = cpus[i].idle_ticks;
    s.process.system_ticks += t.system_ticks;
    s.threads.push_back(t);
  }
  s.process.thread_count = static_cast<uint32_t>(s.threads.size());
  s.thread_records = s.threads.size();
  return s;
}

void fill_process(SYSSTATE_PROCESS_REC& r, const ProcessSample& s, SYSSTATE_THREAD_REC* threads) {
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
  r.thread_count = static_cast<USHORT>(s.thread_records);
}

// The first record also takes what the threads read do not account for (ended threads, or
// every thread when they were not read one by one).
void fill_threads(SYSSTATE_THREAD_REC* records, const ProcessSample& s) {
  std::memset(records, 0, s.thread_records * sizeof *records);
  uint64_t user = 0, system = 0;
  for (size_t i = 0; i < s.thread_records; ++i) {
    SYSSTATE_THREAD_REC& r = records[i];
    r.type = SYSSTATE_THREAD;
    if (i < s.threads.size()) {
      const tvx::host::TaskStat& t = s.threads[i];
      r.thread_id = t.id;
      r.state = static_cast<unsigned char>(t.state);
      r.user_ticks = low32(t.user_ticks);
      r.system_ticks = low32(t.system_ticks);
      user += t.user_ticks;
      system += t.system_ticks;
    }
  }
  if (s.thread_records == 0) return;
  if (s.process.user_ticks > user) records[0].user_ticks += low32(s.process.user_ticks - user);
  if (s.process.system_ticks > system) records[0].system_ticks += low32(s.process.system_ticks - system);
}

}  // namespace

APIRET DosQuerySysState(ULONG entities, ULONG /*level*/, PID process, TID /*thread*/, PVOID buffer, ULONG size) {
  if (!buffer) return ERROR_INVALID_PARAMETER;
  constexpr size_t kFixed = sizeof(SYSSTATE_HEADER) + sizeof(SYSSTATE_GLOBAL);
  constexpr size_t kEnd = sizeof(SYSSTATE_PROCESS_REC);
  if (size < kFixed + kEnd) return ERROR_BUFFER_OVERFLOW;

  const tvx::host::HostRoot root = tvx::host::host_root();
  const bool with_processes = (entities & QS_PROCESS) != 0;
  // The global record alone (a counter refreshed every second) takes the kernel's own thread
  // count: no stat file per process, not even a listing of /proc (the costliest part left).
  const std::optional<uint32_t> thread_total =
      with_processes || process != 0 ? std::nullopt : tvx::host::read_thread_total(root);
  // QS_MTE lies within the thread-detail bits but asks for executables, not threads.
  const bool with_modules = with_processes && (entities & QS_MTE) != 0;
  const bool thread_detail = with_processes && (entities & QS_THREAD_DETAIL & ~QS_MTE) != 0;
  auto samples = thread_total ? std::vector<ProcessSample>{} : sample(root, process, thread_detail, with_modules);

  auto* base = static_cast<char*>(buffer);
  auto* header = reinterpret_cast<SYSSTATE_HEADER*>(base);
  auto* global = reinterpret_cast<SYSSTATE_GLOBAL*>(base + sizeof(SYSSTATE_HEADER));
  std::memset(global, 0, sizeof *global);
  for (const ProcessSample& s : samples) global->thread_count += static_cast<ULONG>(s.thread_records);
  global->process_count = static_cast<ULONG>(samples.size());
  if (thread_total) global->thread_count = *thread_total;
  global->module_count = tvx::host::read_module_count(root);
  // The idle process leads the list but is no process of the host: the counts leave it out.
  if (with_processes && process == 0) {
    if (auto idle = idle_process(root)) samples.insert(samples.begin(), std::move(*idle));
  }
  size_t needed = kFixed + kEnd;
  if (with_processes) {
    for (const ProcessSample& s : samples) needed += record_bytes(s);
  }
  if (with_modules) {
    needed = modules_start(base, needed);
    for (const ProcessSample& s : samples) needed += s.executable.empty() ? 0 : module_bytes(s);
  }
  global->bytes_needed = static_cast<ULONG>(std::min<size_t>(needed, UINT32_MAX));
  header->global = global;
  header->processes = reinterpret_cast<SYSSTATE_PROCESS_REC*>(base + kFixed);
  header->modules = nullptr;

  // Room for the module records is kept behind the end record: a process is listed only
  // together with its executable's record.
  size_t at = kFixed;
  size_t module_room = 0;
  size_t listed = 0;
  bool cut = false;
  std::vector<SYSSTATE_PROCESS_REC*> records;
  for (const ProcessSample& s : samples) {
    if (!with_processes) break;
    const size_t need = record_bytes(s);
    const size_t module_need = with_modules && !s.executable.empty() ? module_bytes(s) : 0;
    const size_t end_of_list = at + need + kEnd;
    const size_t modules_at = module_room + module_need ? modules_start(base, end_of_list) : end_of_list;
    if (modules_at + module_room + module_need > size) {
      cut = true;
      break;
    }
    auto* threads = reinterpret_cast<SYSSTATE_THREAD_REC*>(base + at + sizeof(SYSSTATE_PROCESS_REC));
    records.push_back(reinterpret_cast<SYSSTATE_PROCESS_REC*>(base + at));
    fill_process(*records.back(), s, threads);
    fill_threads(threads, s);
    at += need;
    module_room += module_need;
    ++listed;
  }
  auto* end = reinterpret_cast<SYSSTATE_PROCESS_REC*>(base + at);
  std::memset(end, 0, sizeof *end);
  end->type = SYSSTATE_END;
  at += kEnd;
  if (module_room) at = modules_start(base, at);

  SYSSTATE_MODULE_REC* previous = nullptr;
  USHORT next_handle = 1;
  for (size_t i = 0; i < listed && with_modules; ++i) {
    const ProcessSample& s = samples[i];
    if (s.executable.empty() || next_handle == 0) continue;  // unknown, or the handles ran out
    auto* m = reinterpret_cast<SYSSTATE_MODULE_REC*>(base + at);
    char* name = base + at + sizeof(SYSSTATE_MODULE_REC);
    std::memcpy(name, s.executable.c_str(), s.executable.size() + 1);
    std::memset(m, 0, sizeof *m);
    m->handle = next_handle;
    m->name = name;
    records[i]->module_handle = next_handle++;
    (previous ? previous->next : header->modules) = m;
    previous = m;
    at += module_bytes(s);
  }
  return cut ? ERROR_BUFFER_OVERFLOW : NO_ERROR;
}
