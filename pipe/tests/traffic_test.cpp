// Traffic cells over fixture /proc/net/dev files, pass after pass on a manual clock.
#include "pipe/sources/traffic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pipe/tests/source_support.h"

namespace tvx::pipe::test {
namespace {

class TrafficTest : public SourceTest {
 protected:
  TrafficTest() {
    bind_entry_points(bindings_);
    worker_.bindings = &bindings_;
  }
  ~TrafficTest() override { free_entry_points(bindings_); }

  // /proc/net/dev listing these interfaces with their received and sent bytes.
  void net_dev(const std::vector<std::tuple<std::string, uint64_t, uint64_t>>& interfaces) {
    std::string text =
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
        "carrier compressed\n";
    for (const auto& [name, in, out] : interfaces) {
      text += name + ": " + std::to_string(in) + " 1 0 0 0 0 0 0 " + std::to_string(out) + " 1 0 0 0 0 0 0\n";
    }
    write("/proc/net/dev", text);
  }
  // The next update pass, seconds after the previous one.
  void next_pass(uint64_t seconds) {
    clock_->advance_ms(seconds * 1000);
    worker_.new_pass();
  }

  tvx::dos::testing::ScopedManualClock clock_;
  Bindings bindings_;
};

constexpr ULONG kCurrent = CELL_OPTION1, kAverage = CELL_OPTION2, kPeak = CELL_OPTION3, kTotal = CELL_OPTION4;

TEST_F(TrafficTest, AFirstRefreshStartsTheMeasurementThenRatesFollow) {
  const size_t in = add(TYPE_TRAFIN, kCurrent | kPeak, "eth0");
  net_dev({{"lo", 5, 5}, {"eth0", 1000, 0}});
  EXPECT_EQ(text(in), "");  // the empty text for one refresh
  next_pass(2);
  net_dev({{"lo", 5, 5}, {"eth0", 1200, 0}});
  EXPECT_EQ(text(in), "100b/100b");  // 200 bytes in 2 seconds, and the peak
  next_pass(2);
  net_dev({{"lo", 5, 5}, {"eth0", 1300, 0}});
  EXPECT_EQ(text(in), "50b/100b");
  table_[in].flags = CELL_ENABLED | kCurrent | kAverage | kPeak | kTotal;
  table_.publish();
  next_pass(1);
  net_dev({{"lo", 5, 5}, {"eth0", 1340, 0}});
  EXPECT_EQ(text(in), "40b/68b/100b/1340b");  // average: 340 bytes in 5 seconds
}

TEST_F(TrafficTest, OnePassReadsTheStatisticsOnceForAllItsCells) {
  const size_t in = add(TYPE_TRAFIN, kCurrent, "eth0");
  const size_t out = add(TYPE_TRAFOUT, kCurrent, "eth0");
  net_dev({{"eth0", 1000, 500}});
  text(in);
  text(out);
  next_pass(2);
  net_dev({{"eth0", 1200, 900}});
  EXPECT_EQ(text(in), "100b");
  net_dev({{"eth0", 999999, 999999}});  // too late for this pass
  EXPECT_EQ(text(out), "200b");
  next_pass(1);
  EXPECT_EQ(text(out), "976Kb");  // 999099 bytes in a second
}

TEST_F(TrafficTest, AnInterfaceThatVanishesAndComesBackKeepsItsMeasurement) {
  const size_t in = add(TYPE_TRAFIN, kCurrent | kAverage | kPeak, "wlan0");
  net_dev({{"wlan0", 0, 0}});
  text(in);
  next_pass(1);
  net_dev({{"wlan0", 400, 0}});
  EXPECT_EQ(text(in), "400b/400b/400b");
  next_pass(1);
  net_dev({{"eth0", 1, 1}});
  EXPECT_EQ(text(in), "");
  next_pass(2);
  net_dev({{"eth0", 1, 1}, {"wlan0", 1000, 0}});
  EXPECT_EQ(text(in), "200b/250b/400b");  // 600 bytes in 3 s; 1000 since the start 4 s ago
  // Another interface in the set-up dialog starts afresh: the peak goes back to 0.
  std::strcpy(table_[in].data, "eth0");
  table_.publish();
  EXPECT_EQ(text(in), "");
  next_pass(1);
  net_dev({{"eth0", 11, 1}, {"wlan0", 1000, 0}});
  EXPECT_EQ(text(in), "10b/10b/10b");
}

TEST_F(TrafficTest, TotalsPast4GiBAndRatesAcrossTheLow32BitsWrapping) {
  const size_t in = add(TYPE_TRAFIN, kCurrent | kTotal, "eth0");
  net_dev({{"eth0", 4294967000ull, 0}});
  text(in);
  next_pass(2);
  net_dev({{"eth0", 4294967496ull, 0}});  // the low 32 bits went round
  EXPECT_EQ(text(in), "248b/4096Mb");
  next_pass(2);
  net_dev({{"eth0", 12884901888ull, 0}});
  EXPECT_NE(text(in).find("/12288Mb"), std::string::npos);
}

TEST_F(TrafficTest, TwoRefreshesInOneSecondShowTheLastRateAgain) {
  const size_t in = add(TYPE_TRAFIN, kCurrent | kAverage, "eth0");
  net_dev({{"eth0", 0, 0}});
  text(in);
  clock_->advance_ms(999);  // the same whole second
  worker_.new_pass();
  net_dev({{"eth0", 300, 0}});
  EXPECT_EQ(text(in), "0b/0b");
  next_pass(2);
  net_dev({{"eth0", 500, 0}});
  EXPECT_EQ(text(in), "250b/250b");  // measured from the refresh before the repeated one
  worker_.new_pass();  // another pass at the same moment
  net_dev({{"eth0", 900, 0}});
  EXPECT_EQ(text(in), "250b/450b");  // the average moves on with the counter
}

TEST_F(TrafficTest, CellsWithoutAnInterfaceOrWithoutTcpIpStayEmpty) {
  const size_t none = add(TYPE_TRAFIN, kCurrent, "");
  const size_t gone = add(TYPE_TRAFOUT, kCurrent, "ppp0");
  net_dev({{"eth0", 1, 1}});
  for (int pass = 0; pass < 2; ++pass, next_pass(1)) {
    EXPECT_EQ(text(none), "");
    EXPECT_EQ(text(gone), "");
  }
  const size_t in = add(TYPE_TRAFIN, kCurrent, "eth0");
  worker_.bindings = nullptr;
  text(in);
  next_pass(1);
  EXPECT_EQ(text(in), "");
}

TEST_F(TrafficTest, TheSetUpDialogListsTheInterfacesInOrder) {
  net_dev({{"lo", 1, 1}, {"eth0", 1, 1}, {"wlp2s0", 1, 1}});
  EXPECT_EQ(list_interfaces(bindings_), (std::vector<std::string>{"lo", "eth0", "wlp2s0"}));
  Bindings none;
  EXPECT_TRUE(list_interfaces(none).empty());
}

}  // namespace
}  // namespace tvx::pipe::test
