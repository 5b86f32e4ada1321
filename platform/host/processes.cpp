// Stat lines of processes and threads, the numeric folders of /proc, and the scan that keeps
// every process's stat file open between samples.
#include "platform/host/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
  rest = rest.substr(0, rest.find('\n'));
  // Only the fields up to the thread count are picked out, in place: this line is parsed
  // for every process every second.
  enum { kState, kParent, kUser = 11, kSystem = 12, kThreads = 17, kWanted };
  std::string_view fields[kWanted];
  size_t count = 0;
  for (size_t i = 0; i < rest.size() && count < kWanted;) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    const size_t start = i;
    while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') ++i;
    if (i > start) fields[count++] = rest.substr(start, i - start);
  }
  if (!id || count < kWanted || fields[kState].size() != 1) return std::nullopt;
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

// A stat line in one read from the start: the kernel hands the whole line at once, and
// these files are read by the thousand, so the read that would only confirm the end is
// left out.
std::optional<TaskStat> read_stat_at(int fd) {
  char line[1024];
  ssize_t n;
  do n = pread(fd, line, sizeof line, 0);
  while (n < 0 && errno == EINTR);
  if (n <= 0 || static_cast<size_t>(n) == sizeof line) return std::nullopt;
  return parse_task_stat(std::string_view(line, static_cast<size_t>(n)));
}

std::optional<TaskStat> read_stat(const HostRoot& root, const std::string& host_path) {
  const int fd = open(root.path(host_path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto stat = read_stat_at(fd);
  close(fd);
  return stat;
}

std::string stat_path(uint32_t pid) { return "/proc/" + std::to_string(pid) + "/stat"; }

}  // namespace

std::optional<TaskStat> read_process(const HostRoot& root, uint32_t pid) { return read_stat(root, stat_path(pid)); }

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

std::optional<uint64_t> parse_loadavg_last_id(std::string_view text) {
  const auto fields = split_fields(text.substr(0, text.find('\n')));
  if (fields.size() < 5 || fields[3].find('/') == std::string_view::npos) return std::nullopt;
  return parse_u64(fields[4]);
}

// ---- ProcessScan ----------------------------------------------------------------------------

namespace {

// Stat files kept open: a quarter of the descriptors the process may have, so that pipes,
// sockets and saves keep theirs; beyond it, the rest are opened at each scan.
size_t descriptor_budget() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return std::min<size_t>(limit.rlim_cur / 4, 4096);
}

}  // namespace

ProcessScan::ProcessScan(HostRoot root) : root_(std::move(root)), real_host_(root_.folder() == "/") {}

ProcessScan::~ProcessScan() {
  for (Kept& k : kept_) release(k);
  if (proc_fd_ >= 0) close(proc_fd_);
}

// Every process or thread created takes the next id, so an unchanged last id means that
// nothing was created since it was read.
bool ProcessScan::ids_moved() {
  const auto text = read_file(root_, "/proc/loadavg");
  const auto last = text ? parse_loadavg_last_id(*text) : std::nullopt;
  const bool unchanged = last && last_id_ && *last == *last_id_;
  last_id_ = last;
  return !unchanged;
}

// The kernel gives the number of processes as the link count of /proc (plus a constant).
std::optional<uint64_t> ProcessScan::process_count() {
  if (proc_fd_ < 0) proc_fd_ = open(root_.path("/proc").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st {};
  if (proc_fd_ < 0 || fstat(proc_fd_, &st) != 0) return std::nullopt;
  return st.st_nlink;
}

// Whether the count says that every process is a known one. The constant between the link
// count and the processes listed is learnt from a listing during which the count stood
// still. It changes when the count takes in processes that /proc does not show (another
// process id namespace); then the count says nothing and is no longer asked.
bool ProcessScan::all_known(std::optional<uint64_t> count) const {
  return count_tells_ && count && count_offset_ && *count == *count_offset_ + kept_.size();
}

void ProcessScan::relist(std::optional<uint64_t> count_before) {
  descriptor_budget_ = descriptor_budget();
  const std::vector<uint32_t> ids = list_ids(root_, "/proc");
  if (count_before && count_before >= ids.size() && process_count() == count_before) {
    const uint64_t offset = *count_before - ids.size();
    if (count_offset_ && *count_offset_ != offset) count_tells_ = false;
    count_offset_ = offset;
  }
  std::vector<Kept> next;
  next.reserve(ids.size());
  auto old = kept_.begin();
  for (uint32_t id : ids) {
    for (; old != kept_.end() && old->id < id; ++old) release(*old);
    if (old != kept_.end() && old->id == id) next.push_back(*old++);
    else next.push_back(Kept{id, -1, true});
  }
  for (; old != kept_.end(); ++old) release(*old);
  kept_ = std::move(next);
}

void ProcessScan::release(Kept& k) {
  if (k.fd < 0) return;
  close(k.fd);
  k.fd = -1;
  --descriptors_;
}

// A kept descriptor that no longer reads belongs to a process that has been reaped; its id
// may have gone to a new process meanwhile, which the path then finds.
std::optional<TaskStat> ProcessScan::read(Kept& k) {
  k.fresh = false;
  if (k.fd >= 0) {
    if (auto stat = read_stat_at(k.fd)) return stat;
    release(k);
  }
  const int fd = open(root_.path(stat_path(k.id)).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto stat = read_stat_at(fd);
  if (stat && real_host_ && descriptors_ < descriptor_budget_) {
    k.fd = fd;
    ++descriptors_;
  } else {
    close(fd);
  }
  return stat;
}

// Reads the kept processes (only those the last listing added, with fresh_only) into the
// scan's list; drops those gone (or unreadable: the next listing finds them again if they
// live). Whether any was dropped.
bool ProcessScan::read_kept(bool fresh_only) {
  const size_t before = kept_.size();
  std::erase_if(kept_, [&](Kept& k) {
    if (fresh_only && !k.fresh) return false;
    auto stat = read(k);
    if (stat) stats_.push_back(*stat);
    return !stat;
  });
  return kept_.size() != before;
}

// A new process moves both the last id and the count. When only the id moved, threads were
// created, unless a known process ended meanwhile and a new one took its place in the
// count: that shows when the known ones are read, and /proc is listed again for the rest.
const std::vector<TaskStat>& ProcessScan::scan() {
  stats_.clear();
  if (!real_host_) {
    relist(std::nullopt);
    read_kept(false);
    return stats_;
  }
  const bool moved = ids_moved();
  if (moved && !all_known(process_count())) {
    relist(process_count());
    read_kept(false);
    return stats_;
  }
  const bool ended = read_kept(false);
  if (moved && ended) {
    const size_t known = stats_.size();
    relist(process_count());
    read_kept(true);
    std::inplace_merge(stats_.begin(), stats_.begin() + static_cast<ptrdiff_t>(known), stats_.end(),
                       [](const TaskStat& a, const TaskStat& b) { return a.id < b.id; });
  }
  return stats_;
}

}  // namespace tvx::host
