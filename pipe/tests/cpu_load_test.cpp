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

int load(CpuCounters& previous, uint64_t total, uint64_t busy) {
  const CPUUTIL one = counters(total, busy);
  return counter_load(previous, {&one, 1});
}

TEST(CpuLoadCounters, ShareOfBusyTimeSinceThePreviousReading) {
  CpuCounters previous{};
  // The first reading is the average since the system started; both halves count.
  EXPECT_EQ(load(previous, 8589934592ull, 2147483648ull), 25);
  EXPECT_EQ(load(previous, 8589934592ull + 1000, 2147483648ull + 999), 99);  // truncated
  EXPECT_EQ(load(previous, 8589934592ull + 1000, 2147483648ull + 999), -1);  // no time passed
  EXPECT_EQ(load(previous, 8589934592ull + 900, 2147483648ull + 950), -1);   // went back
  EXPECT_EQ(load(previous, 8589934592ull + 1000, 2147483648ull + 950), 0);
  EXPECT_EQ(load(previous, 8589934592ull + 1010, 2147483648ull + 990), 400);  // more busy than time
}

TEST(CpuLoadCounters, EveryProcessorCounts) {
  CpuCounters previous{};
  // One core of eight busy: the machine is 12 % busy, not 100 %.
  std::vector<CPUUTIL> cpus(8, counters(1000, 0));
  cpus[0] = counters(1000, 1000);
  EXPECT_EQ(counter_load(previous, cpus), 12);
  for (CPUUTIL& c : cpus) c = counters(2000, 500);  // then each is busy for half of its next 1000 ticks
  cpus[0] = counters(2000, 1500);
  EXPECT_EQ(counter_load(previous, cpus), 50);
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
  // /proc/stat with each processor's user, nice, system and idle ticks.
  struct Ticks {
    uint64_t user, nice, system, idle;
  };
  void stat(std::initializer_list<Ticks> cpus) {
    std::string text = "cpu  1 1 1 1 0 0 0 0 0 0\n";
    int n = 0;
    for (const Ticks& t : cpus) {
      text += "cpu" + std::to_string(n++) + " " + std::to_string(t.user) + " " + std::to_string(t.nice) + " " +
              std::to_string(t.system) + " " + std::to_string(t.idle) + " 0 0 0 0 0 0\n";
    }
    write("/proc/stat", text + "intr 12345 0 0\nctxt 42\n");
  }
  Bindings bindings_;
};

TEST_F(CpuLoad, CounterMethodAddsUpEveryProcessorSinceTheCellStarted) {
  const size_t i = add(TYPE_CPULOAD, CELL_OPTION2);
  stat({{100, 0, 50, 450}, {0, 0, 0, 600}});  // busy 150 of 1200 since boot
  EXPECT_EQ(text(i), "12%");
  stat({{160, 0, 80, 460}, {0, 10, 0, 690}});  // busy 100 of 200
  EXPECT_EQ(text(i), "50%");
  EXPECT_EQ(text(i), "");  // no time passed
  stat({{260, 0, 80, 460}, {0, 110, 0, 690}});
  EXPECT_EQ(text(i), "100%");
  table_[i].flags |= CELL_OPTION1;
  table_.publish();
  stat({{360, 0, 80, 460}, {0, 210, 0, 690}});
  EXPECT_EQ(text(i), "99%");
  table_[i].work->start_serial.fetch_add(1);  // started again: the average since boot once more
  EXPECT_EQ(text(i), "36%");                  // busy 650 of 1800
}

TEST_F(CpuLoad, CounterMethodFindsRoomForManyProcessors) {
  const size_t i = add(TYPE_CPULOAD, CELL_OPTION2);
  stat({{0, 0, 0, 100}});
  EXPECT_EQ(text(i), "00%");
  // 40 processors come online (more than the first buffer holds), the last one busy.
  std::string text40 = "cpu  0 0 0 0\n";
  for (int n = 0; n < 40; ++n) text40 += "cpu" + std::to_string(n) + (n == 39 ? " 400 0 0 0\n" : " 0 0 0 400\n");
  write("/proc/stat", text40);
  EXPECT_EQ(text(i), "02%");  // busy 400 of 15,900 since the first reading: the last processor counts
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

// The idle time is the system time of process 0, so the user share of every thread's time
// is the load that the counters give, as long as the busy time is user time.
TEST_F(ProcessTimeLoad, AgreesWithTheCountersOnAnIdleAndOnABusyMachine) {
  const size_t counters = add(TYPE_CPULOAD, CELL_OPTION2);
  const size_t times = add(TYPE_CPULOAD, 0);
  struct Step {
    const char* what;
    Ticks cpu0, cpu1;
    uint64_t user1, user2;  // processes 1 and 2 (0: not there yet)
    const char* load;
  } steps[] = {
      {"since boot", {1000, 0, 0, 9000}, {0, 0, 0, 10000}, 1000, 0, "05%"},
      {"idle", {1001, 0, 0, 9099}, {1, 0, 0, 10099}, 1002, 0, "01%"},
      {"busy, with a new process", {1101, 0, 0, 9099}, {91, 0, 0, 10109}, 1102, 90, "95%"},
      {"both processors busy", {1201, 0, 0, 9099}, {191, 0, 0, 10109}, 1202, 190, "100%"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    stat({s.cpu0, s.cpu1});
    process(1, s.user1, 0);
    if (s.user2) process(2, s.user2, 0);
    EXPECT_EQ(text(counters), s.load);
    EXPECT_EQ(text(times), s.load);
  }
  ASSERT_EQ(worker_.processes.entries().size(), 3u);
  EXPECT_EQ(worker_.processes.entries()[0].process_id, 0u);  // the idle process
}

TEST_F(ProcessTimeLoad, NoProcessesShowNoLoad) {
  EXPECT_EQ(text(add(TYPE_CPULOAD, CELL_OPTION1)), "00%");
}

}  // namespace
}  // namespace tvx::pipe
