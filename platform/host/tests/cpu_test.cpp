// /proc/stat per-processor counters.
#include "platform/host/cpu.h"

#include <gtest/gtest.h>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

// Each expected row is one processor line, in the order the text gives them; the summary "cpu"
// line never yields one.
struct Case {
  const char* what;
  const char* text;
  std::vector<CpuTicks> expected;  // total, idle, interrupt, busy
};

TEST(ParseProcStat, Table) {
  const Case cases[] = {
      {"empty file", "", {}},
      {"summary line only", "cpu  10 0 5 100 0 0 0 0 0 0\n", {}},
      {"modern kernel: guest time is not counted twice",
       "cpu  20 2 10 200 4 2 2 1 9 9\ncpu0 10 1 5 100 2 1 1 1 9 9\ncpu1 10 1 5 100 2 1 1 0 0 0\nintr 5\n",
       {{121, 102, 2, 17}, {120, 102, 2, 16}}},
      {"oldest kernels: four fields", "cpu0 1 2 3 4\n", {{10, 4, 0, 6}}},
      {"offline processors leave gaps", "cpu0 1 0 0 1\ncpu3 2 0 0 2\n", {{2, 1, 0, 1}, {4, 2, 0, 2}}},
      {"last line cut short but whole fields", "cpu0 1 0 0 1\ncpu1 5 0 0 5", {{2, 1, 0, 1}, {10, 5, 0, 5}}},
      {"line cut inside the first fields", "cpu0 1 0 0 1\ncpu1 5 0", {{2, 1, 0, 1}}},
      {"garbage field drops the line", "cpu0 1 x 0 1\ncpu1 1 0 0 1\n", {{2, 1, 0, 1}}},
      {"not a processor", "cpux 1 2 3 4\ncpu 1 2 3 4\nctxt 99\n", {}},
      {"64-bit counters", "cpu0 4294967296 0 0 4294967296\n", {{8589934592ull, 4294967296ull, 0, 4294967296ull}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = parse_proc_stat(c.text);
    // ASSERT_EQ ends the whole test on a size mismatch, so the index loop below never reads past
    // got.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].total_ticks, c.expected[i].total_ticks) << i;
      EXPECT_EQ(got[i].idle_ticks, c.expected[i].idle_ticks) << i;
      EXPECT_EQ(got[i].interrupt_ticks, c.expected[i].interrupt_ticks) << i;
      EXPECT_EQ(got[i].busy_ticks, c.expected[i].busy_ticks) << i;
    }
  }
}

TEST(ReadCpuTicks, ReadsTheTreeAndNothingWithoutIt) {
  testing::FixtureTree tree;
  EXPECT_TRUE(read_cpu_ticks(tree.root()).empty());
  tree.write("/proc/stat", "cpu 2 0 0 2\ncpu0 1 0 0 1\ncpu1 1 0 0 1\n");
  EXPECT_EQ(read_cpu_ticks(tree.root()).size(), 2u);
  // This check reads the machine's own /proc/stat, so it needs a Linux host with /proc mounted.
  EXPECT_FALSE(read_cpu_ticks(HostRoot("/")).empty());
}

}  // namespace
}  // namespace tvx::host
