// HostRoot, the process-wide root of the platform services, and the small-file reader.
#include "platform/host/root.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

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
  const int fd = open(root.path(host_path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  bool failed = false;
  while (text.size() < max_bytes) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  if (failed) return std::nullopt;
  if (text.size() > max_bytes) text.resize(max_bytes);
  return text;
}

}  // namespace tvx::host
