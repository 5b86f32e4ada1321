// What the pipe cell tests share: a private runtime folder for the pipes while a test runs,
// and writing into a pipe the way an outside program does (echo text > FIFO).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pipe/tests/support.h"
#include "platform/dos/pipes.h"

namespace tvx::pipe::test {

// XDG_RUNTIME_DIR points into a folder of the test's own while it lives.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    std::signal(SIGPIPE, SIG_IGN);  // a writer whose reader went away gets EPIPE instead
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old, had_ = true;
    chmod(folder_.path("").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder_.path("").c_str(), 1);
  }
  ~PrivateRuntimeFolder() {
    if (had_) setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

 private:
  TempFolder folder_;
  std::string saved_;
  bool had_ = false;
};

// Writes all of data to the pipe's FIFO without ever blocking on a missing reader; false when
// the pipe is not there (or went away meanwhile).
inline bool write_pipe(std::string_view pipe_name, std::string_view data) {
  const int fd = open(tvx::dos::pipe_path(pipe_name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  fcntl(fd, F_SETFL, 0);  // a reader is there: now wait for room like echo does
  bool ok = true;
  while (!data.empty() && ok) {
    const ssize_t n = write(fd, data.data(), data.size());
    ok = n > 0;
    if (ok) data.remove_prefix(static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

}  // namespace tvx::pipe::test
