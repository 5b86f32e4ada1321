// /proc/net/dev interface counters.
#include "platform/host/netdev.h"

#include <gtest/gtest.h>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

// These are the two heading lines that begin /proc/net/dev. The parser must skip them, as the
// "headings only" case shows.
constexpr const char* kHeading =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";

TEST(ParseNetDev, Table) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<NetInterface> expected;
  };
  // Receive bytes are the first number after the colon and transmit bytes the ninth; for lo that
  // gives 3267 and 3268. The colon may touch the first number, as in "eth0:123". 4294967297 is
  // 2^32 + 1, which shows 64-bit counters. A line with only seven numbers has no transmit bytes
  // and is dropped, as is a line with an empty name.
  const Case cases[] = {
      {"empty file", "", {}},
      {"headings only", kHeading, {}},
      {"two interfaces in file order",
       std::string(kHeading) + "    lo:    3267      29    0    0    0     0          0         0     3268      29    0    0    0     0       0          0\n"
                               "  eth0: 65041645    1887    0    0    0     0          0         0    79244     989    0    0    0     0       0          0\n",
       {{"lo", 3267, 3268}, {"eth0", 65041645, 79244}}},
      {"old kernel: no blank after the colon", "eth0:123 1 0 0 0 0 0 0 456 2 0 0 0 0 0 0\n", {{"eth0", 123, 456}}},
      {"counters beyond 32 bits", "wlan0: 5000000000 1 0 0 0 0 0 0 4294967297 1 0 0 0 0 0 0\n",
       {{"wlan0", 5000000000ull, 4294967297ull}}},
      {"last line cut before the transmit bytes", "lo: 1 1 0 0 0 0 0 0 2 1 0 0 0 0 0 0\neth0: 5 1 0 0 0 0 0", {{"lo", 1, 2}}},
      {"no name", ": 1 1 0 0 0 0 0 0 2 1 0 0 0 0 0 0\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = parse_net_dev(c.text);
    // The sizes are asserted first, so the loop below never indexes past either vector.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.expected[i].name);
      EXPECT_EQ(got[i].rx_bytes, c.expected[i].rx_bytes);
      EXPECT_EQ(got[i].tx_bytes, c.expected[i].tx_bytes);
    }
  }
}

TEST(ReadNetInterfaces, ReadsTheTree) {
  testing::FixtureTree tree;
  // A tree without /proc/net/dev gives an empty list rather than an error.
  EXPECT_TRUE(read_net_interfaces(tree.root()).empty());
  tree.write("/proc/net/dev", std::string(kHeading) + "lo: 1 1 0 0 0 0 0 0 2 1 0 0 0 0 0 0\n");
  ASSERT_EQ(read_net_interfaces(tree.root()).size(), 1u);
}

}  // namespace
}  // namespace tvx::host
