// Processor counters, the process and thread list, available memory, country settings and
// the power device, all over fixture trees.
#include "platform/dos/system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/dos/files.h"
#include "platform/dos/modules.h"
#include "platform/dos/tests/service_fixtures.h"

namespace {

using tvx::dos::testing::ScopedHostTree;

// Rebuilds a 64-bit counter from the two 32-bit halves a record stores.
uint64_t join(ULONG low, ULONG high) { return (uint64_t{high} << 32) | low; }

TEST(PerfSysCall, FillsOneRecordPerProcessorWithinTheGivenSize) {
  ScopedHostTree tree;
  // cpu0's user field is 2^32 + 4, beyond 32 bits. The total sums the first seven fields. Idle is
  // idle plus iowait, 100 + 7 = 107. Busy is user, nice and system, 4294967300 + 5 + 10 =
  // 4294967315. Interrupt is irq plus softirq, 1 + 2 = 3. The aggregate cpu line is not counted,
  // leaving two processors.
  tree.write("/proc/stat", "cpu  0 0 0 0\ncpu0 4294967300 5 10 100 7 1 2 0 0 0\ncpu1 1 0 0 1 0 0 0 0 0 0\n");
  EXPECT_EQ(tvx::dos::processor_count(), 2u);

  std::vector<CPUUTIL> cpus(3);
  // 0xAB marks bytes the call has not written.
  std::memset(cpus.data(), 0xAB, sizeof(CPUUTIL) * cpus.size());
  // With a size of 0, one record is filled for each of the two processors and the third is left
  // alone.
  ASSERT_EQ(DosPerfSysCall(CMD_KI_RDCNT, reinterpret_cast<uintptr_t>(cpus.data()), 0, 0), NO_ERROR);
  EXPECT_EQ(join(cpus[0].total_low, cpus[0].total_high), 4294967300ull + 5 + 10 + 100 + 7 + 1 + 2);
  EXPECT_EQ(join(cpus[0].idle_low, cpus[0].idle_high), 107u);
  EXPECT_EQ(join(cpus[0].busy_low, cpus[0].busy_high), 4294967315ull);
  EXPECT_EQ(join(cpus[0].interrupt_low, cpus[0].interrupt_high), 3u);
  EXPECT_EQ(cpus[1].total_low, 2u);
  EXPECT_EQ(cpus[2].total_low, 0xABABABABu);  // only the processors there are

  std::memset(cpus.data(), 0xAB, sizeof(CPUUTIL) * cpus.size());
  // A size of one record limits the output to the first processor.
  ASSERT_EQ(DosPerfSysCall(CMD_KI_RDCNT, reinterpret_cast<uintptr_t>(cpus.data()), sizeof(CPUUTIL), 0), NO_ERROR);
  EXPECT_EQ(cpus[0].interrupt_low, 3u);
  EXPECT_EQ(cpus[1].total_low, 0xABABABABu);  // room for one: the first processor only
  // Less than one record's room fails with ERROR_BUFFER_OVERFLOW.
  EXPECT_EQ(DosPerfSysCall(CMD_KI_RDCNT, reinterpret_cast<uintptr_t>(cpus.data()), sizeof(CPUUTIL) - 1, 0),
            ERROR_BUFFER_OVERFLOW);
  // Command 0x41 is not served.
  EXPECT_EQ(DosPerfSysCall(0x41, reinterpret_cast<uintptr_t>(cpus.data()), 0, 0), ERROR_INVALID_FUNCTION);
}

TEST(PerfSysCall, FailsWithoutCountersAndIsBoundAsOrdinal976) {
  {
    // An empty fixture tree has no counters file, so the call fails with ERROR_GEN_FAILURE.
    ScopedHostTree tree;
    CPUUTIL cpu{};
    EXPECT_EQ(DosPerfSysCall(CMD_KI_RDCNT, reinterpret_cast<uintptr_t>(&cpu), sizeof cpu, 0), ERROR_GEN_FAILURE);
  }
  // Outside the block the previous root is back, so the call through the module entry reads the
  // host's own counters.
  HMODULE module = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "DOSCALL1.DLL", &module), NO_ERROR);
  PFN entry = nullptr;
  ASSERT_EQ(DosQueryProcAddr(module, ORD_DOSPERFSYSCALL, nullptr, &entry), NO_ERROR);
  auto perf = reinterpret_cast<PFN_PERFSYSCALL>(entry);
  // Sized from processor_count: room for exactly one record per processor.
  std::vector<CPUUTIL> cpus(tvx::dos::processor_count());
  EXPECT_EQ(perf(CMD_KI_RDCNT, reinterpret_cast<uintptr_t>(cpus.data()), cpus.size() * sizeof(CPUUTIL), 0), NO_ERROR);
  EXPECT_GT(join(cpus[0].total_low, cpus[0].total_high), 0u);
  DosFreeModule(module);
}

