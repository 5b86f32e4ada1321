// libFuzzer target: any bytes as the contents of every /proc and /sys file the host readers
// take apart (/proc/stat, meminfo, modules, net/dev, mounts, a process's stat line, loadavg,
// the exe link, the CD-ROM table, the power supply attributes, the locale's date and time
// formats). Each parser ignores what is not its own, so one corpus seeds them all. Checks
// what each promises of its result, and that a stat line made with the input as the
// command name reads back field for field.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/cdrom_info.h"
#include "platform/host/cpu.h"
#include "platform/host/locale_dates.h"
#include "platform/host/memory.h"
#include "platform/host/mounts.h"
#include "platform/host/netdev.h"
#include "platform/host/power.h"
#include "platform/host/processes.h"
#include "platform/host/text.h"

namespace {

using namespace tvx::host;

void require(bool ok) {
  if (!ok) std::abort();
}

size_t line_count(std::string_view text) { return split_lines(text).size(); }

void check_cpu(std::string_view text) {
  const auto cpus = parse_proc_stat(text);
  require(cpus.size() <= line_count(text));
  for (const CpuTicks& t : cpus) {
    require(t.total_ticks == t.idle_ticks + t.interrupt_ticks + t.busy_ticks);
  }
}

void check_memory(std::string_view text) {
  if (const auto bytes = parse_mem_available_bytes(text)) require(*bytes % 1024 == 0);
  require(parse_module_count(text) <= line_count(text));
}

void check_net(std::string_view text) {
  const auto interfaces = parse_net_dev(text);
  require(interfaces.size() <= line_count(text));
  for (const NetInterface& i : interfaces) {
    require(!i.name.empty() && i.name.find_first_of(":|\n") == std::string::npos);
    require(trim(i.name) == i.name);
  }
}

void check_mounts(std::string_view text) {
  const auto mounts = parse_mounts(text);
  require(mounts.size() <= line_count(text));
  for (const Mount& m : mounts) require(!m.device.empty() && !m.mount_point.empty() && !m.fs_type.empty());
  const auto all = drive_mount_points(mounts);
  const auto some = drive_mount_points(mounts, [](const std::string& path) { return path.size() % 3 != 0; });
  for (const auto* drives : {&all, &some}) {
    require(!drives->empty() && drives->size() <= 24 && drives->front() == "/");
    for (size_t i = 1; i < drives->size(); ++i) {
      const std::string& d = (*drives)[i];
      require(std::count(drives->begin(), drives->end(), d) == 1);
      require(std::any_of(mounts.begin(), mounts.end(), [&](const Mount& m) { return m.mount_point == d; }));
    }
  }
  for (size_t i = 1; i < some.size(); ++i) require(some[i].size() % 3 != 0);
}

// The input as the command name of a stat line: whatever it holds, the fields after it read
// back as written.
void check_task_stat(std::string_view text) {
  parse_task_stat(text);
  const std::string comm(text.substr(0, std::min<size_t>(text.size(), 64)));
  const std::string line = "4242 (" + comm + ") S 17 100 100 0 -1 4194560 500 0 0 0 123 45 0 0 20 0 7 0 999\n";
  const auto t = parse_task_stat(line);
  require(t.has_value());
  require(t->id == 4242 && t->parent_id == 17 && t->state == 'S' && t->user_ticks == 123 && t->system_ticks == 45 &&
          t->thread_count == 7);
}

void check_links(std::string_view text) {
  if (const auto path = parse_exe_link(text)) {
    require(!path->empty() && path->front() == '/' && text.substr(0, path->size()) == *path);
  }
  parse_loadavg_threads(text);
}

void check_cdrom(std::string_view text) {
  const auto names = parse_cdrom_drive_names(text);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    require(!n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    require(text.find(n) != std::string_view::npos);
    require(std::count(names.begin(), names.end(), n) == 1);
  }
}

// Five lines a supply (type, scope, online, capacity, status), each attribute trimmed as the
// reader trims a file's first line.
void check_power(std::string_view text) {
  const auto lines = split_lines(text);
  std::vector<PowerSupply> supplies;
  for (size_t i = 0; i + 5 <= lines.size() && supplies.size() < 16; i += 5) {
    supplies.push_back(PowerSupply{std::string(trim(lines[i])), std::string(trim(lines[i + 1])),
                                   std::string(trim(lines[i + 2])), std::string(trim(lines[i + 3])),
                                   std::string(trim(lines[i + 4]))});
  }
  const PowerStatus p = summarize_power(supplies);
  if (p.battery_percent) require(*p.battery_percent >= 0 && *p.battery_percent <= 100);
  if (!p.present) require(!p.line_online && !p.battery_percent && p.battery == BatteryState::None);
}

// The date format up to the first line feed, the time format after it.
void check_locale(std::string_view text) {
  const size_t feed = text.find('\n');
  const std::string_view date = text.substr(0, feed);
  const std::string_view time = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
  const LocaleDates d = analyse_date_formats(date, time);
  const int order = static_cast<int>(d.order);
  require(order >= 0 && order <= 2);
  for (const std::string* separator : {&d.date_separator, &d.time_separator}) {
    require(separator->size() == 1);
    const auto c = static_cast<unsigned char>((*separator)[0]);
    require(c < 0x80 && std::isprint(c) && !std::isalnum(c));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_cpu(text);
  check_memory(text);
  check_net(text);
  check_mounts(text);
  check_task_stat(text);
  check_links(text);
  check_cdrom(text);
  check_power(text);
  check_locale(text);
  return 0;
}
