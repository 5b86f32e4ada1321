// /sys/class/power_supply folders into one PowerStatus.
#include "platform/host/power.h"

#include <dirent.h>

#include <algorithm>

#include "platform/host/text.h"

namespace tvx::host {
namespace {

// Only these four exact status strings have a state of their own; any other text, an empty one
// from a missing file included, gives Unknown and never None, so the first battery always fixes
// the state.
BatteryState battery_state(const std::string& status) {
  if (status == "Charging") return BatteryState::Charging;
  if (status == "Discharging") return BatteryState::Discharging;
  if (status == "Full") return BatteryState::Full;
  if (status == "Not charging") return BatteryState::NotCharging;
  return BatteryState::Unknown;
}

// Reads at most 256 bytes and keeps only the first line, trimmed; without a newline find gives
// npos and the whole text is kept. A missing or unreadable file gives "", which no comparison in
// summarize_power matches.
std::string attribute(const HostRoot& root, const std::string& folder, const char* name) {
  const auto text = read_file(root, folder + "/" + name, 256);
  if (!text) return {};
  return std::string(trim(text->substr(0, text->find('\n'))));
}

}  // namespace

PowerStatus summarize_power(const std::vector<PowerSupply>& supplies) {
  PowerStatus p;
  bool line_seen = false;
  bool line_on = false;
  int percent_sum = 0;
  int percent_count = 0;
  for (const PowerSupply& s : supplies) {
    // A peripheral's battery counts neither as line power nor as a system battery, and does not
    // set present.
    if (s.scope == "Device") continue;
    if (s.type == "Mains" || s.type == "USB") {
      p.present = true;
      if (s.online == "1") line_on = true;
      // Only "1" or "0" counts as a reading, so a line supply with an empty online file leaves the
      // line state to the batteries.
      if (s.online == "1" || s.online == "0") line_seen = true;
    } else if (s.type == "Battery") {
      p.present = true;
      // Only the first system battery in the list sets the state, because battery_state never
      // returns None.
      if (p.battery == BatteryState::None) p.battery = battery_state(s.status);
      if (const auto c = parse_u64(s.capacity)) {
        // Capacities above 100 are clamped before averaging, and the mean truncates: "80" and
        // "150" give (80 + 100) / 2 = 90; a capacity that does not parse is left out of the mean.
        percent_sum += static_cast<int>(std::min<uint64_t>(*c, 100));
        ++percent_count;
      }
    }
  }
  if (percent_count > 0) p.battery_percent = percent_sum / percent_count;
  // A line supply's reading wins over the battery; with neither, such as a battery whose state is
  // Unknown, line_online stays nullopt.
  if (line_seen) {
    p.line_online = line_on;
  } else if (p.battery == BatteryState::Discharging) {
    p.line_online = false;
  } else if (p.battery == BatteryState::Charging || p.battery == BatteryState::Full ||
             p.battery == BatteryState::NotCharging) {
    p.line_online = true;
  }
  return p;
}

std::vector<PowerSupply> read_power_supplies(const HostRoot& root) {
  std::vector<PowerSupply> supplies;
  const std::string base = "/sys/class/power_supply";
  DIR* dir = opendir(root.path(base).c_str());
  if (!dir) return supplies;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    // Names starting with "." are skipped, which leaves out "." and "..".
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  closedir(dir);
  // Sorting fixes which battery is "first": BAT0 comes before BAT1.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string folder = base + "/" + name;
    // The aggregate fills the fields in declaration order: type, scope, online, capacity, status.
    supplies.push_back(PowerSupply{attribute(root, folder, "type"), attribute(root, folder, "scope"),
                                   attribute(root, folder, "online"), attribute(root, folder, "capacity"),
                                   attribute(root, folder, "status")});
  }
  return supplies;
}

PowerStatus read_power_status(const HostRoot& root) { return summarize_power(read_power_supplies(root)); }

}  // namespace tvx::host
