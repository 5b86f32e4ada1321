// Pipe cells on the running bar with real FIFOs: what a writer's text shows, reconnecting
// for the next writer, one pipe per name, disabled cells, expiry, cells stopped and removed
// under a busy writer; and the listener alone: keys within 16 bits and its flow limits.
#include <atomic>
#include <filesystem>
#include <thread>

#include "pipe/sources/cell_log.h"
#include "pipe/tests/bar_fixture.h"
#include "pipe/tests/pipe_support.h"
#include "platform/headless/headless.h"

namespace tvx::pipe {
namespace {

using test::cells;
using test::piper;
using test::write_pipe;

class PipeCells : public test::BarTest {
 protected:
  // The cell's in-memory log.
  std::string log(size_t i) {
    CellLog& l = m_.cells[i].work->log;
    std::lock_guard lock(l.lock);
    return l.buffer ? l.buffer.get() : "";
  }
  void echo(const char* pipe, const std::string& text) {
    ASSERT_TRUE(write_pipe(pipe, text)) << pipe;
    tvx::testing::settle();
  }
  test::PrivateRuntimeFolder runtime_;
};

TEST_F(PipeCells, AWritersFirstLineShowsAndTheNextWriterIsHeard) {
  start(piper() + cells({"pipe,white,,Pipe: ,,1,9\nlog000=2,\ndata000=\\PIPE\\TVXTEST"}));
  EXPECT_STREQ(m_.cells[0].name, "\\PIPE\\TVXTEST");  // named after its pipe
  echo("\\PIPE\\TVXTEST", "42\r\n");
  EXPECT_STREQ(m_.cells[0].text, "Pipe: 42");
  echo("\\PIPE\\TVXTEST", "43\nsecond line\n");
  EXPECT_STREQ(m_.cells[0].text, "Pipe: 43");
  // Without a line end, in pieces of 127 bytes: each is a text, the last one stays.
  echo("\\PIPE\\TVXTEST", std::string(127, 'a') + std::string(127, 'b') + std::string(46, 'c'));
  EXPECT_EQ(std::string(m_.cells[0].text), "Pipe: " + std::string(46, 'c'));
  EXPECT_EQ(log(0), "*Started*\r\nPipe: 42\r\nPipe: 43\r\nPipe: " + std::string(121, 'a') + "\r\nPipe: " +
                        std::string(121, 'b') + "\r\nPipe: " + std::string(46, 'c') + "\r\n");
  close();
  EXPECT_FALSE(write_pipe("\\PIPE\\TVXTEST", "gone"));  // closing removed the pipe
}

TEST_F(PipeCells, OnePipePerNameAndDisabledCellsKeepTheirs) {
  start(piper() + cells({"pipe,white,A,,,1,8\ndata000=\\PIPE\\SAME", "pipe,white,B,,,1,8\ndata001=\\PIPE\\SAME",
                         "pipe,white,C,,,1,1\nlog002=2,\ndata002=\\PIPE\\OFF"}));
  PipeListener& pipes = m_.engine.pipes();
  EXPECT_NE(pipes.pipe_of(m_.cells[0]), NULLHANDLE);
  EXPECT_EQ(pipes.pipe_of(m_.cells[1]), NULLHANDLE);  // the second asking for the name has none
  EXPECT_NE(pipes.pipe_of(m_.cells[2]), NULLHANDLE);  // disabled, yet its pipe is open
  EXPECT_EQ(pipes.open_count(), 2);
  echo("\\PIPE\\SAME", "same");
  echo("\\PIPE\\OFF", "off");
  EXPECT_STREQ(m_.cells[0].text, "same");
  EXPECT_STREQ(m_.cells[1].text, "");
  EXPECT_STREQ(m_.cells[2].text, "");  // not shown, but logged
  EXPECT_EQ(log(2), "*Started*\r\noff\r\n");
}

TEST_F(PipeCells, APipeThatCannotBeMadeIsToldOnceAndInItsDescription) {
  std::filesystem::create_directories(tvx::dos::pipe_path("\\PIPE\\TAKEN"));  // a folder in its place
  ::testing::internal::CaptureStderr();
  start(piper() + cells({"pipe,white,Taken,,none,1,8\ndata000=\\PIPE\\TAKEN"}));
  stop_cell(m_, 0);
  start_cell(m_, 0);  // tried again: nothing new to tell
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string problem = "no pipe \\PIPE\\TAKEN: its place is taken by something that is no pipe (a folder?)";
  EXPECT_EQ(m_.cells[0].problem, problem);
  EXPECT_NE(said.find(": cell \"Taken\": " + problem + "\n"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;

  set_cell_text(m_, 0, "");  // the empty text "none" makes it visible
  const POINTL p = in_cell(0);
  headless::move_pointer(p.x, p.y);
  tvx::testing::settle();
  ASSERT_NE(m_.desc, nullptr);
  EXPECT_EQ(std::string(m_.desc->text), "Taken: " + problem);
}

TEST_F(PipeCells, AnExpiringValueGoesAfterItsPeriod) {
  start(piper() + cells({"pipe,white,E,,,30,72\ndata000=\\PIPE\\EXPIRE"}));
  echo("\\PIPE\\EXPIRE", "7 new mails");
  EXPECT_STREQ(m_.cells[0].text, "7 new mails");
  tick(30);
  EXPECT_STREQ(m_.cells[0].text, "7 new mails");
  tick(1);
  EXPECT_STREQ(m_.cells[0].text, "");  // by the 31st pass after its arrival
  EXPECT_EQ(m_.cells[0].width, 0);
  echo("\\PIPE\\EXPIRE", "7 new mails");
  EXPECT_STREQ(m_.cells[0].text, "7 new mails");
}

TEST_F(PipeCells, StoppingAndRemovingACellUnderABusyWriterIsSafe) {
  start(piper() + cells({"pipe,white,W,,,1,8\ndata000=\\PIPE\\BUSY", "clock,white,C,,,1,136"}));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) write_pipe("\\PIPE\\BUSY", "tick\nmore text that goes nowhere\n");
  });
  for (int round = 0; round < 40; ++round) {
    stop_cell(m_, 0);
    tvx::testing::settle();
    start_cell(m_, 0);
    tvx::testing::settle();
  }
  remove_cell(m_, 0);
  tvx::testing::settle();
  done = true;
  writer.join();
  EXPECT_EQ(m_.engine.pipes().open_count(), 0);
  tick();
  EXPECT_STREQ(m_.cells[0].text, "14:05:10");  // the bar goes on
}

// ---- The listener alone ----

class Listener : public ::testing::Test {
 protected:
  Listener() { DosCreateEventSem(nullptr, &sem_, 0, FALSE); }
  ~Listener() override { DosCloseEventSem(sem_); }

