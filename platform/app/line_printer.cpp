// The printing thread and its queue; see line_printer.h.
#include "platform/app/line_printer.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tvx::app {

namespace {

// How long the end of the program waits for a reader to take the last lines.
constexpr auto kLastLinesWait = std::chrono::seconds(1);

}  // namespace

struct LinePrinter::State {
  int fd;
  std::string preamble;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::string> waiting;
  size_t waiting_bytes = 0;
  size_t dropped = 0;
  bool stopping = false;
  bool done = false;
  bool gone = false;
};

namespace {

// Writes all of text; false once the reader has gone (or the descriptor fails).
bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void run(const std::shared_ptr<LinePrinter::State>& s) {
  // A reader that has gone answers with EPIPE; the signal stays blocked in this thread.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  const bool started = write_all(s->fd, s->preamble);
  std::unique_lock guard(s->lock);
  if (!started) {
    s->gone = true;
    s->waiting.clear();
    s->waiting_bytes = 0;
  }
  while (started) {
    s->changed.wait(guard, [&] { return s->stopping || !s->waiting.empty(); });
    if (s->waiting.empty()) break;
    const std::string text = std::move(s->waiting.front());
    s->waiting.pop_front();
    s->waiting_bytes -= text.size();
    guard.unlock();
    const bool written = write_all(s->fd, text);
    guard.lock();
    if (!written) {
      s->gone = true;
      s->waiting.clear();
      s->waiting_bytes = 0;
      break;
    }
  }
  s->done = true;
  s->changed.notify_all();
}

}  // namespace

std::string escape_controls(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  char code[8];
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      std::snprintf(code, sizeof code, "\\u%04x", next);
      out += code;
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

LinePrinter::LinePrinter(int fd) : LinePrinter(fd, std::string()) {}

LinePrinter::LinePrinter(int fd, std::string preamble) : state_(std::make_shared<State>()) {
  state_->fd = fd;
  state_->preamble = std::move(preamble);
  std::thread(run, state_).detach();
}

LinePrinter::~LinePrinter() {
  std::unique_lock guard(state_->lock);
  state_->stopping = true;
  state_->changed.notify_all();
  // A reader that takes nothing keeps the thread in write(); it then ends with the program.
  state_->changed.wait_for(guard, kLastLinesWait, [&] { return state_->done; });
}

void LinePrinter::print(std::string_view line) {
  std::string text = escape_controls(line) + "\n";
  std::lock_guard guard(state_->lock);
  if (state_->gone) return;
  state_->waiting_bytes += text.size();
  state_->waiting.push_back(std::move(text));
  while (state_->waiting_bytes > kMaxWaiting && state_->waiting.size() > 1) {
    state_->waiting_bytes -= state_->waiting.front().size();
    state_->waiting.pop_front();
    ++state_->dropped;
  }
  state_->changed.notify_all();
}

bool LinePrinter::reader_gone() const {
  std::lock_guard guard(state_->lock);
  return state_->gone;
}

size_t LinePrinter::dropped() const {
  std::lock_guard guard(state_->lock);
  return state_->dropped;
}

}  // namespace tvx::app
