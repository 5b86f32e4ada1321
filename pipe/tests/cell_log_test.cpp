// Cell logs: the entry, the in-memory lines dropping their oldest, time stamps, appending to
// the log file entry by entry, files that cannot be written, three threads logging at once,
// and the entries start-up and closing write.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "pipe/sources/cell_log.h"
#include "pipe/tests/bar_fixture.h"
#include "pipe/tests/pipe_support.h"

namespace tvx::pipe {
namespace {

// Builds an entry into a buffer of kLogEntrySize and checks that the returned count is the
// string's length without its terminator.
std::string entry(const char* stamp, const char* text, bool remove_line_ends) {
  char out[kLogEntrySize];
  const size_t n = make_log_entry(out, stamp, text, remove_line_ends);
  EXPECT_EQ(n, std::strlen(out));
  return out;
}

TEST(LogEntry, StampTextAndLineEnd) {
  EXPECT_EQ(entry(nullptr, "CPU: 12%", false), "CPU: 12%\r\n");
  // A stamp is followed by two spaces before the text.
  EXPECT_EQ(entry("14:05:09 05.03.2024", "CPU: 12%", false), "14:05:09 05.03.2024  CPU: 12%\r\n");
  // With remove_line_ends set, a text that already ends in "\r\n" keeps a single line end. Without
  // it, "\r\n" is always added, even after a "\n".
  EXPECT_EQ(entry(nullptr, "+OK 2 320\r\n", true), "+OK 2 320\r\n");
  EXPECT_EQ(entry(nullptr, "+OK 2 320\r\n", false), "+OK 2 320\r\n\r\n");
  EXPECT_EQ(entry(nullptr, "*Closed*\n", false), "*Closed*\n\r\n");
  EXPECT_EQ(entry(nullptr, "", false), "\r\n");
  // The stamp plus 400 characters cannot fit. The entry fills kLogEntrySize - 1 bytes and the text
  // is cut before the line end.
  const std::string cut = entry("14:05:09 05.03.2024", std::string(400, 'x').c_str(), false);
  EXPECT_EQ(cut.size(), kLogEntrySize - 1);
  EXPECT_EQ(cut.substr(cut.size() - 3), "x\r\n");  // a long text is cut, never the line end
}

TEST(LogLines, TheOldestLinesMakeRoom) {
  char buffer[32] = {};
  // Appends one entry to a 32-byte buffer, which holds 31 characters and the terminator.
  auto add = [&](const char* e) { append_log_lines(buffer, sizeof buffer, e, std::strlen(e)); };
  add("one\r\n");
  add("two\r\n");
  add("three\r\n");
  EXPECT_STREQ(buffer, "one\r\ntwo\r\nthree\r\n");  // 17 of 31
  add("four-four\r\n");                              // 28 of 31
  EXPECT_STREQ(buffer, "one\r\ntwo\r\nthree\r\nfour-four\r\n");
  add("five\r\n");  // 34: the oldest line goes
  EXPECT_STREQ(buffer, "two\r\nthree\r\nfour-four\r\nfive\r\n");
  add("a much longer line\r\n");  // 20: three lines go
  EXPECT_STREQ(buffer, "five\r\na much longer line\r\n");
  // 32 characters can never fit in 31, so the entry is dropped and the existing lines are kept.
  add(std::string(32, 'x').c_str());  // never fits: not stored, nothing lost for it
  EXPECT_STREQ(buffer, "five\r\na much longer line\r\n");
  // 28 "y" characters plus "new\r\n" make 33, which is more than 31. With no line feed to cut at,
  // all of the old text is dropped.
  std::memset(buffer, 'y', 28);  // text without any line feed is dropped whole
  buffer[28] = '\0';
  add("new\r\n");
  EXPECT_STREQ(buffer, "new\r\n");
}

class CellLogs : public ::testing::Test {
 protected:
  CellLogs() {
    cell_.flags = CELL_LOG;
    cell_.logsize = 2;
    log_.capacity = 2048;
    log_.buffer.reset(new char[2048]());
  }
  void write(const char* text, bool remove = false) {
    // The stamp's format comes from fixed_country.
    write_log_entry(cell_, log_, texts_, test::fixed_country, text, remove);
  }
  std::string lines() const { return log_.buffer.get(); }
  void log_to(const std::string& path) {
    cell_.flags |= CELL_LOGAPPEND;
    // Clears the previous path so a shorter one leaves no tail. The copy stops one byte short to
    // keep a terminator.
    std::memset(cell_.logfile, 0, sizeof cell_.logfile);
    path.copy(cell_.logfile, sizeof cell_.logfile - 1);
  }

