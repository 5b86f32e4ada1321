// Named pipes through real FIFOs: folder and modes, the one-instance rule, reading with the
// semaphore posted, reconnecting after a writer closes, bounded queries, closing under a
// writer, and a flood of writers.
#include "platform/dos/pipes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "platform/dos/files.h"
#include "platform/dos/semaphores.h"
#include "platform/dos/tests/service_fixtures.h"
#include "platform/testing/settle.h"

namespace {

using tvx::testing::settle;

// A non-blocking byte pipe whose low bits give an instance count of 1, the count used throughout;
// RefusedModesAndHandles shows that 2 is refused.
constexpr ULONG kMode = NP_NOWAIT | NP_TYPE_BYTE | NP_READMODE_BYTE | 1;

mode_t mode_of(const std::string& path) {
  struct stat s {};
  // lstat reports a symbolic link as itself, not as its target, and the 0 returned on failure
  // never equals an expected mode.
  return lstat(path.c_str(), &s) == 0 ? s.st_mode : 0;
}

// Opens the FIFO as an outside program does (blocking; a reader is always there).
int open_writer(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC); }

// Stops on the first error or zero-length write; with SIGPIPE ignored, a write after the reader
// closed returns -1 and ends the loop.
void write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n <= 0) return;
    data.remove_prefix(static_cast<size_t>(n));
  }
}

// "echo text > FIFO"
void echo(const std::string& path, std::string_view text) {
  // Blocks until a reader exists; a pipe from open_pipe is already listening.
  const int fd = open_writer(path);
  ASSERT_GE(fd, 0);
  write_all(fd, text);
  close(fd);
}

class Pipes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);  // a writer whose reader went away gets EPIPE instead
    // The old value is copied before setenv, which may invalidate the string getenv returned, and
    // TearDown restores it.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    had_runtime_ = saved != nullptr;
    if (saved) saved_runtime_ = saved;
    // The scratch runtime folder is made owner-only before the pipe code creates tavix inside it.
    chmod(runtime_.folder().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_.folder().c_str(), 1);
    // One event semaphore serves the whole test; open_pipe attaches every pipe to it with its own
    // key, which query() reports back.
    ASSERT_EQ(DosCreateEventSem(nullptr, &sem_, 0, FALSE), NO_ERROR);
  }
  void TearDown() override {
    // Pipes a test already closed fail here with ERROR_INVALID_HANDLE, which is ignored.
    for (HPIPE p : opened_) DosClose(p);  // those a failed test left open
    DosCloseEventSem(sem_);
    if (had_runtime_) setenv("XDG_RUNTIME_DIR", saved_runtime_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }

  // A pipe made, attached and listening, as the pipe listener opens one.
  HPIPE open_pipe(const char* name, ULONG key) {
    HPIPE pipe = 0;
    // Created, tied to the semaphore with the given key, then connected; RefusedModesAndHandles
    // shows that only a connected pipe can be read.
    EXPECT_EQ(DosCreateNPipe(name, &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), NO_ERROR);
    EXPECT_EQ(DosSetNPipeSem(pipe, sem_, key), NO_ERROR);
    EXPECT_EQ(DosConnectNPipe(pipe), NO_ERROR);
    opened_.push_back(pipe);
    return pipe;
  }
  static void reconnect(HPIPE pipe) {
    // Used after a writer closes so that the next writer starts a new connection; WriteThenRead
    // shows that data written between two reconnects is not lost.
    EXPECT_EQ(DosDisConnectNPipe(pipe), NO_ERROR);
    EXPECT_EQ(DosConnectNPipe(pipe), NO_ERROR);
  }
  bool posted() {
    ULONG posts = 0;
    // True when the post count is above zero; the count is left as it is.
    return DosQueryEventSem(sem_, &posts) == NO_ERROR && posts > 0;
  }
  void reset() {
    ULONG posts = 0;
    // Clears the posts, as a listener does before it queries.
    DosResetEventSem(sem_, &posts);
  }
  std::vector<PIPESEMSTATE> query() {
    // Room for 16 records; the list ends at the first NPSS_EOI record, which is not returned.
    std::array<PIPESEMSTATE, 16> states{};
    EXPECT_EQ(DosQueryNPipeSemState(sem_, states.data(), sizeof states), NO_ERROR);
    std::vector<PIPESEMSTATE> out;
    for (const PIPESEMSTATE& s : states) {
      if (s.status == NPSS_EOI) break;
      out.push_back(s);
    }
    return out;
  }
  // Reads 127-byte pieces until the pipe is empty; *closed tells whether the writer left.
  static std::string drain(HPIPE pipe, bool* closed = nullptr) {
    std::string text;
    for (;;) {
      char piece[128];
      ULONG n = 0;
      // Asks for 127 bytes, fewer than the buffer holds, so the EXPECT_LE below catches a read
      // that returns more than was asked for.
      const APIRET rc = DosRead(pipe, piece, 127, &n);
      // ERROR_NO_DATA means the pipe is empty but the writer is still connected.
      if (rc == ERROR_NO_DATA) break;
      EXPECT_EQ(rc, NO_ERROR);
      if (rc != NO_ERROR) break;
      // A successful read of zero bytes means the writer closed. For example, after 42\r\n with
      // the writer still open, the reads return 4 bytes and then ERROR_NO_DATA, and *closed stays
      // false.
      if (n == 0) {
        if (closed) *closed = true;
        break;
      }
      EXPECT_LE(n, 127u);
      text.append(piece, n);
    }
    return text;
  }

  // A hand-driven clock; APostResetBeforeItsQueryIsRepeated moves time forward with advance_ms.
  tvx::dos::testing::ScopedManualClock clock_;
  tvx::host::testing::FixtureTree runtime_;
  HEV sem_ = 0;

 private:
  bool had_runtime_ = false;
  std::string saved_runtime_;
  std::vector<HPIPE> opened_;
};

