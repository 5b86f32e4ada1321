// Atomic, owner-only saves.
#include "platform/app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tvx::app {
namespace {

// Creates every missing folder of path's parent, owner-only.
void make_parent_folders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path) {
  make_parent_folders(path);
  std::string pattern = path + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return;
  fchmod(fd, 0600);
  stream_ = fdopen(fd, "w");
  if (!stream_) {
    close(fd);
    unlink(pattern.c_str());
    return;
  }
  temp_path_ = pattern;
}

AtomicFile::~AtomicFile() {
  if (stream_) {
    fclose(stream_);
    unlink(temp_path_.c_str());
  }
}

bool AtomicFile::commit() {
  if (!stream_) return false;
  bool ok = fflush(stream_) == 0 && !ferror(stream_) && fsync(fileno(stream_)) == 0;
  ok = fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  if (ok) ok = rename(temp_path_.c_str(), path_.c_str()) == 0;
  if (!ok) unlink(temp_path_.c_str());
  return ok;
}

}  // namespace tvx::app
