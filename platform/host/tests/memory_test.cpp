// /proc/meminfo available memory and the /proc/modules count.
#include "platform/host/memory.h"

#include <gtest/gtest.h>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

// Each number is in kB and comes out as bytes. For example, 8000000 kB times 1024 is 8192000000.
// On old kernels there is no MemAvailable line, and MemFree + Buffers + Cached is used instead:
// 100 + 20 + 300 = 420 kB. 67108864 kB is 64 GiB, which is 68719476736 bytes, well past 32 bits.
TEST(ParseMemAvailable, Table) {
  struct Case {
    const char* what;
    const char* text;
    std::optional<uint64_t> bytes;
  };
  const Case cases[] = {
      {"modern kernel", "MemTotal: 16000000 kB\nMemFree: 100 kB\nMemAvailable:    8000000 kB\n", 8192000000ull},
      {"old kernel falls back to free + buffers + cached",
       "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\n", 420u * 1024},
      {"last line cut mid-number is not used", "MemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\nMemAvailable: 12", 420u * 1024},
      {"cut before the unit", "MemAvailable: 8000000", std::nullopt},
      {"empty file", "", std::nullopt},
      {"more than 4 GiB stays exact", "MemAvailable: 67108864 kB\n", 68719476736ull},
  };
  for (const Case& c : cases) {
    // The case's description is attached to any failure, so a failing row can be told apart from
    // the others.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parse_mem_available_bytes(c.text), c.bytes);
  }
}

TEST(ModuleCount, CountsLinesAndIsZeroWithoutTheFile) {
  EXPECT_EQ(parse_module_count(""), 0u);
  EXPECT_EQ(parse_module_count("ext4 1 0 - Live 0x0\nnf_tables 2 1 - Live 0x0\n"), 2u);
  // A final line without its line feed ("nf_tab") still counts as a module.
  EXPECT_EQ(parse_module_count("ext4 1 0 - Live 0x0\nnf_tab"), 2u);
  testing::FixtureTree tree;
  // A tree with no /proc/modules counts zero modules instead of failing.
  EXPECT_EQ(read_module_count(tree.root()), 0u);
  tree.write("/proc/modules", "a 1 0 - Live 0x0\nb 1 0 - Live 0x0\nc 1 0 - Live 0x0\n");
  EXPECT_EQ(read_module_count(tree.root()), 3u);
  tree.write("/proc/meminfo", "MemAvailable: 2 kB\n");
  // 2 kB times 1024 gives 2048 bytes, read through the fixture's /proc/meminfo.
  EXPECT_EQ(read_mem_available_bytes(tree.root()), 2048u);
}

}  // namespace
}  // namespace tvx::host