TEST_F(Pipes, FifosLiveInAPrivateFolderWithOwnerOnlyModes) {
  // umask(0) makes the modes checked below come from the pipe code alone, not from the process
  // mask.
  const mode_t old_mask = umask(0);
  const HPIPE aicq = open_pipe("\\PIPE\\AICQ", 1);
  const HPIPE fan = open_pipe("\\PIPE\\TP\\fan1", 2);
  umask(old_mask);
  const std::string folder = runtime_.folder() + "/tavix/pipe";
  EXPECT_EQ(tvx::dos::pipe_path("\\PIPE\\AICQ"), folder + "/AICQ");
  // FIFOs are owner read/write only, and the tavix, pipe and TP folders are owner-only.
  EXPECT_EQ(mode_of(folder + "/AICQ"), S_IFIFO | 0600);
  EXPECT_EQ(mode_of(folder + "/TP/fan1"), S_IFIFO | 0600);
  for (const std::string& f : {runtime_.folder() + "/tavix", folder, folder + "/TP"}) {
    EXPECT_EQ(mode_of(f), S_IFDIR | 0700) << f;
  }
  EXPECT_EQ(DosClose(aicq), NO_ERROR);
  EXPECT_EQ(DosClose(fan), NO_ERROR);
  EXPECT_FALSE(std::filesystem::exists(folder + "/AICQ"));  // writers now fail instead of blocking
  EXPECT_FALSE(std::filesystem::exists(folder + "/TP/fan1"));
}

TEST_F(Pipes, UnsafeFoldersAreRefusedAndLooseOnesClosed) {
  tvx::host::testing::FixtureTree elsewhere;
  // tavix as a symbolic link to another folder is refused, and nothing is created through it.
  std::filesystem::create_directory_symlink(elsewhere.folder(), runtime_.folder() + "/tavix");
  HPIPE pipe = 0;
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\X", &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.folder()));
  std::filesystem::remove(runtime_.folder() + "/tavix");

  std::filesystem::create_directories(runtime_.folder() + "/tavix/pipe");
  // A link deeper down, standing in for the TP subfolder, is refused the same way.
  std::filesystem::create_directory_symlink(elsewhere.folder(), runtime_.folder() + "/tavix/pipe/TP");
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\TP\\fan1", &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.folder()));

  // A real folder with group and other access is accepted and narrowed to 0700.
  chmod((runtime_.folder() + "/tavix").c_str(), 0755);
  pipe = open_pipe("\\PIPE\\X", 1);
  EXPECT_EQ(mode_of(runtime_.folder() + "/tavix"), S_IFDIR | 0700);
  EXPECT_EQ(DosClose(pipe), NO_ERROR);

  if (geteuid() == 0) {  // only root can hand a folder to someone else
    // A pipe folder owned by another user is refused.
    ASSERT_EQ(chown((runtime_.folder() + "/tavix/pipe").c_str(), 65534, 65534), 0);
    EXPECT_EQ(DosCreateNPipe("\\PIPE\\X", &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), ERROR_PATH_NOT_FOUND);
  }
}

