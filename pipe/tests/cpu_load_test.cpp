// The CPU load cell: its percentage text, the counter method over /proc/stat through the
// bound entry point, and the process-time method over /proc/[pid]/stat fixture trees, with
// exact figures.
#include <filesystem>

#include "pipe/sources/system_sources.h"
#include "pipe/tests/source_support.h"

namespace tvx::pipe {
namespace {

using test::SourceTest;
using test::stat_line;

TEST(CpuLoadText, LimitAndTwoDigits) {
  struct Case {
    int value;
    ULONG flags;
    const char* text;
  } cases[] = {{3, 0, "03%"},      {0, 0, "00%"},      {42, CELL_OPTION1, "42%"}, {100, 0, "100%"},
               {100, CELL_OPTION1, "99%"}, {1000, 0, "100%"}, {-1, 0, ""},             {-1, CELL_OPTION1, ""}};
  for (const Case& c : cases) {
    char text[kTextSize] = "old";
    format_cpu_load(text, c.value, c.flags);
    EXPECT_STREQ(text, c.text) << c.value << " " << c.flags;
  }
}

CPUUTIL counters(uint64_t total, uint64_t busy) {
  CPUUTIL c{};
  c.total_low = static_cast<ULONG>(total);
  c.total_high = static_cast<ULONG>(total >> 32);
  c.busy_low = static_cast<ULONG>(busy);
  c.busy_high = static_cast<ULONG>(busy >> 32);
  return c;
}

TEST(CpuLoadCounters, ShareOfBusyTimeSinceThePreviousReading) {
  CpuCounters previous{};
  // The first reading is the average since the system started; both halves count.
  EXPECT_EQ(counter_load(previous, counters(8589934592ull, 2147483648ull)), 25);
  EXPECT_EQ(counter_load(previous, counters(8589934592ull + 1000, 2147483648ull + 999)), 99);  // truncated
  EXPECT_EQ(counter_load(previous, counters(8589934592ull + 1000, 2147483648ull + 999)), -1);  // no time passed
  EXPECT_EQ(counter_load(previous, counters(8589934592ull + 900, 2147483648ull + 950)), -1);   // went back
  EXPECT_EQ(counter_load(previous, counters(8589934592ull + 1000, 2147483648ull + 950)), 0);
  EXPECT_EQ(counter_load(previous, counters(8589934592ull + 1010, 2147483648ull + 990)), 400);  // more busy than time
}

TEST(CpuLoadProcessTime, UserShareIn64Bits) {
  EXPECT_EQ(process_time_load(TickTotals{3, 1}), 75);
  EXPECT_EQ(process_time_load(TickTotals{0, 1}), 0);
  EXPECT_EQ(process_time_load(TickTotals{2, 1}), 66);
  // 32-bit arithmetic would overflow at user x 100: a busy machine's first sample gets there.
  EXPECT_EQ(process_time_load(TickTotals{3000000000ull, 1000000000ull}), 75);
}

class CpuLoad : public SourceTest {
 protected:
  CpuLoad() {
    bindings_.perfsyscall = &DosPerfSysCall;
    worker_.bindings = &bindings_;
  }
  void stat(uint64_t user, uint64_t nice, uint64_t system, uint64_t idle) {
    write("/proc/stat", "cpu  1 1 1 1\ncpu0 " + std::to_string(user) + " " + std::to_string(nice) + " " +
                            std::to_string(system) + " " + std::to_string(idle) + " 0 0 0 0 0 0\ncpu1 9 9 9 9\n");
  }
  Bindings bindings_;
};

TEST_F(CpuLoad, CounterMethodReadsTheFirstProcessorSinceTheCellStarted) {
  const size_t i = add(TYPE_CPULOAD, CELL_OPTION2);
  stat(100, 0, 50, 450);  // busy 150 of 600 since boot
  EXPECT_EQ(text(i), "25%");
  stat(160, 0, 80, 460);  // busy 90 of 100
  EXPECT_EQ(text(i), "90%");
  EXPECT_EQ(text(i), "");  // no time passed
  stat(260, 0, 80, 460);
  EXPECT_EQ(text(i), "100%");
  table_[i].flags |= CELL_OPTION1;
  table_.publish();
  stat(360, 0, 80, 460);
  EXPECT_EQ(text(i), "99%");
  table_[i].work->start_serial.fetch_add(1);  // started again: the average since boot once more
  EXPECT_EQ(text(i), "48%");                  // busy 440 of 900
}

TEST_F(CpuLoad, CounterMethodWithoutCountersShowsOnePercent) {
  const size_t i = add(TYPE_CPULOAD, CELL_OPTION2);
  EXPECT_EQ(text(i), "01%");  // the tree has no /proc/stat
}

class ProcessTimeLoad : public CpuLoad {
 protected:
  void process(uint32_t pid, uint64_t user, uint64_t system, uint32_t threads = 1) {
    write("/proc/" + std::to_string(pid) + "/stat", stat_line(pid, user, system, threads));
  }
  void gone(uint32_t pid) { std::filesystem::remove_all(tree_.root().path("/proc/" + std::to_string(pid))); }
};

TEST_F(ProcessTimeLoad, UserShareOfTheTicksUsedSinceThePreviousSample) {
  const size_t i = add(TYPE_CPULOAD, 0);
  // 4464 and 70000 share their low 16 bits: the table keys on the whole id.
  process(4464, 100, 100);
  process(70000, 300, 100, 3);
  EXPECT_EQ(text(i), "66%");  // everything since they started: user 400, system 200
  process(4464, 100, 110);
  process(70000, 330, 100, 3);
  EXPECT_EQ(text(i), "75%");  // user 30, system 10
  gone(4464);
  process(70000, 340, 110, 3);
  process(5, 40, 0);  // new: all of its time counts
  EXPECT_EQ(text(i), "83%");  // user 50, system 10
  ASSERT_EQ(worker_.processes.entries().size(), 2u);
  EXPECT_EQ(worker_.processes.entries()[0].process_id, 5u);
  EXPECT_EQ(worker_.processes.entries()[1].process_id, 70000u);
  EXPECT_EQ(text(i), "00%");  // nothing used: user 0, system 1
}

TEST_F(ProcessTimeLoad, TwoCellsShareOneTableAndTheCounterOptionNeedsTheEntryPoint) {
  const size_t a = add(TYPE_CPULOAD, 0);
  const size_t b = add(TYPE_CPULOAD, CELL_OPTION2);
  worker_.bindings = nullptr;  // no DosPerfSysCall: the option falls back on process times
  process(7, 50, 50);
  EXPECT_EQ(text(a), "50%");
  process(7, 60, 50);
  EXPECT_EQ(text(b), "100%");  // since a's sample
  process(7, 60, 60);
  EXPECT_EQ(text(a), "00%");  // since b's sample
}

TEST_F(ProcessTimeLoad, AnAnswerBeyondTheFirstBufferIsAskedForAgain) {
  const size_t i = add(TYPE_CPULOAD, 0);
  process(9, 900, 100, 3000);  // 3000 thread records: more than 64 KiB
  process(70000, 0, 100);
  EXPECT_EQ(text(i), "81%");  // user 900, system 200: the big process is counted
  EXPECT_EQ(worker_.processes.entries().size(), 2u);
}

TEST_F(ProcessTimeLoad, NoProcessesShowNoLoad) {
  EXPECT_EQ(text(add(TYPE_CPULOAD, CELL_OPTION1)), "00%");
}

}  // namespace
}  // namespace tvx::pipe
