// Processes and their threads from /proc/[pid]/stat and /proc/[pid]/task/[tid]/stat:
// times in clock ticks (USER_HZ), thread counts. Start at parse_task_stat(); ProcessScan
// reads every process's line again and again, as a per-second sample does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/root.h"

namespace tvx::host {

// One line of a stat file, of a process or of one of its threads.
struct TaskStat {
  uint32_t id = 0;          // process or thread id
  uint32_t parent_id = 0;   // parent process id
  char state = '?';         // R, S, D, Z, ...
  uint64_t user_ticks = 0;  // for a process: all its threads, ended ones included
  uint64_t system_ticks = 0;
  uint32_t thread_count = 0;
};

// Parses a stat line. The command name sits in parentheses and may itself hold spaces and
// parentheses, so the fields are counted from its last ")". nullopt for a line cut short.
std::optional<TaskStat> parse_task_stat(std::string_view text);

// The ids of the numeric entries of a /proc-like folder, ascending.
std::vector<uint32_t> list_ids(const HostRoot& root, std::string_view folder);

// /proc/[pid]/stat; nullopt when the process is gone or the file is malformed.
std::optional<TaskStat> read_process(const HostRoot& root, uint32_t pid);

// Every thread of the process that could be read, ascending by thread id.
std::vector<TaskStat> read_threads(const HostRoot& root, uint32_t pid);

// The executable path that a /proc/[pid]/exe link names. The kernel adds " (deleted)"
// when the file was removed or replaced since the process started (an upgrade): the path
// is given without it. nullopt for an empty or relative link.
std::optional<std::string> parse_exe_link(std::string_view link);
// /proc/[pid]/exe read as a link; nullopt when the process is gone or not ours to look at.
std::optional<std::string> read_executable(const HostRoot& root, uint32_t pid);

// The system's thread count from a /proc/loadavg line ("0.52 0.58 0.59 3/1124 4242": the
// total after the slash); nullopt for a malformed line.
std::optional<uint32_t> parse_loadavg_threads(std::string_view text);
// The same from /proc/loadavg: one small read instead of a stat file per process.
std::optional<uint32_t> read_thread_total(const HostRoot& root);
// The id the kernel handed out last, to a process or a thread (the line's last field).
// It stays put while nothing is created. nullopt for a malformed line.
std::optional<uint64_t> parse_loadavg_last_id(std::string_view text);

// Every process's stat line, read as often as a sampler likes at about the kernel's own
// cost. On the real host each process's stat file stays open and is read again in place
// (the descriptor fails once the process has been reaped), and /proc is listed again only
// when a process may have been created: the last id of /proc/loadavg moved, and either the
// process count (the link count of /proc) is not that of the processes known or one of
// them ended. A fixture tree is
// listed and opened afresh every time. Not thread-safe: one owner, or a lock around it.
class ProcessScan {
 public:
  explicit ProcessScan(HostRoot root);
  ~ProcessScan();
  ProcessScan(const ProcessScan&) = delete;
  ProcessScan& operator=(const ProcessScan&) = delete;

  // The processes whose stat line could be read, ascending by id. The reference stays
  // valid until the next scan.
  const std::vector<TaskStat>& scan();
  const HostRoot& root() const { return root_; }

 private:
  struct Kept {
    uint32_t id;
    int fd;      // -1: opened by path at each scan (a fixture tree, or beyond the budget)
    bool fresh;  // added by the last listing and not read since
  };
  bool ids_moved();
  std::optional<uint64_t> process_count();
  bool all_known(std::optional<uint64_t> count) const;
  void relist(std::optional<uint64_t> count_before);
  void release(Kept& k);
  std::optional<TaskStat> read(Kept& k);
  bool read_kept(bool fresh_only);

  HostRoot root_;
  bool real_host_;
  std::vector<Kept> kept_;  // ascending by id
  std::optional<uint64_t> last_id_;
  std::optional<uint64_t> count_offset_;  // the link count of /proc less the processes
  bool count_tells_ = true;               // false once that offset was seen to change
  int proc_fd_ = -1;
  std::vector<TaskStat> stats_;
  size_t descriptor_budget_ = 0;
  size_t descriptors_ = 0;
};

}  // namespace tvx::host
