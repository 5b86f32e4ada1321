// Lines from a descriptor (a program's standard input), read by a thread of their own and
// handed one by one to a function on that thread. A line longer than kMaxLine is skipped
// whole. The reading ends when the descriptor reaches its end or fails, or when the reader
// is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace tvx::app {

class LineReader {
 public:
  static constexpr size_t kMaxLine = 4096;

  // `on_line` gets each line without its line feed, on the reading thread.
  LineReader(int fd, std::function<void(std::string_view line)> on_line);
  // Stops the thread and waits for it.
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

 private:
  struct Thread;
  std::unique_ptr<Thread> thread_;
};

}  // namespace tvx::app
