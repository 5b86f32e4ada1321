// Power supplies from /sys/class/power_supply: whether the machine runs on line power and
// how full its batteries are. Start at summarize_power(); read_power_status() only fetches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/root.h"

namespace tvx::host {

// The attribute files of one supply folder, trimmed; empty when the file is missing.
struct PowerSupply {
  std::string type;      // "Mains", "USB", "Battery", ...
  std::string scope;     // "Device" for a peripheral's own battery (a wireless mouse)
  std::string online;    // "1" or "0" (line supplies)
  std::string capacity;  // percent (batteries)
  std::string status;    // "Charging", "Discharging", "Full", "Not charging", "Unknown"
};

enum class BatteryState { None, Unknown, Charging, Discharging, Full, NotCharging };

struct PowerStatus {
  bool present = false;                       // some line supply or system battery seen
  std::optional<bool> line_online;            // nullopt: cannot tell
  std::optional<int> battery_percent;         // mean of the system batteries, 0..100
  BatteryState battery = BatteryState::None;  // of the first system battery
};

// Peripherals' batteries (scope "Device") are left out. Line power is on when a Mains or USB
// supply is online; without such a supply it follows the battery (charging or full: on).
PowerStatus summarize_power(const std::vector<PowerSupply>& supplies);

std::vector<PowerSupply> read_power_supplies(const HostRoot& root);
PowerStatus read_power_status(const HostRoot& root);

}  // namespace tvx::host
