// Processes and their threads from /proc/[pid]/stat and /proc/[pid]/task/[tid]/stat:
// times in clock ticks (USER_HZ), thread counts. Start at parse_task_stat().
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

}  // namespace tvx::host
