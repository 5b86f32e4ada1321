// File search: wildcards, the attribute filter, sizes beyond 32 bits and the handles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/files.h"
#include "platform/host/tests/fixture_tree.h"

namespace {

// Each test gets a fresh folder holding six plain files, a directory, a FIFO and two symbolic
// links, most of them ending in .txt, so one pattern can show which kinds of entry each attribute
// value lets through.
class FindFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sizes differ so a total tells which files came back: *.txt with FILE_NORMAL expects [x] + a
    // + b + c + link = 4 + 1 + 2 + 3 + 1 = 11, the link counting as its 1-byte target.
    put("a.txt", 1);
    put("b.txt", 2);
    put("c.txt", 3);
    put("[x].txt", 4);
    // The leading dot makes this file expected only when FILE_HIDDEN is asked for, which adds its
    // 5 bytes for a total of 16.
    put(".hidden.txt", 5);
    put("other.log", 6);
    // A directory whose name matches *.txt, so only the attribute keeps it out of the other
    // searches.
    std::filesystem::create_directory(dir + "/sub.txt");
    // The FIFO is expected only in the FILE_SYSTEM search.
    mkfifo((dir + "/fifo.txt").c_str(), 0600);
    symlink("a.txt", (dir + "/link.txt").c_str());
    // A link with no target is expected in no search, while link.txt, which resolves to a.txt,
    // appears as a normal file.
    symlink("nowhere", (dir + "/dangling.txt").c_str());
  }
  // Writes the given number of 'x' characters, so each file's size equals that number.
  void put(const std::string& name, size_t bytes) { std::ofstream(dir + "/" + name) << std::string(bytes, 'x'); }

  // Names and total size of everything a search hands out, one entry per call.
  std::pair<std::vector<std::string>, uint64_t> search(const std::string& pattern, ULONG attribute) {
    std::vector<std::string> names;
    uint64_t total = 0;
    alignas(8) FINDBUF_LEVEL1 entry{};
    // The shared system handle; every search here reuses it, and each DosFindFirst on it starts
    // over (see HandlesAndBuffers).
    HDIR handle = HDIR_SYSTEM;
    // On the way in, the number of entries wanted; on the way out, the number filled. It is set
    // back to 1 before each DosFindNext because the call overwrites it.
    ULONG count = 1;
    APIRET rc = DosFindFirst((dir + "/" + pattern).c_str(), &handle, attribute, &entry, sizeof entry, &count, FIL_STANDARD);
    // Runs until the first failure, which must be ERROR_NO_MORE_FILES; when nothing matches,
    // DosFindFirst already returns it and the list stays empty.
    while (rc == NO_ERROR) {
      EXPECT_EQ(count, 1u);
      // Built from name_length rather than relying on a terminating NUL.
      names.emplace_back(entry.name, entry.name_length);
      // Adds the 64-bit size, which SizesBeyond32BitsSaturateTheShortField shows is not capped the
      // way the 32-bit field is.
      total += entry.size_bytes64;
      count = 1;
      rc = DosFindNext(handle, &entry, sizeof entry, &count);
    }
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    // Called even when nothing matched; its result is not checked here.
    DosFindClose(handle);
    return {names, total};
  }

  // Declared before dir so it is constructed first, since dir is initialised from its folder.
  tvx::host::testing::FixtureTree tree;
  std::string dir = tree.folder();
};

TEST_F(FindFiles, PatternsAndAttributes) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    ULONG attribute;
    Names names;
    uint64_t total;
  };
  // Expected names are in byte order ('.' before '[' before lowercase letters), and the vectors
  // are compared whole, so the search must hand entries out in that order.
  const Case cases[] = {
      {"*.txt", FILE_NORMAL, {"[x].txt", "a.txt", "b.txt", "c.txt", "link.txt"}, 11},
      {"?.txt", FILE_NORMAL, {"a.txt", "b.txt", "c.txt"}, 6},
      {"[x].txt", FILE_NORMAL, {"[x].txt"}, 4},  // brackets are plain characters
      {"*.txt", FILE_HIDDEN, {".hidden.txt", "[x].txt", "a.txt", "b.txt", "c.txt", "link.txt"}, 16},
      {"*.txt", FILE_DIRECTORY, {"[x].txt", "a.txt", "b.txt", "c.txt", "link.txt", "sub.txt"}, 11 + 4096},
      {"*.txt", FILE_SYSTEM, {"[x].txt", "a.txt", "b.txt", "c.txt", "fifo.txt", "link.txt"}, 11},
      {"nothing*", FILE_NORMAL, {}, 0},
      {"sub.txt", FILE_NORMAL, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + std::string(" attribute ") + std::to_string(c.attribute));
    auto [names, total] = search(c.pattern, c.attribute);
    EXPECT_EQ(names, c.names);
    if (c.attribute != FILE_DIRECTORY) {
      EXPECT_EQ(total, c.total);  // a folder's size is the file system's business
    }
  }
}

