// Saving configuration files; see atomic_file.h for every rule. Start reading at commit().
#include "platform/app/atomic_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/app/settings_watch.h"
#include "platform/app/user_files.h"

namespace tvx::app {
namespace {

// Temporary files are named ".<file>.save.<pid>.<six letters>"; a long name is shortened so
// that the temporary name still fits a folder entry.
constexpr size_t kTempNameKeep = 200;
constexpr size_t kTempRandom = 6;
constexpr int kMaxLinkHops = 40;

// A save holds the folder, the old file and one more at a time: a reading probe of the old
// file, a second descriptor of the folder to look for leftovers, or the new file.
constexpr size_t kSaveDescriptors = 3;

// The descriptors kept for saving.
std::mutex lock;
std::vector<int> reserved;  // guarded by lock

void take_reserve_locked() {
  while (reserved.size() < kSaveDescriptors) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    reserved.push_back(fd);
  }
}

// The reserved descriptors are free while a save runs.
class ReserveFreed {
 public:
  ReserveFreed() {
    std::lock_guard guard(lock);
    had_ = !reserved.empty();
    for (int fd : reserved) close(fd);
    reserved.clear();
  }
  ~ReserveFreed() {
    std::lock_guard guard(lock);
    if (had_) take_reserve_locked();
  }
  ReserveFreed(const ReserveFreed&) = delete;
  ReserveFreed& operator=(const ReserveFreed&) = delete;

 private:
  bool had_ = false;
};

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The path with every symbolic link along its last component followed; "" for a loop.
std::string resolve_links(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), link, sizeof link);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof link)) return "";
    const std::string target(link, static_cast<size_t>(n));
    if (target[0] == '/') {
      path = target;
    } else {
      const size_t slash = path.find_last_of('/');
      path = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + target;
    }
  }
  return "";
}

void split(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.find_last_of('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

void make_folders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (slash == std::string::npos) return;
  }
}

std::string temp_prefix(const std::string& name) { return "." + name.substr(0, kTempNameKeep) + ".save."; }

bool alive(pid_t pid) { return pid != getpid() && (kill(pid, 0) == 0 || errno == EPERM); }

// Removes the temporary files of saves whose process has gone (a kill in mid-save).
void remove_stale_temps(int folder, const std::string& name) {
  const int fd = dup(folder);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return;
  }
  const std::string prefix = temp_prefix(name);
  while (const dirent* entry = readdir(dir)) {
    const char* n = entry->d_name;
    if (std::strncmp(n, prefix.c_str(), prefix.size()) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(n + prefix.size(), &end, 10);
    if (end == n + prefix.size() || *end != '.' || std::strlen(end + 1) != kTempRandom || pid <= 0 ||
        pid > INT_MAX || alive(static_cast<pid_t>(pid))) {
      continue;
    }
    struct stat st {};
    if (fstatat(folder, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
      unlinkat(folder, n, 0);
    }
  }
  closedir(dir);
}

// A new, empty, owner-only temporary file in folder; its name goes to temp.
int create_temp(int folder, const std::string& name, std::string& temp) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kTempRandom] = {};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
      for (size_t i = 0; i < kTempRandom; ++i) random[i] = static_cast<unsigned char>(std::rand());
    }
    temp = temp_prefix(name) + std::to_string(getpid()) + ".";
    for (unsigned char r : random) temp += kLetters[r % (sizeof kLetters - 1)];
    const int fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
      if (fd >= 0) fchmod(fd, 0600);
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

// Gives the temporary file the old file's owner and group; false when that is not allowed.
bool take_owner(int fd, const struct stat& old) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  if (st.st_uid == old.st_uid && st.st_gid == old.st_gid) return true;
  return fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool write_all(int fd, const char* text, size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, text, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

// Cuts every line to kMaxSettingsLine characters, in place.
size_t cap_lines(char* text, size_t size) {
  size_t out = 0;
  size_t column = 0;
  for (size_t i = 0; i < size; ++i) {
    if (text[i] == '\n') {
      text[out++] = '\n';
      column = 0;
    } else if (column++ < kMaxSettingsLine) {
      text[out++] = text[i];
    }
  }
  return out;
}

std::string open_failure(int error) {
  switch (error) {
    case EACCES: case EPERM: return "this user may not write it";
    case ELOOP: return "it is a symbolic link that leads nowhere";
    default: return describe_open_error(error);
  }
}

}  // namespace

void reserve_descriptors_for_saving() {
  std::lock_guard guard(lock);
  take_reserve_locked();
}

