// Power supply folders into line power and battery figures.
#include "platform/host/power.h"

#include <gtest/gtest.h>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

TEST(SummarizePower, Table) {
  struct Case {
    const char* what;
    std::vector<PowerSupply> supplies;
    bool present;
    std::optional<bool> line;
    std::optional<int> percent;
    BatteryState battery;
  };
  // The fields run type, scope, online, capacity, status, matching the files written in the folder
  // test below. An empty string stands for a file that is missing or empty.
  const PowerSupply ac_on{"Mains", "", "1", "", ""};
  const PowerSupply ac_off{"Mains", "", "0", "", ""};
  // line_online is true when any line supply reads "1", even a USB one. With no line supply, a
  // Full battery gives true and an Unknown battery gives no answer. Two capacities of 80 and 41
  // average to 60, with the fraction dropped. A battery with scope Device is ignored entirely. An
  // empty capacity is skipped and 120 comes out as 100.
  const Case cases[] = {
      {"nothing at all", {}, false, std::nullopt, std::nullopt, BatteryState::None},
      {"desktop: line power only", {ac_on}, true, true, std::nullopt, BatteryState::None},
      {"laptop on battery", {ac_off, {"Battery", "", "", "85", "Discharging"}}, true, false, 85, BatteryState::Discharging},
      {"laptop charging through USB-C only",
       {{"USB", "", "1", "", ""}, {"Battery", "", "", "40", "Charging"}}, true, true, 40, BatteryState::Charging},
      {"no line supply: the battery tells", {{"Battery", "", "", "100", "Full"}}, true, true, 100, BatteryState::Full},
      {"no line supply, battery state unknown", {{"Battery", "", "", "50", "Unknown"}}, true, std::nullopt, 50,
       BatteryState::Unknown},
      {"two batteries: the mean", {ac_on, {"Battery", "", "", "80", "Full"}, {"Battery", "", "", "41", "Charging"}},
       true, true, 60, BatteryState::Full},
      {"a mouse's battery is not the machine's", {{"Battery", "Device", "", "5", "Discharging"}}, false, std::nullopt,
       std::nullopt, BatteryState::None},
      {"capacity unreadable or beyond 100", {{"Battery", "", "", "", "Charging"}, {"Battery", "", "", "120", ""}},
       true, true, 100, BatteryState::Charging},
      {"empty capacity file", {ac_on, {"Battery", "", "", "", "Discharging"}}, true, true, std::nullopt,
       BatteryState::Discharging},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // summarize_power works on records alone, so these cases need no files on disk.
    const PowerStatus p = summarize_power(c.supplies);
    EXPECT_EQ(p.present, c.present);
    EXPECT_EQ(p.line_online, c.line);
    EXPECT_EQ(p.battery_percent, c.percent);
    EXPECT_EQ(p.battery, c.battery);
  }
}

TEST(ReadPowerStatus, ReadsSupplyFolders) {
  testing::FixtureTree tree;
  // An empty tree has no supply folders, so nothing is reported present.
  EXPECT_FALSE(read_power_status(tree.root()).present);
  tree.write("/sys/class/power_supply/AC/type", "Mains\n");
  tree.write("/sys/class/power_supply/AC/online", "0\n");
  tree.write("/sys/class/power_supply/BAT0/type", "Battery\n");
  tree.write("/sys/class/power_supply/BAT0/capacity", "73\n");
  tree.write("/sys/class/power_supply/BAT0/status", "Discharging\n");
  // This Device-scope battery reports capacity 10. It must not change the 73 percent taken from
  // BAT0.
  tree.write("/sys/class/power_supply/hidpp_battery_0/type", "Battery\n");
  tree.write("/sys/class/power_supply/hidpp_battery_0/scope", "Device\n");
  tree.write("/sys/class/power_supply/hidpp_battery_0/capacity", "10\n");
  const PowerStatus p = read_power_status(tree.root());
  EXPECT_TRUE(p.present);
  // AC reads online "0", so line power is false even though a battery is present.
  EXPECT_EQ(p.line_online, false);
  EXPECT_EQ(p.battery_percent, 73);
  EXPECT_EQ(p.battery, BatteryState::Discharging);
}

}  // namespace
}  // namespace tvx::host
