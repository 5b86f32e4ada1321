// Printed lines and their readers: a reader that stops reading never holds the printer and
// still gets the newest line, one that has gone ends the printing (no SIGPIPE), and control
// characters reach no terminal.
#include "platform/app/line_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace tvx::app {
namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC), 0); }
  ~Pipe() {
    close_reader();
    if (ends_[1] >= 0) close(ends_[1]);
  }
  int writer() const { return ends_[1]; }
  void close_reader() {
    if (ends_[0] >= 0) close(ends_[0]);
    ends_[0] = -1;
  }
  // Reads until text ends with `last`.
  std::string read_until(const std::string& last) {
    std::string text;
    char buffer[4096];
    while (text.size() < last.size() || text.compare(text.size() - last.size(), last.size(), last) != 0) {
      const ssize_t n = read(ends_[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }

 private:
  int ends_[2] = {-1, -1};
};

TEST(LinePrinter, AReaderThatStopsReadingNeverHoldsThePrinterAndGetsTheNewestLine) {
  Pipe pipe;
  fcntl(pipe.writer(), F_SETPIPE_SZ, 4096);
  LinePrinter printer(pipe.writer());
  const std::string filler(1000, 'x');
  for (int i = 0; i < 2000; ++i) printer.print(filler + std::to_string(i));  // nobody reads yet
  const std::string text = pipe.read_until(filler + "1999\n");
  EXPECT_GT(printer.dropped(), 1000u);  // the reader missed lines in between, whole ones
  int last = -1;
  size_t lines = 0;
  for (size_t at = 0; at < text.size(); ++lines) {
    const size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    ASSERT_EQ(text.compare(at, filler.size(), filler), 0) << "a line was cut";
    const int n = std::stoi(text.substr(at + filler.size(), end - at - filler.size()));
    EXPECT_GT(n, last);
    last = n;
    at = end + 1;
  }
  EXPECT_EQ(last, 1999);
  EXPECT_EQ(lines + printer.dropped(), 2000u);
}

TEST(LinePrinter, AReaderThatHasGoneEndsThePrinting) {
  Pipe pipe;
  LinePrinter printer(pipe.writer());
  pipe.close_reader();
  printer.print("nobody reads this");
  for (int i = 0; i < 10000 && !printer.reader_gone(); ++i) usleep(1000);
  EXPECT_TRUE(printer.reader_gone());
  printer.print("nor this");  // and the process is still here: no SIGPIPE
}

TEST(LinePrinter, ControlCharactersArePrintedEscaped) {
  struct Case {
    std::string line, printed;
  } cases[] = {
      {"CPU: 5%", "CPU: 5%"},
      {"\x1b[2Jgone", "\\x1b[2Jgone"},
      {std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"\xc2\x9b" "31m", "\\u009b31m"},           // the one-byte CSI, written in UTF-8
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // other characters stay
  };
  for (const Case& c : cases) EXPECT_EQ(escape_controls(c.line), c.printed) << c.printed;
}

}  // namespace
}  // namespace tvx::app
