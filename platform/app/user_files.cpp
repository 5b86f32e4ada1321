// Opening the user's files without blocking; see user_files.h.
#include "platform/app/user_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace tvx::app {

// Opens first and only then checks the descriptor with fstat, so the file checked is the file
// kept; each refused descriptor is closed before -1 is returned.
int open_regular(const char* path, int flags, mode_t mode, off_t max_bytes, int* error) {
  int ignored = 0;
  // Lets callers pass null for error, since every path below writes through it.
  if (error == nullptr) error = &ignored;
  if (path == nullptr || *path == '\0') {
    *error = ENOENT;
    return -1;
  }
  int fd;
  // Retries only when a signal interrupted open; O_NONBLOCK keeps a FIFO without a writer from
  // holding the caller here.
  do fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A FIFO without a reader refuses a non-blocking writer with ENXIO.
    *error = errno == ENXIO ? kNotRegular : errno;
    return -1;
  }
  struct stat st {};
  // Order matters: a folder gets EISDIR ahead of the general non-regular case, and the size limit
  // is checked only for regular files, so with max_bytes 8 MiB a 9 MiB file gives kTooLarge.
  if (fstat(fd, &st) != 0) {
    *error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    *error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    *error = kNotRegular;
  } else if (max_bytes >= 0 && st.st_size > max_bytes) {
    *error = kTooLarge;
  } else {
    *error = 0;
    return fd;
  }
  close(fd);
  return -1;
}

FILE* open_regular_for_reading(const char* path, off_t max_bytes, int* error) {
  const int fd = open_regular(path, O_RDONLY, 0, max_bytes, error);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, "r");
  // If fdopen fails, the descriptor is still this function's to close; on success the stream owns
  // it.
  if (stream == nullptr) {
    if (error) *error = errno;
    close(fd);
  }
  return stream;
}

namespace {

std::mutex refused_lock;
std::set<std::string>& refused() {
  // Never deleted, so a call made during static destruction still finds the set.
  static auto* paths = new std::set<std::string>;  // kept to the very end, like the messages
  return *paths;
}

// The path and, when it can be resolved, the file it names.
std::vector<std::string> names_of(const std::string& path) {
  std::vector<std::string> names{path};
  // Both the given spelling and the resolved path are kept, so a later query through either name
  // matches; a path realpath cannot resolve keeps only the given text.
  if (char* real = realpath(path.c_str(), nullptr)) {
    names.emplace_back(real);
    std::free(real);
  }
  return names;
}

}  // namespace

void refuse_saving_over(const char* path) {
  if (path == nullptr) return;
  const std::vector<std::string> names = names_of(path);
  std::lock_guard guard(refused_lock);
  refused().insert(names.begin(), names.end());
}

void allow_saving_over(const char* path) {
  if (path == nullptr) return;
  const std::vector<std::string> names = names_of(path);
  std::lock_guard guard(refused_lock);
  for (const std::string& name : names) refused().erase(name);
}

bool saving_over_refused(const std::string& path) {
  const std::vector<std::string> names = names_of(path);
  std::lock_guard guard(refused_lock);
  for (const std::string& name : names) {
    if (refused().count(name)) return true;
  }
  return false;
}

std::string describe_open_error(int error) {
  switch (error) {
    case EISDIR: return "it is a folder";
    case kNotRegular: return "it is not a regular file (a FIFO, a device or a socket)";
    // Shifting by 20 turns bytes into whole MiB: 8 << 20 bytes gives 8.
    case kTooLarge: return "it is larger than " + std::to_string(kMaxSettingsBytes >> 20) + " MiB";
    default: return std::strerror(error);
  }
}

const char* program_name() { return program_invocation_short_name; }

void say_once(const std::string& line) {
  static std::mutex lock;
  static auto* said = new std::set<std::string>;  // kept to the very end: threads may still say
  std::lock_guard guard(lock);
  // insert reports false for text already said, so a repeated line prints nothing.
  if (said->insert(line).second) std::fprintf(stderr, "%s: %s\n", program_name(), line.c_str());
}

}  // namespace tvx::app