// A stat line as the kernel writes it.
std::string stat_line(uint32_t id, uint64_t user, uint64_t system, uint32_t threads) {
  // Fields follow the host's per-process stat layout: the 14th and 15th fields are user and system
  // ticks and the 20th is the thread count.
  return std::to_string(id) + " (p) S 1 1 1 0 -1 0 0 0 0 0 " + std::to_string(user) + " " + std::to_string(system) +
         " 0 0 20 0 " + std::to_string(threads) + " 0 0\n";
}

// Walks the records the way a caller does: thread records follow their process.
struct Walked {
  ULONG pid;
  USHORT pid16;
  ULONG threads;
  ULONG user_sum, system_sum;
};
// Process records vary in length: each is followed directly by its thread_count thread records, so
// the next process starts at threads + thread_count. A record of type SYSSTATE_END ends the list.
// The tick sums add up the thread records' fields.
std::vector<Walked> walk(const void* buffer) {
  std::vector<Walked> out;
  const auto* header = static_cast<const SYSSTATE_HEADER*>(buffer);
  const SYSSTATE_PROCESS_REC* p = header->processes;
  while (p->type != SYSSTATE_END) {
    EXPECT_EQ(p->type, SYSSTATE_PROCESS);
    Walked w{p->process_id, p->process_id16, p->thread_count, 0, 0};
    for (ULONG i = 0; i < p->thread_count; ++i) {
      w.user_sum += p->threads[i].user_ticks;
      w.system_sum += p->threads[i].system_ticks;
    }
    out.push_back(w);
    p = reinterpret_cast<const SYSSTATE_PROCESS_REC*>(p->threads + p->thread_count);
  }
  return out;
}

class SysState : public ::testing::Test {
 protected:
  // Process 1 has one thread and process 70000 has two, 3 threads in all, with three module lines.
  // Process 70000 reports 500 and 300 ticks, while its live threads' files add up to only 250 and
  // 150.
  void SetUp() override {
    tree.write("/proc/1/stat", stat_line(1, 10, 20, 1));
    tree.write("/proc/1/task/1/stat", stat_line(1, 10, 20, 1));
    // 70000 does not fit 16 bits; one of its threads has ended, so its own totals are
    // above the sum of the live threads.
    tree.write("/proc/70000/stat", stat_line(70000, 500, 300, 2));
    tree.write("/proc/70000/task/70000/stat", stat_line(70000, 100, 50, 2));
    tree.write("/proc/70000/task/70001/stat", stat_line(70001, 150, 100, 2));
    tree.write("/proc/modules", "a 1 0 - Live 0\nb 1 0 - Live 0\nc 1 0 - Live 0\n");
  }
  // As a member, tree is installed before SetUp writes into it and is replaced after each test.
  ScopedHostTree tree;
};

TEST_F(SysState, LinksProcessesAndThreadsAndKeepsTheirSums) {
  for (const ULONG entities : {QS_ALL, QS_PROCESS}) {  // with and without thread detail
    SCOPED_TRACE(entities);
    std::vector<char> buffer(65536);
    ASSERT_EQ(DosQuerySysState(entities, 0, 0, 0, buffer.data(), buffer.size()), NO_ERROR);
    const auto* header = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data());
    // The counts come from the fixture: 3 threads, 2 processes and 3 module lines.
    EXPECT_EQ(header->global->thread_count, 3u);
    EXPECT_EQ(header->global->process_count, 2u);
    EXPECT_EQ(header->global->module_count, 3u);
    const auto processes = walk(buffer.data());
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0].pid, 1u);
    EXPECT_EQ(processes[0].user_sum, 10u);
    EXPECT_EQ(processes[1].pid, 70000u);
    // The 16-bit id keeps the low bits: 70000 & 0xFFFF = 4464.
    EXPECT_EQ(processes[1].pid16, 70000u & 0xFFFF);
    EXPECT_EQ(processes[1].threads, 2u);
    // The thread records add up to the process's own totals, 500 and 300, rather than the 250 and
    // 150 of the live threads.
    EXPECT_EQ(processes[1].user_sum, 500u);
    EXPECT_EQ(processes[1].system_sum, 300u);
    const SYSSTATE_PROCESS_REC* first = header->processes;
    const auto* second = reinterpret_cast<const SYSSTATE_PROCESS_REC*>(first->threads + first->thread_count);
    // With QS_ALL the thread records carry real ids. With QS_PROCESS alone they are summary
    // records with id 0, yet still thread_count of them.
    EXPECT_EQ(second->threads[1].thread_id, entities == QS_ALL ? 70001u : 0u);
  }
}

