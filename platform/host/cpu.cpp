// /proc/stat per-processor lines into total, idle, interrupt and busy ticks.
#include "platform/host/cpu.h"

#include "platform/host/text.h"

namespace tvx::host {
namespace {

bool is_processor_label(std::string_view label) {
  if (label.size() <= 3 || label.substr(0, 3) != "cpu") return false;
  return parse_u64(label.substr(3)).has_value();
}

}  // namespace

std::vector<CpuTicks> parse_proc_stat(std::string_view text) {
  // Field order: user nice system idle iowait irq softirq steal guest guest_nice. Guest
  // time is already inside user and nice, so it is not added again.
  enum { kUser, kNice, kSystem, kIdle, kIowait, kIrq, kSoftirq, kSteal, kCounted };
  std::vector<CpuTicks> cpus;
  for (std::string_view line : split_lines(text)) {
    if (line.substr(0, 3) != "cpu") continue;  // the long interrupt lines are not split
    const auto fields = split_fields(line);
    if (fields.size() < 1 + 4 || !is_processor_label(fields[0])) continue;
    uint64_t v[kCounted] = {};
    bool ok = true;
    for (size_t i = 0; i < kCounted && i + 1 < fields.size(); ++i) {
      const auto n = parse_u64(fields[i + 1]);
      if (!n) ok = false;
      else v[i] = *n;
    }
    if (!ok) continue;
    CpuTicks t;
    t.idle_ticks = v[kIdle] + v[kIowait];
    t.interrupt_ticks = v[kIrq] + v[kSoftirq];
    t.busy_ticks = v[kUser] + v[kNice] + v[kSystem] + v[kSteal];
    t.total_ticks = t.idle_ticks + t.interrupt_ticks + t.busy_ticks;
    cpus.push_back(t);
  }
  return cpus;
}

std::vector<CpuTicks> read_cpu_ticks(const HostRoot& root) {
  const auto text = read_file(root, "/proc/stat");
  return text ? parse_proc_stat(*text) : std::vector<CpuTicks>{};
}

}  // namespace tvx::host