// A sparse file of 5,000,000,000 bytes is larger than 2^32 = 4,294,967,296, so its size cannot fit
// the 32-bit field.
TEST_F(FindFiles, SizesBeyond32BitsSaturateTheShortField) {
  const int fd = open((dir + "/big.iso").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5000000000LL), 0);  // sparse: takes no space
  close(fd);
  alignas(8) FINDBUF_LEVEL1 entry{};
  HDIR handle = HDIR_CREATE;
  ULONG count = 1;
  // Attribute 0 still finds a plain file.
  ASSERT_EQ(DosFindFirst((dir + "/*.iso").c_str(), &handle, 0, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  const ULONG short_size = entry.size_bytes;
  const uint64_t size = entry.size_bytes64;
  // The short field holds 0xFFFFFFFF instead of wrapping to 5000000000 - 4294967296 = 705032704.
  EXPECT_EQ(short_size, 0xFFFFFFFFu);
  EXPECT_EQ(size, 5000000000ull);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&entry);
  // Reads bytes 16 to 19 as a little-endian number to check that the short size sits at that
  // offset in the record; the last byte is widened to ULONG before the 24-bit shift so it does not
  // shift into int's sign bit.
  EXPECT_EQ(bytes[16] | bytes[17] << 8 | bytes[18] << 16 | static_cast<ULONG>(bytes[19]) << 24, 0xFFFFFFFFu);
  EXPECT_EQ(DosFindClose(handle), NO_ERROR);
}

TEST_F(FindFiles, HandlesAndBuffers) {
  const std::string pattern = dir + "/?.txt";
  // ?.txt matches exactly a.txt, b.txt and c.txt; [x].txt has more than one character before the
  // dot.
  alignas(8) FINDBUF_LEVEL1 entries[3] = {};
  HDIR first = HDIR_CREATE, second = HDIR_CREATE;
  ULONG count = 3;
  ASSERT_EQ(DosFindFirst(pattern.c_str(), &first, 0, entries, sizeof entries, &count, FIL_STANDARD), NO_ERROR);
  EXPECT_EQ(count, 3u);
  // Records are chained: each next_entry_offset gives the distance to the following record, here
  // one record's size, and the last record holds 0.
  EXPECT_EQ(entries[0].next_entry_offset, sizeof(FINDBUF_LEVEL1));
  EXPECT_EQ(entries[2].next_entry_offset, 0u);
  EXPECT_EQ(std::string(entries[2].name), "c.txt");

  count = 1;
  // A second handle with room for only one record gets its own position in the same listing.
  ASSERT_EQ(DosFindFirst(pattern.c_str(), &second, 0, entries, sizeof entries[0], &count, FIL_STANDARD), NO_ERROR);
  EXPECT_NE(first, second);
  EXPECT_EQ(DosFindNext(first, entries, sizeof entries, &count), ERROR_NO_MORE_FILES);  // first is used up
  count = 1;
  EXPECT_EQ(DosFindNext(second, entries, sizeof entries, &count), NO_ERROR);  // second goes on by itself
  EXPECT_EQ(std::string(entries[0].name), "b.txt");
  // A buffer one byte short of a record is refused with ERROR_BUFFER_OVERFLOW.
  EXPECT_EQ(DosFindNext(second, entries, sizeof(FINDBUF_LEVEL1) - 1, &count), ERROR_BUFFER_OVERFLOW);

  // The system handle restarts with every DosFindFirst.
  HDIR system = HDIR_SYSTEM;
  count = 1;
  ASSERT_EQ(DosFindFirst(pattern.c_str(), &system, 0, entries, sizeof entries, &count, FIL_STANDARD), NO_ERROR);
  // The second call on the system handle returns a.txt again rather than continuing.
  ASSERT_EQ(DosFindFirst(pattern.c_str(), &system, 0, entries, sizeof entries, &count, FIL_STANDARD), NO_ERROR);
  EXPECT_EQ(std::string(entries[0].name), "a.txt");
  EXPECT_EQ(system, HDIR_SYSTEM);

  HDIR none = HDIR_CREATE;
  // With no match, the handle keeps HDIR_CREATE and count becomes 0, so there is nothing to close.
  EXPECT_EQ(DosFindFirst((dir + "/*.none").c_str(), &none, 0, entries, sizeof entries, &count, FIL_STANDARD),
            ERROR_NO_MORE_FILES);
  EXPECT_EQ(none, HDIR_CREATE);
  EXPECT_EQ(count, 0u);
  // A handle value that no DosFindFirst handed out is refused.
  HDIR unknown = 0x7777;
  EXPECT_EQ(DosFindFirst(pattern.c_str(), &unknown, 0, entries, sizeof entries, &count, FIL_STANDARD),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosFindClose(first), NO_ERROR);
  EXPECT_EQ(DosFindClose(second), NO_ERROR);
  // A handle can be closed only once.
  EXPECT_EQ(DosFindClose(second), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosFindClose(HDIR_SYSTEM), NO_ERROR);
}

}  // namespace
