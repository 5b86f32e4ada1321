// /proc/net/dev lines: "name: rx_bytes rx_packets ... (8 receive fields) tx_bytes ...".
#include "platform/host/netdev.h"

#include "platform/host/text.h"

namespace tvx::host {

std::vector<NetInterface> parse_net_dev(std::string_view text) {
  std::vector<NetInterface> interfaces;
  for (std::string_view line : split_lines(text)) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = trim(line.substr(0, colon));
    // Old kernels wrote "eth0:123" with no blank after the colon; the split copes.
    const auto fields = split_fields(line.substr(colon + 1));
    if (name.empty() || name.find('|') != std::string_view::npos || fields.size() < 9) continue;
    const auto rx = parse_u64(fields[0]);
    const auto tx = parse_u64(fields[8]);
    if (!rx || !tx) continue;
    interfaces.push_back(NetInterface{std::string(name), *rx, *tx});
  }
  return interfaces;
}

std::vector<NetInterface> read_net_interfaces(const HostRoot& root) {
  const auto text = read_file(root, "/proc/net/dev");
  return text ? parse_net_dev(*text) : std::vector<NetInterface>{};
}

}  // namespace tvx::host
