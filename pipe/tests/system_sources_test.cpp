// The memory, free space, file monitor, battery and processes cells over fixture trees (and
// real files for the file monitor), with exact figures.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

#include "pipe/core/numbers.h"
#include "pipe/sources/system_sources.h"
#include "pipe/tests/source_support.h"
#include "pipe/tests/support.h"
#include "platform/headless/headless.h"
#include "platform/testing/settle.h"

namespace tvx::pipe {
namespace {

using test::SourceTest;
using test::stat_line;

// ---- Memory ----

TEST_F(SourceTest, AvailableMemoryBeyondFourGigabytesInTheCellsFormat) {
  const size_t i = add(TYPE_PHYSMEM, 0);
  write("/proc/meminfo", "MemTotal: 16000000 kB\nMemFree: 100 kB\nMemAvailable: 6291456 kB\n");
  EXPECT_EQ(text(i), "6144Mb");  // 6 GiB: the 32-bit figure would stop at 4096Mb
  table_[i].numbers = NUMBERFORMAT{UNITS_OWN | UNITS_KILO, 10, 10, "M", "K", "B"};
  table_.publish();
  EXPECT_EQ(text(i), "6291456K");
  write("/proc/meminfo", "");
  EXPECT_EQ(text(i), "");  // no figure, no text
}

// ---- Free space ----

TEST(FreeSpace, DriveNumbersAndBytes) {
  EXPECT_EQ(drive_number("2"), 3u);   // C:
  EXPECT_EQ(drive_number("3"), 4u);   // D:
  EXPECT_EQ(drive_number(":"), 11u);  // after the tenth drive the characters after 9 follow
  EXPECT_EQ(free_bytes(FSINFO_ALLOCATION{0, 8, 1000, 4000000000u, 512}), 16384000000000.0);  // past 32 bits
  EXPECT_EQ(free_bytes(FSINFO_ALLOCATION{}), 0.0);
}

// The text a drive at path shows in megabytes (one figure before, one after: the file
// system may be in use meanwhile).
std::string megabytes(const std::string& path) {
  struct statvfs s {};
  if (statvfs(path.c_str(), &s) != 0) return "?";
  char text[64];
  std::snprintf(text, sizeof text, "%.0fMb", static_cast<double>(s.f_bavail) * static_cast<double>(s.f_frsize) / 1048576);
  return text;
}

TEST_F(SourceTest, FreeSpaceOfTheDriveTheDataNames) {
  tree_.make_folder("/data");
  write("/proc/self/mounts",
        "proc /proc proc rw 0 0\n/dev/sda1 / ext4 rw 0 0\ntmpfs /run tmpfs rw 0 0\n/dev/sdb1 /data ext4 rw 0 0\n");
  const NUMBERFORMAT megabytes_only{UNITS_OWN | UNITS_MEGA, 0, 0, "Mb", "Kb", "b"};
  for (const char* data : {"2", "3"}) {
    const size_t i = add(TYPE_FREESPACE, 0, data);
    table_[i].numbers = megabytes_only;
  }
  table_.publish();
  for (size_t i = 0; i < 2; ++i) {
    const std::string path = tree_.root().path(i == 0 ? "/" : "/data");
    const std::string before = megabytes(path);
    const std::string shown = text(i);
    EXPECT_TRUE(shown == before || shown == megabytes(path)) << shown << " vs " << before;
  }
  EXPECT_EQ(text(add(TYPE_FREESPACE, 0, "4")), "");  // no third drive
  EXPECT_EQ(text(add(TYPE_FREESPACE, 0, "")), "");
}

// ---- File monitor ----

class FileMonitor : public SourceTest {
 protected:
  std::string file(const std::string& name, off_t size) {
    const std::string path = files_.path(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(ftruncate(fd, size), 0);  // sparse: big files take no room
    close(fd);
    return path;
  }
  std::string mask(const std::string& pattern) const { return files_.path(pattern); }
  test::TempFolder files_;
};

TEST_F(FileMonitor, CountAndSizeByTheCellsOptions) {
  file("a.log", 1);
  file("b.log", 2);
  file("c.log", 3);
  file("d.txt", 4);
  file(".hidden.log", 5);
  std::filesystem::create_directory(files_.path("folder.log"));
  mkfifo(files_.path("fifo.log").c_str(), 0600);
  struct Case {
    std::string pattern;
    ULONG flags;
    const char* text;
  } cases[] = {
      {"*.log", CELL_OPTION1, "3"},
      {"*.log", CELL_OPTION2, "6b"},
      {"*.log", CELL_OPTION1 | CELL_OPTION2, "3 (6b)"},
      {"*.log", 0, ""},
      {"?.*", CELL_OPTION1 | CELL_OPTION2, "4 (10b)"},
      {"folder.*", CELL_OPTION1, ""},  // only a directory
      {".hidden*", CELL_OPTION1, ""},  // only a hidden file
      {"none*", CELL_OPTION1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(text(add(TYPE_FILES, c.flags, mask(c.pattern))), c.text) << c.pattern;
}

TEST_F(FileMonitor, SizesAreSummedIn64Bits) {
  file("big1", 3ll << 30);
  file("big2", 3ll << 30);
  EXPECT_EQ(text(add(TYPE_FILES, CELL_OPTION1 | CELL_OPTION2, mask("big*"))), "2 (6144Mb)");
}

// ---- Battery ----

TEST(BatteryText, LineAndBatteryLife) {
  struct Case {
    BYTE line, life;
    const char* text;
  } cases[] = {{APM_LINE_ON, 85, "AC: 85%"}, {APM_LINE_OFF, 40, "DC: 40%"}, {APM_LINE_ON, 100, "AC: 100%"},
               {APM_LINE_ON, 0, "AC: 0%"},   {APM_LINE_ON, 101, "AC"},       {APM_LINE_OFF, APM_UNKNOWN, "DC"},
               {2, 50, "APM error"},         {APM_UNKNOWN, 50, "APM error"}};
  for (const Case& c : cases) {
    APM_POWER_STATUS status{7, APM_FLAG_ENABLED, c.line, 0, c.life};
    char text[kTextSize];
    format_power(text, &status, "APM error");
    EXPECT_STREQ(text, c.text) << int(c.line) << " " << int(c.life);
  }
  char text[kTextSize];
  format_power(text, nullptr, "no reply");
  EXPECT_STREQ(text, "no reply");
}

TEST_F(SourceTest, BatteryFromThePowerSupplies) {
  const size_t i = add(TYPE_POWER, 0);
  EXPECT_EQ(text(i), "APM error");  // no supplies: the device does not open
  std::snprintf(texts_.errors[APM_CantInit], kErrorTextSize, "%s", "no APM %s at 100%");
  EXPECT_EQ(text(i), "no APM %s at 100%");  // a replaced text is printed, never used as a format
  write("/sys/class/power_supply/AC/type", "Mains\n");
  write("/sys/class/power_supply/AC/online", "1\n");
  EXPECT_EQ(text(i), "AC");
  write("/sys/class/power_supply/BAT0/type", "Battery\n");
  write("/sys/class/power_supply/BAT0/capacity", "85\n");
  write("/sys/class/power_supply/BAT0/status", "Charging\n");
  EXPECT_EQ(text(i), "AC: 85%");
  write("/sys/class/power_supply/AC/online", "0\n");
  write("/sys/class/power_supply/BAT0/capacity", "40\n");
  write("/sys/class/power_supply/BAT0/status", "Discharging\n");
  EXPECT_EQ(text(i), "DC: 40%");
  std::filesystem::remove_all(tree_.root().path("/sys/class/power_supply/AC"));
  write("/sys/class/power_supply/BAT0/status", "Unknown\n");
  EXPECT_EQ(text(i), "no APM %s at 100%");  // on line or not: the device cannot tell
}

// ---- Processes ----

TEST(ProcessesText, SeparatorsOnlyBetweenNumbers) {
  const SYSSTATE_GLOBAL global{180, 40, 95, 0};
  struct Case {
    ULONG flags;
    const SYSSTATE_GLOBAL* global;
    const char* text;
  } cases[] = {
      {CELL_OPTION1 | CELL_OPTION2 | CELL_OPTION3, &global, "12/180/95"},
      {CELL_OPTION2 | CELL_OPTION3, &global, "180/95"},
      {CELL_OPTION3, &global, "95"},
      {CELL_OPTION1 | CELL_OPTION3, &global, "12/95"},
      {CELL_OPTION1, &global, "12"},
      {0, &global, ""},
      {CELL_OPTION1 | CELL_OPTION2, nullptr, "12"},  // the query failed: the task count alone
      {CELL_OPTION2, nullptr, ""},
  };
  for (const Case& c : cases) {
    char text[kTextSize] = "old";
    format_processes(text, c.flags, 12, c.global);
    EXPECT_STREQ(text, c.text) << c.flags;
  }
}

TEST_F(SourceTest, TasksThreadsAndModulesOfTheSystem) {
  tvx::testing::VirtualDesktop desktop;
  for (const char* title : {"Editor", "Mail", "Terminal"}) tvx::headless::add_fake_task(title, 4242);
  write("/proc/1/stat", stat_line(1, 5, 5, 3));
  write("/proc/70000/stat", stat_line(70000, 5, 5, 5));
  write("/proc/modules", "ext4 1 0 - Live 0\nfat 1 0 - Live 0\nloop 1 0 - Live 0\nfuse 1 0 - Live 0\n");
  // Without the kernel's own count the threads of every process are added up.
  EXPECT_EQ(text(add(TYPE_PROCESSES, CELL_OPTION1 | CELL_OPTION2 | CELL_OPTION3)), "3/8/4");
  EXPECT_EQ(text(add(TYPE_PROCESSES, CELL_OPTION2)), "8");
  EXPECT_EQ(text(add(TYPE_PROCESSES, CELL_OPTION3)), "4");
  // With it, that count is taken (it also holds threads that came and went meanwhile).
  write("/proc/loadavg", "0.10 0.20 0.30 2/9 70001\n");
  EXPECT_EQ(text(add(TYPE_PROCESSES, CELL_OPTION2 | CELL_OPTION3)), "9/4");
}

}  // namespace
}  // namespace tvx::pipe
