// Lines for whoever reads a descriptor (a program's --print output), written by a thread of
// their own so that a slow reader never holds the caller: lines wait in a bounded queue
// whose oldest lines give way when it is full (the newest is never dropped), control
// characters are written escaped, and once the reader has gone (EPIPE, never SIGPIPE)
// nothing more is written.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tvx::app {

class LinePrinter {
 public:
  // The most bytes of lines waiting for the reader.
  static constexpr size_t kMaxWaiting = 64 * 1024;

  explicit LinePrinter(int fd);
  // First writes `preamble` as it is (not escaped, never given way), then the lines.
  LinePrinter(int fd, std::string preamble);
  // Gives the reader a moment (kLastLinesWait) to take the lines still waiting.
  ~LinePrinter();
  LinePrinter(const LinePrinter&) = delete;
  LinePrinter& operator=(const LinePrinter&) = delete;

  // Queues line and a line feed; returns at once.
  void print(std::string_view line);
  // True once the reader has gone.
  bool reader_gone() const;
  // Lines given way to newer ones so far.
  size_t dropped() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The line as printed: bytes below 32, 127 and the C1 controls (U+0080..U+009F, which some
// terminals obey) as "\xHH" or "\u00HH", everything else as it is.
std::string escape_controls(std::string_view line);

}  // namespace tvx::app
