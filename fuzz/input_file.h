// A memfd holding one fuzz input, opened by path like a file: the readers under test open
// their files by name, and nothing is left on disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace tvx::fuzz {

struct InputFile {
  explicit InputFile(const char* name) {
    fd = memfd_create(name, 0);
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  }
  // Replaces the contents; false when the memfd could not take them.
  bool load(const void* data, size_t size) {
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd, static_cast<const char*>(data) + done, size - done, off_t(done));
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }

  int fd = -1;
  char path[64] = {};
};

}  // namespace tvx::fuzz
