// Pipe names to paths inside the private pipe folder, and the safe making of that folder:
// every step is taken relative to an open folder descriptor, never through a symbolic link.
#include "platform/dos/pipe_folder.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos/pipes.h"

namespace tvx::dos {
namespace {

constexpr std::string_view kPrefix = "\\PIPE\\";
constexpr size_t kMaxComponent = 255;

std::string runtime_base() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/') {
    struct stat s {};
    if (stat(xdg, &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == geteuid()) return std::string(xdg) + "/tavix";
  }
  return "/tmp/tavix-" + std::to_string(geteuid());
}

// Makes (0700) and opens folder name under parent; it must be a real folder of ours.
// A folder of ours that others may enter is closed to them.
int enter_folder(int parent, const std::string& name) {
  if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat s {};
  if (fstat(fd, &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != geteuid() ||
      ((s.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

}  // namespace

std::string pipe_folder() { return runtime_base() + "/pipe"; }

std::optional<std::vector<std::string>> map_pipe_name(std::string_view name) {
  if (name.size() < kPrefix.size() || strncasecmp(name.data(), kPrefix.data(), kPrefix.size()) != 0) {
    return std::nullopt;
  }
  name.remove_prefix(kPrefix.size());
  std::vector<std::string> components;
  for (;;) {
    const size_t end = name.find_first_of("\\/");
    const std::string_view part = name.substr(0, end);
    if (part.empty() || part == "." || part == ".." || part.size() > kMaxComponent ||
        part.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    components.emplace_back(part);
    if (end == std::string_view::npos) break;
    name.remove_prefix(end + 1);
  }
  return components;
}

std::string pipe_path(std::string_view name) {
  const auto components = map_pipe_name(name);
  if (!components) return "";
  std::string path = pipe_folder();
  for (const std::string& c : *components) path += "/" + c;
  return path;
}

int open_pipe_parent(const std::vector<std::string>& components) {
  if (components.empty()) return -1;
  // The base's own parent ($XDG_RUNTIME_DIR, or /tmp) is the user's or the system's.
  const std::string base = runtime_base();
  const size_t slash = base.find_last_of('/');
  const std::string above = slash == 0 ? "/" : base.substr(0, slash);
  int fd = open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::vector<std::string> chain = {base.substr(slash + 1), "pipe"};
  chain.insert(chain.end(), components.begin(), components.end() - 1);
  for (const std::string& name : chain) {
    const int next = enter_folder(fd, name);
    const int error = errno;
    close(fd);
    if (next < 0) {
      errno = error;  // the caller tells a lack of descriptors from a refused folder
      return -1;
    }
    fd = next;
  }
  return fd;
}

}  // namespace tvx::dos