  size_t add(const std::string& pipe) {
    CELL c;
    c.type = TYPE_PIPE;
    c.flags = CELL_ENABLED;
    pipe.copy(c.data, sizeof c.data - 1);
    return table_.append(std::move(c));
  }
  // Waits for the semaphore's post, then runs one round as the listener thread does (once
  // the pipe watcher has posted for everything written).
  void round(PipeListener& listener) {
    tvx::testing::settle();
    ULONG posts = 0;
    ASSERT_EQ(DosWaitEventSem(sem_, SEM_INDEFINITE_WAIT), NO_ERROR);
    DosResetEventSem(sem_, &posts);
    listener.serve(*table_.snapshot(), sem_, sink_);
  }
  bool posted() {
    tvx::testing::settle();
    ULONG posts = 0;
    DosQueryEventSem(sem_, &posts);
    return posts > 0;
  }

  class Sink final : public TextSink {
   public:
    bool post_text(CELLTEXT* record) override {
      texts.emplace_back(record->text);
      ids.push_back(record->cell_id);
      delete record;
      return true;
    }
    void post_expire(ULONG, ULONG) override {}
    void wake_mail() override {}
    std::vector<std::string> texts;
    std::vector<ULONG> ids;
  };

  test::PrivateRuntimeFolder runtime_;
  SourceTexts texts_ = builtin_settings().texts;
  CellTable table_{texts_};
  HEV sem_ = NULLHANDLE;
  Sink sink_;
};

TEST_F(Listener, KeysStayWithin16BitsAndUnique) {
  PipeListener listener(0xFFFE);
  const size_t a = add("\\PIPE\\KEYA");
  const size_t b = add("\\PIPE\\KEYB");
  const size_t bad = add("");  // no such pipe: its key is spent all the same
  listener.open(table_[a], sem_);
  listener.open(table_[b], sem_);
  EXPECT_EQ(listener.key_of(table_[a]), 0xFFFFu);
  EXPECT_EQ(listener.key_of(table_[b]), 1u);  // wrapped, never 65536
  for (int i = 0; i < 0xFFFD; ++i) listener.open(table_[bad], sem_);
  EXPECT_EQ(listener.key_of(table_[bad]), 0u);
  listener.close(table_[b]);
  listener.open(table_[b], sem_);
  EXPECT_EQ(listener.key_of(table_[b]), 1u);  // 0xFFFF is a's: skipped
  ASSERT_TRUE(write_pipe("\\PIPE\\KEYA", "to a"));
  round(listener);
  EXPECT_EQ(sink_.texts, std::vector<std::string>{"to a"});
  EXPECT_EQ(sink_.ids, std::vector<ULONG>{table_[a].id});
}

TEST_F(Listener, AFloodIsReadInBoundedRoundsThatWaitForTheMainThread) {
  PipeListener listener;
  std::string sent;
  for (int p = 0; p < 6; ++p) {
    const std::string name = "\\PIPE\\FLOW" + std::to_string(p);
    listener.open(table_[add(name)], sem_);
    const std::string data(20 * 127, static_cast<char>('a' + p));  // 20 pieces each
    ASSERT_TRUE(write_pipe(name, data));
    sent += data;
  }
  round(listener);
  // 6 pipes with 20 pieces each, at most 16 per pipe and 64 in all.
  EXPECT_EQ(sink_.texts.size(), static_cast<size_t>(kPipeTextsInFlight));
  EXPECT_EQ(listener.texts_in_flight(), kPipeTextsInFlight);
  EXPECT_FALSE(posted());  // held: the main thread has not taken them
  for (int i = 0; i < kPipeTextsInFlight - 1; ++i) listener.text_done(sem_);
  EXPECT_FALSE(posted());
  listener.text_done(sem_);
  EXPECT_TRUE(posted());  // all taken: the next round may go
  size_t rounds = 1;
  while (sink_.texts.size() < 120 && rounds < 20) {
    const size_t before = sink_.texts.size();
    round(listener);
    for (size_t i = before; i < sink_.texts.size(); ++i) listener.text_done(sem_);
    ++rounds;
  }
  EXPECT_EQ(sink_.texts.size(), 120u);
  std::string received;
  for (const std::string& t : sink_.texts) received += t;
  std::sort(received.begin(), received.end());
  EXPECT_EQ(received, sent);  // nothing lost, nothing twice
}

TEST_F(Listener, QuickResumesAreRationedUntilTheTick) {
  PipeListener listener;
  const size_t cell = add("\\PIPE\\RATION");
  listener.open(table_[cell], sem_);
  // One writer stays connected and tops the pipe up before every round with a piece more
  // than a round takes, so every round leaves data behind however the threads are scheduled.
  const int writer = open(tvx::dos::pipe_path("\\PIPE\\RATION").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string top_up((kReadsPerPipe + 1) * kPipeReadBytes, 'x');
  auto held_round = [&] {
    ASSERT_EQ(write(writer, top_up.data(), top_up.size()), static_cast<ssize_t>(top_up.size()));
    const size_t before = sink_.texts.size();
    round(listener);
    ASSERT_EQ(sink_.texts.size() - before, static_cast<size_t>(kReadsPerPipe));
    for (int i = 0; i < kReadsPerPipe; ++i) listener.text_done(sem_);
  };
  for (int r = 0; r < kQuickResumes; ++r) held_round();
  held_round();
  EXPECT_FALSE(posted());  // no more quick resumes: the main thread's queue runs empty
  listener.tick(sem_);
  EXPECT_TRUE(posted());
  listener.close(table_[cell]);
  close(writer);
}

}  // namespace
}  // namespace tvx::pipe