  tvx::testing::VirtualDesktop desktop_;  // 14:05:09 on 5 March 2024
  test::TempFolder folder_;
  SourceTexts texts_ = builtin_settings().texts;
  CELLCONFIG cell_{};
  CellLog log_;
};

TEST_F(CellLogs, OnlyWhenLoggingAndWithTheTimeWhenAsked) {
  cell_.flags = 0;
  write("not logged");
  EXPECT_EQ(lines(), "");
  cell_.flags = CELL_LOG | CELL_LOGTIME;
  write("Pre: 42");
  EXPECT_EQ(lines(), "14:05:09 05.03.2024  Pre: 42\r\n");
}

TEST_F(CellLogs, AFullTwoKilobyteLogDropsItsOldestLineForEachNewOne) {
  // Each entry is "value i\r\n". After 400 of them the buffer holds whole lines ending in "value
  // 399\r\n", which is 11 bytes. The total stays under 2048 and within 12 bytes of it.
  for (int i = 0; i < 400; ++i) write(("value " + std::to_string(i)).c_str());
  const std::string kept = lines();
  EXPECT_LT(kept.size(), 2048u);
  EXPECT_GT(kept.size(), 2048u - 12);
  EXPECT_EQ(kept.substr(kept.size() - 11), "value 399\r\n");
  EXPECT_EQ(kept.find("value 1\r\n"), std::string::npos);
  EXPECT_EQ(kept.rfind("value ", 0), 0u);  // starts with a whole line
}

TEST_F(CellLogs, EachEntryIsAppendedToTheFile) {
  // The file's earlier content is kept and each entry goes after it.
  const std::string file = folder_.write("cell.log", "earlier\r\n");
  log_to(file);
  write("one");
  write("two");
  EXPECT_EQ(test::read_file(file), "earlier\r\none\r\ntwo\r\n");
  log_to(folder_.path("new.log"));
  write("three");
  EXPECT_EQ(test::read_file(folder_.path("new.log")), "three\r\n");  // made when missing
}

TEST_F(CellLogs, FilesThatCannotBeWrittenAreSkippedAndTheLinesGoOn) {
  mkfifo(folder_.path("fifo").c_str(), 0600);  // nobody reads it: opening it would wait forever
  folder_.write("file", "");
  // A path through a missing folder, a path through a plain file, the folder itself, a FIFO with
  // no reader, and a file under /proc.
  const std::string unwritable[] = {folder_.path("missing/folder/cell.log"), folder_.path("file/cell.log"),
                                    folder_.path(""), folder_.path("fifo"), "/proc/version"};
  for (const std::string& path : unwritable) {
    log_to(path);
    write(path.c_str());
  }
  // No missing folder is created for the log, and the plain file is left empty.
  EXPECT_FALSE(std::filesystem::exists(folder_.path("missing")));
  EXPECT_EQ(test::read_file(folder_.path("file")), "");
  std::string expected;
  for (const std::string& path : unwritable) expected += path + "\r\n";
  // The in-memory lines still get every entry.
  EXPECT_EQ(lines(), expected);
}

TEST_F(CellLogs, ThreeThreadsLogWholeLines) {
  const std::string file = folder_.path("threads.log");
  log_to(file);
  // 3 writers × 300 entries give 900 lines. Each line is 20 copies of one letter and then a
  // number. If lines were interleaved, a different character would appear before position 20.
  auto writer = [&](char who) {
    for (int i = 0; i < 300; ++i) write((std::string(20, who) + std::to_string(i)).c_str());
  };
  std::thread mail(writer, 'm'), listener(writer, 'l');
  writer('b');
  mail.join();
  listener.join();
  const std::string written = test::read_file(file);
  size_t count = 0;
  for (size_t at = 0; at < written.size(); ++count) {
    const size_t end = written.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = written.substr(at, end - at);
    EXPECT_EQ(line.find_first_not_of(line[0]), 20u) << line;  // one writer's line, whole
    at = end + 2;
  }
  EXPECT_EQ(count, 900u);
  // The in-memory lines end in the same order as the file, so every entry went to both in a single
  // order.
  EXPECT_EQ(written.substr(written.size() - lines().size()), lines());  // the same order in both
}

class BarLogs : public test::BarTest {
 protected:
  test::PrivateRuntimeFolder runtime_;
};

TEST_F(BarLogs, StartingAndClosingAreLogged) {
  const std::string file = folder_.path("bar.log");
  start(test::piper() + test::cells({"pipe,white,P,,,1,13\nlog000=2," + file + "\ndata000=\\PIPE\\LOGGED"}));
  // Only the part before the line end is logged.
  set_cell_text(m_, 0, "value\r\nignored");
  set_cell_text(m_, 0, "value");  // logged again though it shows no change
  // Closing writes "*Closed*\n", which gets "\r\n" added like any text.
  close();
  EXPECT_EQ(test::read_file(file), "*Started*\r\nvalue\r\nvalue\r\n*Closed*\n\r\n");
}

}  // namespace
}  // namespace tvx::pipe