TEST_F(SysState, ProcessZeroCarriesEachProcessorsIdleTime) {
  // A process 0 comes first, with one thread per processor whose system ticks are idle plus
  // iowait: 100 + 7 = 107 for cpu0 and 50 + 3 = 53 for cpu1.
  tree.write("/proc/stat", "cpu  1 1 1 1\ncpu0 10 0 5 100 7 0 0 0 0 0\ncpu1 3 0 0 50 3 0 0 0 0 0\n");
  for (const ULONG entities : {QS_ALL, QS_PROCESS}) {
    SCOPED_TRACE(entities);
    std::vector<char> buffer(65536);
    ASSERT_EQ(DosQuerySysState(entities, 0, 0, 0, buffer.data(), buffer.size()), NO_ERROR);
    const auto* header = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data());
    const auto processes = walk(buffer.data());
    ASSERT_EQ(processes.size(), 3u);
    EXPECT_EQ(processes[0].pid, 0u);
    EXPECT_EQ(processes[0].threads, 2u);
    EXPECT_EQ(processes[0].user_sum, 0u);
    EXPECT_EQ(processes[0].system_sum, 107u + 53u);  // idle and waiting for I/O
    EXPECT_EQ(header->processes->threads[1].system_ticks, 53u);
    EXPECT_EQ(processes[1].pid, 1u);
    EXPECT_EQ(header->global->thread_count, 3u);  // the host's threads and processes only
    EXPECT_EQ(header->global->process_count, 2u);
  }
  std::vector<char> buffer(4096);
  // Asking for process 70000 lists it alone, without process 0.
  ASSERT_EQ(DosQuerySysState(QS_ALL, 0, 70000, 0, buffer.data(), buffer.size()), NO_ERROR);
  EXPECT_EQ(walk(buffer.data()).size(), 1u);  // one process asked for: that one alone
}

TEST_F(SysState, NeverWritesPastTheBuffer) {
  // fixed is the header and global record, first is process 1 with its one thread record, and end
  // is the terminating record, one process record in size. The whole answer adds process 70000
  // with two thread records before the end record.
  const size_t fixed = sizeof(SYSSTATE_HEADER) + sizeof(SYSSTATE_GLOBAL);
  const size_t first = sizeof(SYSSTATE_PROCESS_REC) + sizeof(SYSSTATE_THREAD_REC);
  const size_t end = sizeof(SYSSTATE_PROCESS_REC);
  struct Case {
    size_t size;
    APIRET rc;
    size_t processes;
  };
  // One byte short of header plus terminator, and exactly that, both overflow with nothing listed.
  // Room for process 1 plus the end record overflows with one listed, as does one byte short of
  // the whole. Only the full size succeeds, with two.
  for (const Case c : {Case{fixed + end - 1, ERROR_BUFFER_OVERFLOW, 0}, Case{fixed + end, ERROR_BUFFER_OVERFLOW, 0},
                       Case{fixed + first + end, ERROR_BUFFER_OVERFLOW, 1},
                       Case{fixed + first + end + 2 * sizeof(SYSSTATE_THREAD_REC) + end - 1, ERROR_BUFFER_OVERFLOW, 1},
                       Case{fixed + first + 2 * sizeof(SYSSTATE_THREAD_REC) + 2 * end, NO_ERROR, 2}}) {
    SCOPED_TRACE(c.size);
    std::vector<unsigned char> buffer(c.size + 64, 0xAB);
    EXPECT_EQ(DosQuerySysState(QS_PROCESS, 0, 0, 0, buffer.data(), c.size), c.rc);
    // No byte at or past the given size may change from 0xAB, even on overflow.
    for (size_t i = c.size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << "written at " << i;
    // Below header plus terminator there is no list to walk.
    if (c.size < fixed + end) continue;
    EXPECT_EQ(walk(buffer.data()).size(), c.processes);
    const SYSSTATE_GLOBAL* global = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data())->global;
    // Even on overflow the global record reports all 3 threads and the full size needed.
    EXPECT_EQ(global->thread_count, 3u);
    EXPECT_EQ(global->bytes_needed, fixed + first + 2 * sizeof(SYSSTATE_THREAD_REC) + 2 * end);
  }
}

