// A pipe flood on the running bar: 20 writers on four pipe cells, writing lines of 1 to
// 100,000 bytes, binary bytes, text without line ends, short values as fast as they can,
// and writers that open and never write. The bar's clock must tick through every second,
// the listener's texts in flight stay bounded, and each cell ends with the first line of the
// last piece read. Bounded by bytes here; TVX_FLOOD_SECONDS=10 floods for ten real seconds.
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "pipe/core/compose.h"
#include "pipe/tests/bar_fixture.h"
#include "pipe/tests/pipe_support.h"

namespace tvx::pipe {
namespace {

using test::cells;
using test::piper;
using Clock = std::chrono::steady_clock;

constexpr int kPipes = 4;
constexpr size_t kBytesPerWriter = 96 * 1024;

std::string pipe_name(int p) { return "\\PIPE\\FLOOD" + std::to_string(p); }

// Resident memory of this process in KiB (reported, since the flood must not grow it).
long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// The clock cell's text n seconds after the virtual desktop's start (14:05:09).
std::string clock_after(int n) {
  const int s = 14 * 3600 + 5 * 60 + 9 + n;
  char text[16];
  std::snprintf(text, sizeof text, "%i:%02i:%02i", s / 3600 % 24, s / 60 % 60, s % 60);
  return text;
}

// One writer: kind 0 lines of 1 to 100,000 bytes, 1 binary bytes, 2 text without line ends,
// 3 opens and never writes, 4 short values.
void flood(int kind, const std::string& pipe, unsigned seed, Clock::time_point until, std::atomic<bool>& stop) {
  std::mt19937 rng(seed);
  const int fd = open(tvx::dos::pipe_path(pipe).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  // Writes stay non-blocking: a writer waiting for room must still notice the stop, or a
  // test that gave up reading would never get its writers back.
  auto write_all = [&](const std::string& chunk) {
    size_t done = 0;
    while (done < chunk.size() && !stop) {
      const ssize_t n = write(fd, chunk.data() + done, chunk.size() - done);
      if (n > 0) {
        done += size_t(n);
      } else if (n < 0 && errno == EAGAIN) {
        pollfd room{fd, POLLOUT, 0};
        poll(&room, 1, 50);
      } else {
        return false;
      }
    }
    return done == chunk.size();
  };
  size_t sent = 0;
  const bool timed = until != Clock::time_point{};
  while (!stop && (kind == 3 || (timed ? Clock::now() < until : sent < kBytesPerWriter))) {
    std::string chunk;
    switch (kind) {
      case 0: chunk = std::string(1 + rng() % 100000, static_cast<char>('a' + rng() % 26)) + "\n"; break;
      case 1:
        chunk.resize(1 + rng() % 4096);
        for (char& c : chunk) c = static_cast<char>(rng());
        break;
      case 2: chunk = std::string(1 + rng() % 1000, 'n'); break;
      case 3:  // holds the pipe open
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      default: chunk = "value " + std::to_string(rng() % 1000) + "\n"; break;
    }
    if (!write_all(chunk)) break;
    sent += chunk.size();
  }
  close(fd);
}

class PipeFlood : public test::BarTest {
 protected:
  test::PrivateRuntimeFolder runtime_;
};

TEST_F(PipeFlood, TheBarTicksOnAndEachCellEndsWithItsLastPiece) {
  std::vector<std::string> lines = {"clock,white,C,,,1,136"};
  for (int p = 0; p < kPipes; ++p) {
    const std::string i = std::to_string(1001 + p).substr(1);
    lines.push_back("pipe,white,F,F: ,,1,9\nlog" + i + "=4,\ndata" + i + "=" + pipe_name(p));
  }
  start(piper() + cells(lines));

  const char* seconds = std::getenv("TVX_FLOOD_SECONDS");
  const Clock::time_point until = seconds ? Clock::now() + std::chrono::seconds(std::atoi(seconds)) : Clock::time_point{};
  std::atomic<bool> stop{false};
  std::atomic<int> running{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 20; ++w) {
    const bool idle = w % 5 == 3;  // held open until the others are done
    if (!idle) ++running;
    writers.emplace_back([&, w, idle] {
      flood(w % 5, pipe_name(w / 5), static_cast<unsigned>(w), until, stop);
      if (!idle) --running;
    });
  }

  // The test thread is the bar's main thread: it takes the messages and lets virtual
  // seconds pass whenever its queue is empty.
  // Generous: a loaded machine running sanitizer builds side by side is slow, not stuck.
  const auto limit = Clock::now() + std::chrono::seconds(seconds ? std::atoi(seconds) + 60 : 200);
  QMSG msg;
  int most_in_flight = 0;
  long messages = 0;
  const auto began = Clock::now();
  const long resident_before = resident_kib();
  int second = 0;
  bool ticking = true;
  auto pump = [&] {
    bool any = false;
    while (WinPeekMsg(m_.hab, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
      any = true;
      ++messages;
      WinDispatchMsg(m_.hab, &msg);
      most_in_flight = std::max(most_in_flight, m_.engine.pipes().texts_in_flight());
    }
    return any;
  };
  while (running > 0 && Clock::now() < limit && ticking) {
    if (pump()) continue;
    desktop_.clock().advance_ms(1000);
    ++second;
    while (m_.cells[0].text != clock_after(second) && Clock::now() < limit) pump();
    ticking = m_.cells[0].text == clock_after(second);
  }
  stop = true;
  std::printf("flood: %ld messages in %.1f s (%d virtual s), resident memory %ld -> %ld KiB\n", messages,
              std::chrono::duration<double>(Clock::now() - began).count(), second, resident_before, resident_kib());
  for (std::thread& t : writers) t.join();
  EXPECT_TRUE(ticking) << "the clock stopped at " << m_.cells[0].text << " in second " << second;
  EXPECT_GT(second, 1);
  EXPECT_LE(most_in_flight, kPipeTextsInFlight);
  tick(2);  // what is left in the pipes is read

  for (int p = 1; p <= kPipes; ++p) {
    // The shown text is the last value logged: the first line of the last piece read.
    CellLog& log = m_.cells[p].work->log;
    std::string logged;
    {
      std::lock_guard lock(log.lock);
      logged = log.buffer.get();
    }
    ASSERT_GE(logged.size(), 2u);
    logged.erase(logged.size() - 2);  // its "\r\n"
    const std::string last = logged.substr(logged.rfind('\n') + 1);
    if (m_.cells[p].text[0] != '\0') {
      EXPECT_EQ(m_.cells[p].text, last) << p;
    }
    EXPECT_EQ(m_.engine.pipes().texts_in_flight(), 0);
    ASSERT_TRUE(test::write_pipe(pipe_name(p - 1), "after the flood\n"));
    tvx::testing::settle();
    EXPECT_STREQ(m_.cells[p].text, "F: after the flood");
  }
}

}  // namespace
}  // namespace tvx::pipe
