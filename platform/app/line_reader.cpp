// The reading thread; see line_reader.h. It waits in poll() on the descriptor and on an
// eventfd that the destructor writes, so a reader that never sends a line ends it too.
#include "platform/app/line_reader.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace tvx::app {

struct LineReader::Thread {
  int fd;
  int stop;
  std::function<void(std::string_view)> on_line;
  std::thread thread;

  void run() {
    std::string line;
    bool skipping = false;  // the rest of an over-long line
    char buffer[4096];
    for (;;) {
      pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return;
      for (ssize_t i = 0; i < n; ++i) {
        const char c = buffer[i];
        if (c == '\n') {
          if (!skipping) on_line(line);
          line.clear();
          skipping = false;
        } else if (!skipping) {
          line += c;
          if (line.size() > kMaxLine) {
            line.clear();
            skipping = true;
          }
        }
      }
    }
  }
};

LineReader::LineReader(int fd, std::function<void(std::string_view line)> on_line)
    : thread_(new Thread{fd, eventfd(0, EFD_CLOEXEC), std::move(on_line), {}}) {
  if (thread_->stop < 0) return;
  thread_->thread = std::thread([t = thread_.get()] { t->run(); });
}

LineReader::~LineReader() {
  if (thread_->stop < 0) return;
  const uint64_t one = 1;
  while (write(thread_->stop, &one, sizeof one) < 0 && errno == EINTR) {
  }
  thread_->thread.join();
  close(thread_->stop);
}

}  // namespace tvx::app