TEST_F(Pipes, OneInstancePerName) {
  const std::string folder = runtime_.folder() + "/tavix/pipe";
  const HPIPE first = open_pipe("\\PIPE\\ONE", 1);
  HPIPE pipe = 0;
  // A second create of a name this process already has open is busy.
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\ONE", &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), ERROR_PIPE_BUSY);

  // Another live process reading its FIFO of that name.
  ASSERT_EQ(mkfifo((folder + "/LIVE").c_str(), 0600), 0);
  // Opened non-blocking so the open returns without waiting for a writer; while this reader holds
  // the FIFO, the name counts as taken.
  const int other = open((folder + "/LIVE").c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\LIVE", &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), ERROR_PIPE_BUSY);
  // Once that process is gone the FIFO is stale and replaced.
  close(other);
  // With no reader left, the leftover FIFO is replaced instead of refused.
  const HPIPE live = open_pipe("\\PIPE\\LIVE", 2);

  // A plain file a writer made while no pipe existed is replaced; a folder is not.
  std::ofstream(folder + "/FILE") << "42\n";
  const HPIPE file = open_pipe("\\PIPE\\FILE", 3);
  EXPECT_EQ(mode_of(folder + "/FILE"), S_IFIFO | 0600);
  std::filesystem::create_directory(folder + "/DIR");
  // A directory of that name is not replaced.
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\DIR", &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), ERROR_ACCESS_DENIED);

  EXPECT_EQ(DosClose(first), NO_ERROR);
  // Closing the first instance frees the name.
  const HPIPE again = open_pipe("\\PIPE\\ONE", 4);
  for (HPIPE p : {again, live, file}) EXPECT_EQ(DosClose(p), NO_ERROR);
}

// One pipe through a full cycle: data with the writer open, more data, the writer closing, a
// reconnect, then new writers.
TEST_F(Pipes, WriteThenReadPostsTheSemaphoreAndReconnects) {
  const HPIPE pipe = open_pipe("\\PIPE\\AICQ", 7);
  const std::string path = tvx::dos::pipe_path("\\PIPE\\AICQ");
  // Called before each look at the semaphore so the checks see the effect of the step before it.
  settle();
  // No writer yet, so there is no post and no state.
  EXPECT_FALSE(posted());
  EXPECT_TRUE(query().empty());

  const int writer = open_writer(path);
  write_all(writer, "42\r\n");
  settle();
  ASSERT_TRUE(posted());
  reset();
  auto states = query();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].status, NPSS_RDATA);
  EXPECT_EQ(states[0].key, 7);
  // avail counts the 4 bytes of 42\r\n waiting in the FIFO.
  EXPECT_EQ(states[0].avail, 4);
  bool closed = false;
  EXPECT_EQ(drain(pipe, &closed), "42\r\n");
  EXPECT_FALSE(closed);

  write_all(writer, "43\n");  // the writer keeps the pipe open and writes again
  settle();
  ASSERT_TRUE(posted());
  reset();
  EXPECT_EQ(drain(pipe), "43\n");

  // Closing the writer posts again and reports NPSS_CLOSE; drain then reaches end of file with no
  // data.
  close(writer);
  settle();
  ASSERT_TRUE(posted());
  reset();
  states = query();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].status, NPSS_CLOSE);
  EXPECT_EQ(drain(pipe, &closed), "");
  EXPECT_TRUE(closed);
  // After reconnecting, nothing from the old writer is reported.
  reconnect(pipe);
  settle();
  EXPECT_FALSE(posted());
  EXPECT_TRUE(query().empty());

  echo(path, "44\n");  // the next writer is seen
  settle();
  ASSERT_TRUE(posted());
  reset();
  closed = false;
  EXPECT_EQ(drain(pipe, &closed), "44\n");
  EXPECT_TRUE(closed);
  reconnect(pipe);
  echo(path, "45\n");  // written between two reconnects: nothing is lost
  reconnect(pipe);
  settle();
  ASSERT_TRUE(posted());
  EXPECT_EQ(drain(pipe), "45\n");
  EXPECT_EQ(DosClose(pipe), NO_ERROR);
}

