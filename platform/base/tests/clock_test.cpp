// The process-wide clock as threads see it at the end of the process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/time/clock.h"

namespace tvx {
namespace {

// 0: the thread waits; 1: the process is ending, read now; 2: read.
std::atomic<int> stage{0};

void let_the_thread_read() {
  stage.store(1);
  while (stage.load() != 2) std::this_thread::yield();
}

// A thread still reading the clock while the process ends (a sound feeder mid-play, a worker
// at a timed wait) reads a live clock to the last, not one the exit has already torn down.
// The thread reads after everything made later than the exit handler is gone, the clock too.
TEST(ClockDeathTest, AThreadReadingItWhileTheProcessEndsReadsALiveClock) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit(let_the_thread_read);
        (void)clock().uptime_ms();
        std::thread([] {
          while (stage.load() != 1) std::this_thread::yield();
          (void)clock().uptime_ms();
          stage.store(2);
        }).detach();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tvx