TEST_F(SysState, ModuleRecordsNameEachProcesssExecutable) {
  // The link target carries the host's ' (deleted)' suffix, which is cut from the module name.
  std::filesystem::create_symlink("/usr/bin/xterm (deleted)", tree.root().path("/proc/70000/exe"));
  std::vector<char> buffer(65536);
  ASSERT_EQ(DosQuerySysState(QS_PROCESS | QS_MTE, 0, 0, 0, buffer.data(), buffer.size()), NO_ERROR);
  const auto* header = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data());
  const SYSSTATE_PROCESS_REC* first = header->processes;
  const auto* second = reinterpret_cast<const SYSSTATE_PROCESS_REC*>(first->threads + first->thread_count);
  EXPECT_EQ(first->module_handle, 0u);  // process 1 has no readable executable here
  EXPECT_EQ(second->thread_count, 2u);  // summary records: QS_MTE asks for no thread detail
  EXPECT_EQ(second->threads[1].thread_id, 0u);
  ASSERT_TRUE(header->modules);
  // Three thread records end the list 4 bytes past a pointer boundary: the module record,
  // walked by its pointers, still begins on one.
  const size_t list_end = sizeof(SYSSTATE_HEADER) + sizeof(SYSSTATE_GLOBAL) + 3 * sizeof(SYSSTATE_PROCESS_REC) +
                          3 * sizeof(SYSSTATE_THREAD_REC);
  ASSERT_EQ(list_end % alignof(void*), 4u);
  // So 4 bytes of padding come before the module record.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(header->modules) % alignof(SYSSTATE_MODULE_REC*), 0u);
  EXPECT_EQ(header->modules->handle, second->module_handle);
  EXPECT_STREQ(header->modules->name, "/usr/bin/xterm");
  EXPECT_EQ(header->modules->next, nullptr);
  // bytes_needed counts the list, the 4 padding bytes, the module record and 16 bytes more.
  EXPECT_EQ(header->global->bytes_needed, list_end + 4 + sizeof(SYSSTATE_MODULE_REC) + 16);

  // Too small for the module record: its process is not listed either.
  std::vector<unsigned char> small(header->global->bytes_needed + 64, 0xAB);
  // One byte short of bytes_needed, process 70000 and its module record are both dropped: one
  // process is walked and modules stays null.
  const size_t cut = header->global->bytes_needed - 1;
  EXPECT_EQ(DosQuerySysState(QS_PROCESS | QS_MTE, 0, 0, 0, small.data(), ULONG(cut)), ERROR_BUFFER_OVERFLOW);
  for (size_t i = cut; i < small.size(); ++i) ASSERT_EQ(small[i], 0xAB) << "written at " << i;
  EXPECT_EQ(walk(small.data()).size(), 1u);
  EXPECT_EQ(reinterpret_cast<const SYSSTATE_HEADER*>(small.data())->modules, nullptr);
}

TEST_F(SysState, OneProcessOrNoList) {
  std::vector<char> buffer(4096);
  // A process id selects that one process.
  ASSERT_EQ(DosQuerySysState(QS_ALL, 0, 70000, 0, buffer.data(), buffer.size()), NO_ERROR);
  ASSERT_EQ(walk(buffer.data()).size(), 1u);
  // Entities 0 gives the global record with an empty list, yet still the 3 threads of the fixture.
  ASSERT_EQ(DosQuerySysState(0, 0, 0, 0, buffer.data(), buffer.size()), NO_ERROR);
  EXPECT_TRUE(walk(buffer.data()).empty());
  EXPECT_EQ(reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data())->global->thread_count, 3u);
}

