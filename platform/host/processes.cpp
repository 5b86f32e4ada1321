// Stat lines of processes and threads, and the numeric folders of /proc.
#include "platform/host/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/host/text.h"

namespace tvx::host {

std::optional<TaskStat> parse_task_stat(std::string_view text) {
  // pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt
  // utime stime cutime cstime priority nice num_threads ...
  const size_t open = text.find(" (");
  const size_t close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return std::nullopt;
  }
  const auto id = parse_u64(text.substr(0, open));
  std::string_view rest = text.substr(close + 1);
  const auto fields = split_fields(rest.substr(0, rest.find('\n')));
  enum { kState, kParent, kUser = 11, kSystem = 12, kThreads = 17 };
  if (!id || fields.size() <= kThreads || fields[kState].size() != 1) return std::nullopt;
  const auto parent = parse_u64(fields[kParent]);
  const auto user = parse_u64(fields[kUser]);
  const auto system = parse_u64(fields[kSystem]);
  const auto threads = parse_u64(fields[kThreads]);
  if (!parent || !user || !system || !threads || *id > UINT32_MAX) return std::nullopt;
  TaskStat t;
  t.id = static_cast<uint32_t>(*id);
  t.parent_id = static_cast<uint32_t>(std::min<uint64_t>(*parent, UINT32_MAX));
  t.state = fields[kState][0];
  t.user_ticks = *user;
  t.system_ticks = *system;
  t.thread_count = static_cast<uint32_t>(std::min<uint64_t>(*threads, UINT32_MAX));
  return t;
}

std::vector<uint32_t> list_ids(const HostRoot& root, std::string_view folder) {
  std::vector<uint32_t> ids;
  DIR* dir = opendir(root.path(folder).c_str());
  if (!dir) return ids;
  while (const dirent* entry = readdir(dir)) {
    const auto id = parse_u64(entry->d_name);
    if (id && *id <= UINT32_MAX) ids.push_back(static_cast<uint32_t>(*id));
  }
  closedir(dir);
  std::sort(ids.begin(), ids.end());
  return ids;
}

namespace {

// A stat file in one read: the kernel hands the whole line at once, and these files are read
// by the thousand, so the read that would only confirm the end is left out.
std::optional<TaskStat> read_stat(const HostRoot& root, const std::string& host_path) {
  const int fd = open(root.path(host_path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char line[1024];
  const ssize_t n = read(fd, line, sizeof line);
  close(fd);
  if (n <= 0 || static_cast<size_t>(n) == sizeof line) return std::nullopt;
  return parse_task_stat(std::string_view(line, static_cast<size_t>(n)));
}

}  // namespace

std::optional<TaskStat> read_process(const HostRoot& root, uint32_t pid) {
  return read_stat(root, "/proc/" + std::to_string(pid) + "/stat");
}

std::optional<std::string> parse_exe_link(std::string_view link) {
  constexpr std::string_view kDeleted = " (deleted)";
  if (link.size() > kDeleted.size() && link.substr(link.size() - kDeleted.size()) == kDeleted) {
    link.remove_suffix(kDeleted.size());
  }
  if (link.empty() || link[0] != '/') return std::nullopt;
  return std::string(link);
}

std::optional<std::string> read_executable(const HostRoot& root, uint32_t pid) {
  const std::string path = root.path("/proc/" + std::to_string(pid) + "/exe");
  char target[4096];
  const ssize_t n = readlink(path.c_str(), target, sizeof target);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return std::nullopt;
  return parse_exe_link(std::string_view(target, static_cast<size_t>(n)));
}

std::vector<TaskStat> read_threads(const HostRoot& root, uint32_t pid) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  std::vector<TaskStat> threads;
  for (uint32_t tid : list_ids(root, folder)) {
    if (auto t = read_stat(root, folder + "/" + std::to_string(tid) + "/stat")) threads.push_back(*t);
  }
  return threads;
}

std::optional<uint32_t> parse_loadavg_threads(std::string_view text) {
  const auto fields = split_fields(text.substr(0, text.find('\n')));
  if (fields.size() < 4) return std::nullopt;
  const std::string_view tasks = fields[3];
  const size_t slash = tasks.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto total = parse_u64(tasks.substr(slash + 1));
  if (!total || *total > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(*total);
}

std::optional<uint32_t> read_thread_total(const HostRoot& root) {
  const auto text = read_file(root, "/proc/loadavg");
  return text ? parse_loadavg_threads(*text) : std::nullopt;
}

}  // namespace tvx::host
