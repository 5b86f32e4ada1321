// HostRoot, the process-wide root of the platform services, and the small-file reader.
#include "platform/host/root.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace tvx::host {
namespace {

struct Current {
  std::mutex mutex;
  std::optional<HostRoot> root;  // resolved at first use
};

Current& current() {
  static Current* c = new Current;
  return *c;
}

// The real host's /proc files are opened once and read again from the start every time: a
// figure refreshed every second then costs no path lookup. A /proc file is never replaced,
// so the open descriptor always reads the current figures; pread keeps it shareable between
// threads. A file the kernel does not have (/proc/modules without module support) will not
// appear later either: that is kept too, as -1. Other failures are tried again next time.
int open_kept(const std::string& path) {
  static std::mutex* lock = new std::mutex;
  static auto* kept = new std::unordered_map<std::string, int>;
  std::lock_guard guard(*lock);
  if (auto it = kept->find(path); it != kept->end()) return it->second;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 || errno == ENOENT) kept->emplace(path, fd);
  return fd;
}

}  // namespace

HostRoot::HostRoot(std::string_view folder) : prefix_(folder) {
  while (!prefix_.empty() && prefix_.back() == '/') prefix_.pop_back();
}

HostRoot HostRoot::from_environment() {
  const char* env = std::getenv("TVX_HOST_ROOT");
  return HostRoot(env && *env ? env : "/");
}

std::string HostRoot::path(std::string_view host_path) const {
  std::string out = prefix_;
  if (host_path.empty() || host_path.front() != '/') out += '/';
  out += host_path;
  return out;
}

HostRoot host_root() {
  Current& c = current();
  std::lock_guard lock(c.mutex);
  if (!c.root) c.root = HostRoot::from_environment();
  return *c.root;
}

HostRoot install_host_root(HostRoot root) {
  Current& c = current();
  std::lock_guard lock(c.mutex);
  HostRoot previous = c.root ? *c.root : HostRoot::from_environment();
  c.root = std::move(root);
  return previous;
}

std::optional<std::string> read_file(const HostRoot& root, std::string_view host_path,
                                     size_t max_bytes) {
  const std::string path = root.path(host_path);
  const bool keep = root.folder() == "/" && host_path.starts_with("/proc/");
  const int fd = keep ? open_kept(path) : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  bool failed = false;
  while (text.size() < max_bytes) {
    const ssize_t n = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  if (!keep) close(fd);
  if (failed) return std::nullopt;
  if (text.size() > max_bytes) text.resize(max_bytes);
  return text;
}

}  // namespace tvx::host