// Takes every free descriptor number below the highest one open; returns them and, in
// *next, the lowest number free above them.
std::vector<int> fill_descriptor_holes(int* next) {
  // The highest descriptor number open now, read from /proc/self/fd.
  int highest = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    highest = std::max(highest, std::stoi(entry.path().filename().string()));
  }
  std::vector<int> taken;
  // open returns the lowest free number, so each result at or below highest fills a hole, and the
  // first result above it is the next free number, which is closed again. Example: with 0, 1, 2
  // and 5 open, the opens return 3 and 4, which are kept, then 6, which becomes *next.
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
    if (fd > highest) {
      *next = fd;
      close(fd);
      break;
    }
    taken.push_back(fd);
  }
  return taken;
}

TEST_F(Pipes, PipesOfOneFolderShareItsDescriptorAndRunningOutIsTold) {
  constexpr int kPipes = 30;
  rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  int next = 0;
  // With the holes held, new descriptors can only take numbers from next upward.
  const std::vector<int> holes = fill_descriptor_holes(&next);
  rlimit low = saved;
  // The pipes, their folder, the watcher's two and a little room: not two per pipe.
  low.rlim_cur = static_cast<rlim_t>(next + kPipes + 6);
  // This leaves 36 numbers; if each pipe needed two descriptors, only 18 pipes would fit, fewer
  // than the 30 the test expects.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<HPIPE> pipes;
  APIRET rc = NO_ERROR;
  // Stops at 60 pipes even if the limit is never reached; rc then stays NO_ERROR and the check for
  // ERROR_TOO_MANY_OPEN_FILES fails.
  while (rc == NO_ERROR && pipes.size() < 2 * kPipes) {
    HPIPE pipe = 0;
    const std::string name = "\\PIPE\\MANY" + std::to_string(pipes.size());
    rc = DosCreateNPipe(name.c_str(), &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0);
    if (rc == NO_ERROR) pipes.push_back(pipe);
  }
  // Descriptors back before anything else: the checks below need one, and so does the
  // sanitizers' look at an object before a virtual call (DosClose).
  for (int fd : holes) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  const std::string folder = runtime_.folder() + "/tavix/pipe";
  // FIFOs are counted before the pipes are closed, because closing removes them.
  const auto fifos = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
  for (HPIPE pipe : pipes) EXPECT_EQ(DosClose(pipe), NO_ERROR);
  EXPECT_GE(pipes.size(), static_cast<size_t>(kPipes));
  EXPECT_EQ(rc, ERROR_TOO_MANY_OPEN_FILES);
  EXPECT_EQ(static_cast<size_t>(fifos), pipes.size());  // the refused pipe left no FIFO behind
  // With every pipe closed, the folder holds no FIFO.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(Pipes, RefusedModesAndHandles) {
  HPIPE pipe = 0;
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\M", &pipe, 1 /* outbound */, kMode, 128, 128, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\M", &pipe, NP_ACCESS_INBOUND, 1 /* blocking */, 128, 128, 0),
            ERROR_INVALID_PARAMETER);
  // An instance count of 2 is refused.
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\M", &pipe, NP_ACCESS_INBOUND, NP_NOWAIT | 2, 128, 128, 0), ERROR_INVALID_PARAMETER);
  // Setting 0x0400 next to the accepted bits is refused.
  EXPECT_EQ(DosCreateNPipe("\\PIPE\\M", &pipe, NP_ACCESS_INBOUND, NP_NOWAIT | 0x0400 | 1, 128, 128, 0),
            ERROR_INVALID_PARAMETER);

  ASSERT_EQ(DosCreateNPipe("\\PIPE\\M", &pipe, NP_ACCESS_INBOUND, kMode, 128, 128, 0), NO_ERROR);
  char buffer[8];
  ULONG n = 0;
  // Before DosConnectNPipe, a read is refused as not connected.
  EXPECT_EQ(DosRead(pipe, buffer, sizeof buffer, &n), ERROR_PIPE_NOT_CONNECTED);
  // Keys must fit in 16 bits: 65535 is accepted and 65536 refused.
  EXPECT_EQ(DosSetNPipeSem(pipe, sem_, 65536), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSetNPipeSem(pipe, sem_, 65535), NO_ERROR);
  EXPECT_EQ(DosConnectNPipe(pipe), NO_ERROR);
  // Connected, but no writer has written, so the read returns ERROR_NO_DATA rather than waiting.
  EXPECT_EQ(DosRead(pipe, buffer, sizeof buffer, &n), ERROR_NO_DATA);
  // The pipe is inbound only, so writing to it is refused.
  EXPECT_EQ(DosWrite(pipe, "x", 1, &n), ERROR_ACCESS_DENIED);

  HFILE file = 0;
  ULONG action = 0;
  const std::string path = runtime_.folder() + "/plain";
  ASSERT_EQ(DosOpen(path.c_str(), &file, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_READWRITE, nullptr),
            NO_ERROR);
  // A file handle is not a pipe.
  EXPECT_EQ(DosConnectNPipe(file), ERROR_BAD_PIPE);
  EXPECT_EQ(DosClose(file), NO_ERROR);

  EXPECT_EQ(DosClose(pipe), NO_ERROR);
  // Once closed, the handle is refused by each of these calls, including a second DosClose.
  EXPECT_EQ(DosRead(pipe, buffer, sizeof buffer, &n), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosConnectNPipe(pipe), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosClose(pipe), ERROR_INVALID_HANDLE);
}