TEST_F(SysState, TheGlobalRecordAloneTakesTheKernelsThreadCount) {
  // The fourth field is running over total scheduling entities. With no list, the global thread
  // count takes the total, 57.
  tree.write("/proc/loadavg", "0.10 0.20 0.30 2/57 4242\n");
  std::vector<char> buffer(4096);
  ASSERT_EQ(DosQuerySysState(0, 0, 0, 0, buffer.data(), buffer.size()), NO_ERROR);
  const SYSSTATE_GLOBAL* global = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data())->global;
  EXPECT_EQ(global->thread_count, 57u);
  EXPECT_EQ(global->process_count, 0u);  // nothing listed
  EXPECT_EQ(global->module_count, 3u);
  EXPECT_TRUE(walk(buffer.data()).empty());
  // A list, or one process, still counts what it lists.
  ASSERT_EQ(DosQuerySysState(QS_PROCESS, 0, 0, 0, buffer.data(), buffer.size()), NO_ERROR);
  EXPECT_EQ(reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data())->global->thread_count, 3u);
  // Process 70000 alone counts its 2 threads.
  ASSERT_EQ(DosQuerySysState(0, 0, 70000, 0, buffer.data(), buffer.size()), NO_ERROR);
  EXPECT_EQ(reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data())->global->thread_count, 2u);
}

TEST(SysStateOnTheHost, FindsThisProcessWithItsThreads) {
  std::vector<char> buffer(1 << 20);
  ASSERT_EQ(DosQuerySysState(QS_ALL, 0, 0, 0, buffer.data(), buffer.size()), NO_ERROR);
  bool found = false;
  // On the real host the current process must appear with at least one thread.
  for (const Walked& w : walk(buffer.data())) found |= w.pid == static_cast<ULONG>(getpid()) && w.threads >= 1;
  EXPECT_TRUE(found);
}

TEST(MemAvail, SaturatesTheShortFormAndKeepsTheLongOne) {
  ScopedHostTree tree;
  ULONG small = 0;
  uint64_t full = 0;
  // Without a meminfo file the call fails.
  EXPECT_EQ(DosMemAvail(&small), ERROR_GEN_FAILURE);
  // MemAvailable is in kB. 8388608 kB is 8589934592 bytes, more than 32 bits, so the short form
  // saturates at 0xFFFFFFFF while the 64-bit form keeps the exact value. The later 1024 kB gives
  // 1048576.
  tree.write("/proc/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 8388608 kB\n");
  ASSERT_EQ(DosMemAvail(&small), NO_ERROR);
  ASSERT_EQ(DosMemAvail64(&full), NO_ERROR);
  EXPECT_EQ(small, 0xFFFFFFFFu);
  EXPECT_EQ(full, 8589934592ull);
  tree.write("/proc/meminfo", "MemAvailable: 1024 kB\n");
  ASSERT_EQ(DosMemAvail(&small), NO_ERROR);
  EXPECT_EQ(small, 1048576u);
}

