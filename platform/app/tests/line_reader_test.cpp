// Lines read from a descriptor on a thread of their own: each line whole and in order, an
// over-long one skipped without losing the next, and a reader that ends while nothing comes.
#include "platform/app/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tvx::app {
namespace {

struct Collected {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> lines;

  void add(std::string_view line) {
    std::lock_guard guard(lock);
    lines.emplace_back(line);
    changed.notify_all();
  }
  std::vector<std::string> wait_for(size_t count) {
    std::unique_lock guard(lock);
    changed.wait_for(guard, std::chrono::seconds(10), [&] { return lines.size() >= count; });
    return lines;
  }
};

TEST(LineReader, HandsOverWholeLinesAndSkipsOverLongOnes) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  Collected got;
  {
    LineReader reader(ends[0], [&](std::string_view line) { got.add(line); });
    const std::string start = "first\nsec";  // the second line comes in two pieces
    const std::string rest = "ond\n" + std::string(LineReader::kMaxLine + 10, 'x') + "\n\nlast\n";
    ASSERT_EQ(write(ends[1], start.data(), start.size()), ssize_t(start.size()));
    ASSERT_EQ(write(ends[1], rest.data(), rest.size()), ssize_t(rest.size()));
    EXPECT_EQ(got.wait_for(4), (std::vector<std::string>{"first", "second", "", "last"}));
  }  // the reader ends although the writer is still open
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace tvx::app
