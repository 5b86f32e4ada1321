// Network interfaces and their byte counters from /proc/net/dev, in file order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/root.h"

namespace tvx::host {

struct NetInterface {
  std::string name;
  uint64_t rx_bytes = 0;
  uint64_t tx_bytes = 0;
};

// The two heading lines, and any line without a name, a ":" and at least the nine counters
// up to the transmitted bytes, are left out.
std::vector<NetInterface> parse_net_dev(std::string_view text);
std::vector<NetInterface> read_net_interfaces(const HostRoot& root);

}  // namespace tvx::host