TEST(CountryInfo, DateOrderAndSeparatorsAtTheirOffsets) {
  // LC_ALL is saved and forced to the C locale, whose date order and separators the checks expect.
  // It is restored or removed at the end so later tests see the environment unchanged.
  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "C", 1);
  unsigned char buffer[64];
  std::memset(buffer, 0xAB, sizeof buffer);
  COUNTRYCODE code{0, 0};
  ULONG actual = 0;
  // The requested length is 44, and actual reports 44 written, so byte 44 keeps its 0xAB. The date
  // format is a 32-bit value at offset 8, and the date and time separators are zero-ended strings
  // at 21 and 23.
  ASSERT_EQ(DosQueryCtryInfo(44, &code, reinterpret_cast<COUNTRYINFO*>(buffer), &actual), NO_ERROR);
  EXPECT_EQ(actual, 44u);
  ULONG format = 99;
  std::memcpy(&format, buffer + 8, 4);
  EXPECT_EQ(format, DATEFMT_MM_DD_YY);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 21)), "/");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 23)), ":");
  EXPECT_EQ(buffer[44], 0xAB);

  std::memset(buffer, 0xAB, sizeof buffer);
  // With room for 12 bytes only the first 12 are written, and actual says so.
  ASSERT_EQ(DosQueryCtryInfo(12, &code, reinterpret_cast<COUNTRYINFO*>(buffer), &actual), NO_ERROR);
  EXPECT_EQ(actual, 12u);
  EXPECT_EQ(buffer[12], 0xAB);
  if (saved) setenv("LC_ALL", keep.c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST(ApmPowerStatus, Table) {
  using tvx::host::BatteryState;
  struct Case {
    const char* what;
    tvx::host::PowerStatus power;
    BYTE line, battery, life;
  };
  // Each case pairs a host power status with the expected line, battery and life bytes. Levels 85,
  // 25 and 5 fall into the high, low and critical bands, and charging takes precedence over the
  // band. A line state that cannot be told gives APM_UNKNOWN, and with no battery the battery and
  // life bytes are unknown.
  const Case cases[] = {
      {"desktop", {true, true, std::nullopt, BatteryState::None}, APM_LINE_ON, APM_UNKNOWN, APM_UNKNOWN},
      {"on battery", {true, false, 85, BatteryState::Discharging}, APM_LINE_OFF, APM_BATTERY_HIGH, 85},
      {"low", {true, false, 25, BatteryState::Discharging}, APM_LINE_OFF, APM_BATTERY_LOW, 25},
      {"critical", {true, false, 5, BatteryState::Discharging}, APM_LINE_OFF, APM_BATTERY_CRITICAL, 5},
      {"charging", {true, true, 40, BatteryState::Charging}, APM_LINE_ON, APM_BATTERY_CHARGING, 40},
      {"cannot tell", {true, std::nullopt, 50, BatteryState::Unknown}, APM_UNKNOWN, APM_UNKNOWN, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const APM_POWER_STATUS s = tvx::dos::apm_power_status(c.power);
    // The length byte is 7 in every case.
    EXPECT_EQ(s.length, 7u);
    EXPECT_EQ(s.line_status, c.line);
    EXPECT_EQ(s.battery_status, c.battery);
    EXPECT_EQ(s.battery_life_percent, c.life);
  }
}

TEST(ApmDevice, AnswersThePowerRequestFromTheSupplies) {
  ScopedHostTree tree;
  HFILE apm = 0;
  ULONG action = 0;
  // With no power supplies in the fixture tree the APM$ device cannot be opened.
  EXPECT_EQ(DosOpen("APM$", &apm, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, 0x0042, nullptr), ERROR_FILE_NOT_FOUND);

  tree.write("/sys/class/power_supply/AC/type", "Mains\n");
  tree.write("/sys/class/power_supply/AC/online", "1\n");
  tree.write("/sys/class/power_supply/BAT0/type", "Battery\n");
  tree.write("/sys/class/power_supply/BAT0/capacity", "85\n");
  tree.write("/sys/class/power_supply/BAT0/status", "Full\n");
  // Once supplies exist the device opens, here under a lower-case name.
  ASSERT_EQ(DosOpen("apm$", &apm, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, 0x0042, nullptr), NO_ERROR);
  // The packet's first byte gives its length, 7. The reply puts the line status at offset 4 and
  // battery life at 6, and sets data to 0.
  unsigned char packet[7] = {7, 0};
  USHORT data = 0xFFFF;
  ULONG packet_len = sizeof packet, data_len = sizeof data;
  ASSERT_EQ(DosDevIOCtl(apm, IOCTL_POWER, POWER_GETPOWERSTATUS, packet, sizeof packet, &packet_len, &data, sizeof data,
                        &data_len),
            NO_ERROR);
  EXPECT_EQ(packet[4], APM_LINE_ON);
  EXPECT_EQ(packet[6], 85);
  EXPECT_EQ(data, 0);

  packet[0] = 5;  // the caller did not say the packet is 7 bytes
  EXPECT_EQ(DosDevIOCtl(apm, IOCTL_POWER, POWER_GETPOWERSTATUS, packet, sizeof packet, &packet_len, nullptr, 0, nullptr),
            ERROR_INVALID_PARAMETER);
  // A packet buffer under 7 bytes is refused as well.
  EXPECT_EQ(DosDevIOCtl(apm, IOCTL_POWER, POWER_GETPOWERSTATUS, packet, 5, &packet_len, nullptr, 0, nullptr),
            ERROR_INVALID_PARAMETER);
  // Category 0x80 is refused as not the power category.
  EXPECT_EQ(DosDevIOCtl(apm, 0x80, POWER_GETPOWERSTATUS, packet, 7, &packet_len, nullptr, 0, nullptr),
            ERROR_INVALID_CATEGORY);
  EXPECT_EQ(DosClose(apm), NO_ERROR);
  // A handle already closed is invalid for a second close.
  EXPECT_EQ(DosClose(apm), ERROR_INVALID_HANDLE);
}

}  // namespace
