// The Logging page's buffer changes: which newest whole lines a smaller buffer keeps, and
// moving a cell's log into a buffer of a new size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pipe/dialogs/log_buffer.h"

namespace tvx::pipe {
namespace {

// kept_log_start returns the offset where the kept tail begins. Every case also requires that tail
// to be strictly shorter than the capacity, leaving room for a terminator. For example,
// "ab\r\ncd\r\n" is 8 bytes: capacity 9 keeps it whole, while capacity 8 keeps only the line after
// the first feed. A cut with no feed after it keeps nothing.
TEST(LogBuffer, TheNewestWholeLinesThatFitAreKept) {
  struct Case {
    const char* name;
    std::string text;
    size_t capacity;
    std::string kept;
  } cases[] = {
      {"fits with its terminator", "ab\r\ncd\r\n", 9, "ab\r\ncd\r\n"},
      {"one byte too long", "ab\r\ncd\r\n", 8, "cd\r\n"},
      {"the cut just before a feed", "ab\r\ncd\r\nef\r\n", 5, "ef\r\n"},
      {"cut inside the last line", "ab\r\ncdefgh\r\n", 5, ""},
      {"no line feed after the cut", "abcdefgh", 4, ""},
      {"empty", "", 4, ""},
      {"the cut on a feed", "ab\nc\nd\n", 5, "c\nd\n"},
  };
  for (const Case& c : cases) {
    const size_t start = kept_log_start(c.text.data(), c.text.size(), c.capacity);
    EXPECT_EQ(c.text.substr(start), c.kept) << c.name;
    EXPECT_LT(c.text.size() - start, c.capacity) << c.name;
  }
}

// A cell whose log size is in kilobytes, with logging on or off.
CELL logging_cell(LONG kb, bool on) {
  CELL cell;
  cell.logsize = kb;
  cell.flags = on ? CELL_LOG : 0;
  return cell;
}

TEST(LogBuffer, EightKilobytesToOneKeepTheNewestLines) {
  CELL cell = logging_cell(8, true);
  ensure_log_buffer(cell);
  ASSERT_EQ(cell.work->log.capacity, 8u * 1024);
  std::string lines;
  for (int i = 0; i < 500; ++i) lines += "line " + std::to_string(i) + "\r\n";  // about 5 Kb
  std::memcpy(cell.work->log.buffer.get(), lines.data(), lines.size());

  resize_log_buffer(cell, 1);
  EXPECT_EQ(cell.logsize, 1);
  ASSERT_EQ(cell.work->log.capacity, 1024u);
  const std::string kept = cell.work->log.buffer.get();
  EXPECT_LT(kept.size(), 1024u);
  EXPECT_GT(kept.size(), 1024u - 16);
  EXPECT_EQ(kept.rfind("line ", 0), 0u);  // a whole line first
  EXPECT_EQ(lines.substr(lines.size() - kept.size()), kept);
  // The view text of the log holds no carriage returns.
  EXPECT_EQ(log_view_text(cell.work->log).find('\r'), std::string::npos);

  resize_log_buffer(cell, 4);  // larger: everything moves
  EXPECT_EQ(std::string(cell.work->log.buffer.get()), kept);
}

// With logging off, resizing to the same size makes no buffer. With logging on, the first call
// makes one, and a second call of the same size keeps that same allocation.
TEST(LogBuffer, TheSameSizeMakesABufferOnlyForALogWithoutOne) {
  CELL off = logging_cell(2, false);
  resize_log_buffer(off, 2);
  EXPECT_FALSE(off.work->log.buffer);
  CELL on = logging_cell(2, true);
  resize_log_buffer(on, 2);
  ASSERT_TRUE(on.work->log.buffer);
  char* before = on.work->log.buffer.get();
  resize_log_buffer(on, 2);
  EXPECT_EQ(on.work->log.buffer.get(), before);
}

}  // namespace
}  // namespace tvx::pipe