std::string config_folder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/tavix";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/tavix";
}

AtomicFile::AtomicFile(const std::string& path) : path_(path) { stream_ = open_memstream(&text_, &size_); }

AtomicFile::~AtomicFile() {
  if (stream_) std::fclose(stream_);
  std::free(text_);
}

bool AtomicFile::commit() {
  if (!stream_) return false;
  const bool formatted = std::fflush(stream_) == 0 && !std::ferror(stream_);
  std::fclose(stream_);
  stream_ = nullptr;
  auto fail = [&](const std::string& why) {
    say_once("settings not saved to " + path_ + ": " + why);
    return false;
  };
  if (!formatted) return fail("out of memory");
  size_ = cap_lines(text_, size_);

  const ReserveFreed descriptors;
  const std::string target = resolve_links(path_);
  if (target.empty()) return fail("too many symbolic links");
  if (saving_over_refused(path_) || saving_over_refused(target)) return fail("it could not be read at start, so it was not loaded");
  std::string folder_path, name;
  split(target, folder_path, name);
  Descriptor folder(open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0 && errno == ENOENT && folder_path == config_folder()) {
    make_folders(folder_path);
    folder.reset(open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  if (folder.get() < 0) return fail("the folder " + folder_path + " cannot be opened (" + std::strerror(errno) + ")");

  // The old file, opened for writing only to learn that it may be written.
  Descriptor old(openat(folder.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat old_st {};
  const bool exists = old.get() >= 0;
  if (!exists && errno != ENOENT) return fail(open_failure(errno == ENXIO ? kNotRegular : errno));
  if (exists) {
    if (fstat(old.get(), &old_st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(old_st.st_mode)) return fail(describe_open_error(kNotRegular));
    if ((old_st.st_mode & 0222) == 0) return fail("it is read-only");
    // What the reader refuses was not loaded: saving would replace the user's settings.
    const Descriptor readable(openat(folder.get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (readable.get() < 0) return fail("it cannot be read (" + std::string(std::strerror(errno)) + "), so it was not loaded");
    if (old_st.st_size > kMaxSettingsBytes) return fail(describe_open_error(kTooLarge) + ", so it was not loaded");
  }
  remove_stale_temps(folder.get(), name);
  // Before the text is there, so that a watch of the file never takes it for an outside edit.
  note_own_settings_text(target, std::string_view(text_, size_));

  bool in_place = exists && old_st.st_nlink > 1;
  std::string temp;
  Descriptor fresh;
  if (!in_place) {
    fresh.reset(create_temp(folder.get(), name, temp));
    if (fresh.get() < 0) {
      const int error = errno;
      if (!exists || (error != EACCES && error != EPERM && error != EROFS)) {
        return fail("no file can be made in " + folder_path + " (" + std::strerror(error) + ")");
      }
      in_place = true;
    } else if (exists && !take_owner(fresh.get(), old_st)) {
      fresh.reset(-1);
      unlinkat(folder.get(), temp.c_str(), 0);
      in_place = true;
    } else if (!exists && geteuid() == 0) {
      // A first save under sudo into a user's folder belongs to that user.
      struct stat folder_st {};
      if (fstat(folder.get(), &folder_st) == 0 && folder_st.st_uid != 0) take_owner(fresh.get(), folder_st);
    }
  }

  if (in_place) {
    // Room first, so that a full disk refuses the save before the old text is touched.
    if (fallocate(old.get(), 0, 0, static_cast<off_t>(size_)) != 0 && errno == ENOSPC) {
      return fail(std::strerror(ENOSPC));
    }
    if (old_st.st_uid == geteuid() || geteuid() == 0) fchmod(old.get(), old_st.st_mode & 0600);
    if (!write_all(old.get(), text_, size_, 0) || ftruncate(old.get(), static_cast<off_t>(size_)) != 0 ||
        fsync(old.get()) != 0) {
      return fail(std::string(std::strerror(errno)) + "; the file may be damaged");
    }
    return true;
  }

  if (!write_all(fresh.get(), text_, size_, 0) || fsync(fresh.get()) != 0) {
    const int error = errno;
    unlinkat(folder.get(), temp.c_str(), 0);
    return fail(std::strerror(error));
  }
  fresh.reset(-1);
  if (renameat(folder.get(), temp.c_str(), folder.get(), name.c_str()) != 0) {
    const int error = errno;
    unlinkat(folder.get(), temp.c_str(), 0);
    return fail(std::strerror(error));
  }
  fsync(folder.get());
  return true;
}

}  // namespace tvx::app