TEST_F(Pipes, QueryStaysInItsBufferAndPostsAgainForTheRest) {
  const HPIPE pipes[] = {open_pipe("\\PIPE\\A", 1), open_pipe("\\PIPE\\B", 2), open_pipe("\\PIPE\\C", 3)};
  for (const char* name : {"\\PIPE\\A", "\\PIPE\\B", "\\PIPE\\C"}) echo(tvx::dos::pipe_path(name), "1\n");
  settle();
  reset();
  // Room for two records plus 16 guard bytes set to 0xAB.
  unsigned char buffer[2 * sizeof(PIPESEMSTATE) + 16];
  std::memset(buffer, 0xAB, sizeof buffer);
  auto* states = reinterpret_cast<PIPESEMSTATE*>(buffer);
  // Three pipes have data but the size given holds two records: one state and the NPSS_EOI end
  // marker fit, so ERROR_BUFFER_OVERFLOW is returned.
  EXPECT_EQ(DosQueryNPipeSemState(sem_, states, 2 * sizeof(PIPESEMSTATE)), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(states[0].key, 1);
  EXPECT_EQ(states[1].status, NPSS_EOI);
  // Nothing is written past the size given.
  for (size_t i = 2 * sizeof(PIPESEMSTATE); i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xAB);
  // The semaphore is posted again for the two states that were not reported.
  EXPECT_TRUE(posted());
  // A size below one record is refused too.
  EXPECT_EQ(DosQueryNPipeSemState(sem_, states, sizeof(PIPESEMSTATE) - 1), ERROR_BUFFER_OVERFLOW);
  // A full query afterwards still reports all three.
  EXPECT_EQ(query().size(), 3u);
  for (HPIPE p : pipes) EXPECT_EQ(DosClose(p), NO_ERROR);
}

TEST_F(Pipes, APostResetBeforeItsQueryIsRepeated) {
  const HPIPE pipe = open_pipe("\\PIPE\\LATE", 1);
  echo(tvx::dos::pipe_path("\\PIPE\\LATE"), "1\n");
  settle();
  ASSERT_TRUE(posted());
  reset();  // a listener that resets after the post, at the top of its loop
  // An unreported post is repeated once 1000 ms have passed: at 999 ms nothing happens, and at
  // 1000 ms it is posted again.
  clock_->advance_ms(999);
  settle();
  EXPECT_FALSE(posted());
  clock_->advance_ms(1);
  settle();
  EXPECT_TRUE(posted());
  reset();
  EXPECT_EQ(query().size(), 1u);  // reported: no more repeats
  clock_->advance_ms(5000);
  settle();
  EXPECT_FALSE(posted());
  EXPECT_EQ(DosClose(pipe), NO_ERROR);
}

TEST_F(Pipes, ClosingUnderABlockedWriterIsSafe) {
  const HPIPE pipe = open_pipe("\\PIPE\\BUSY", 1);
  const std::string path = tvx::dos::pipe_path("\\PIPE\\BUSY");
  std::atomic<ssize_t> written{0};
  std::thread writer([&] {
    const int fd = open_writer(path);
    const std::string big(1 << 20, 'x');
    ssize_t total = 0;
    for (;;) {
      const ssize_t n = write(fd, big.data() + total, big.size() - static_cast<size_t>(total));
      if (n <= 0) break;
      total += n;
    }
    written = total;
    close(fd);
  });
  // A second, non-blocking reader opened only to read the FIFO's capacity with the Linux
  // F_GETPIPE_SZ call.
  const int probe = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int capacity = fcntl(probe, F_GETPIPE_SZ);
  close(probe);
  ASSERT_GT(capacity, 0);
  for (;;) {  // until the pipe is full and the writer waits in write()
    const auto states = query();
    // The test expects avail to stop at 0xFFFF, so it waits for min(capacity, 0xFFFF); a
    // 65536-byte pipe shows 65535.
    if (!states.empty() && states[0].avail == std::min(capacity, 0xFFFF)) break;
    std::this_thread::yield();
  }
  // Closing while the writer is blocked makes its write fail (EPIPE, as SIGPIPE is ignored), so it
  // stops short of 1 MiB and the FIFO is gone.
  EXPECT_EQ(DosClose(pipe), NO_ERROR);
  writer.join();
  EXPECT_LT(written.load(), 1 << 20);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Four writers each send 100000 bytes over several connections while the loop below acts as the
// listener; every byte must arrive.
TEST_F(Pipes, AFloodOfWritersArrivesWholeInBoundedPieces) {
  const HPIPE pipe = open_pipe("\\PIPE\\FLOOD", 9);
  const std::string path = tvx::dos::pipe_path("\\PIPE\\FLOOD");
  constexpr int kWriters = 4;
  constexpr size_t kBytes = 100000;
  // Byte counts per writer: the four writers interleave, so the test compares how often each byte
  // value arrived, not the order.
  std::array<std::array<uint64_t, 256>, kWriters> sent{};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      // Seeded with the writer's index, so every run sends the same data.
      std::mt19937 random(static_cast<unsigned>(w));
      std::string data(kBytes, '\0');
      for (char& c : data) c = static_cast<char>(random() % 4 == 0 ? '\n' : random() & 0xFF);  // long and short lines, NULs
      for (unsigned char c : data) ++sent[w][c];
      size_t at = 0;
      // Each connection makes up to three writes of 1 to 20000 bytes and then closes, so the
      // listener sees many closes and reconnects.
      while (at < data.size()) {  // several connections, writes of up to 20000 bytes each
        const int fd = open_writer(path);
        for (int k = 0; k < 3 && at < data.size(); ++k) {
          const size_t n = std::min<size_t>(data.size() - at, 1 + random() % 20000);
          write_all(fd, std::string_view(data).substr(at, n));
          at += n;
        }
        close(fd);
      }
    });
  }
  std::array<uint64_t, 256> received{};
  size_t total = 0;
  while (total < kWriters * kBytes) {  // the listener: wait, reset, query, read
    // Each round waits for a post and resets before querying, so a post that arrives during the
    // reads is kept for the next round.
    ASSERT_EQ(DosWaitEventSem(sem_, SEM_INDEFINITE_WAIT), NO_ERROR);
    reset();
    for (const PIPESEMSTATE& s : query()) {
      ASSERT_EQ(s.key, 9);
      // Starts true when the state already says NPSS_CLOSE, so the pipe is reconnected even if
      // drain sees no end of file itself.
      bool closed = s.status == NPSS_CLOSE;
      const std::string piece = drain(pipe, &closed);
      for (unsigned char c : piece) ++received[c];
      total += piece.size();
      if (closed) reconnect(pipe);
    }
  }
  for (std::thread& w : writers) w.join();
  std::array<uint64_t, 256> expected{};
  for (const auto& counts : sent) {
    for (size_t c = 0; c < 256; ++c) expected[c] += counts[c];
  }
  EXPECT_EQ(total, kWriters * kBytes);
  EXPECT_EQ(received, expected);
  EXPECT_EQ(DosClose(pipe), NO_ERROR);
}

}  // namespace
