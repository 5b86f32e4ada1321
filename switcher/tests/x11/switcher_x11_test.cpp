// The switcher on the X display that tools/with_display.sh starts (Xvfb and openbox) with
// real clients: xterms titled with -T (one retitling itself every 100 ms), xclock and xeyes,
// and a raw client that names no process and has no icon. A user's clicks and menus reach
// the clients through the window manager, checked with xprop. Without a display the tests
// are skipped, loudly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "kit/testing/x11_program.h"
#include "library/tests/temp_files.h"
#include "platform/x11/tests/raw_client.h"

namespace {

using namespace tvx::kit::testing;

// The windows of a root property holding a window list, in order.
std::vector<unsigned long> root_windows(const char* property) {
  const std::string text = run(std::string("xprop -root ") + property);
  std::vector<unsigned long> out;
  for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2)) {
    out.push_back(std::strtoul(text.c_str() + at, nullptr, 16));
  }
  return out;
}

unsigned long active_window() {
  const std::vector<unsigned long> w = root_windows("_NET_ACTIVE_WINDOW");
  return w.empty() ? 0 : w[0];
}

std::string prop(unsigned long window, const char* name) {
  return run("xprop -id " + std::to_string(window) + " " + name);
}

unsigned long window_titled(const std::string& title) {
  const std::string id = find_window("^" + title + "$", 10);
  return id.empty() ? 0 : std::strtoul(id.c_str(), nullptr, 10);
}

// The switcher with its own entry kept off the bar, East at (100, 100) from the bottom left.
class SwitcherOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* why = missing_display()) GTEST_SKIP() << why;
    std::filesystem::create_directories(folder_.path("tavix"));
  }

  void start(const std::string& extra_exceptions = "", int count = 1) {
    config_ = folder_.write("tavix/tvx_switcher.Cfg",
                            "[Tavix_Switcher]\nx=100\ny=100\ntopmost=0\n\n[hidefilter]\nenabled=yes\ncount=" +
                                std::to_string(count) + "\n000=Tavix Task Switcher,1\n" + extra_exceptions);
    switcher_ = std::make_unique<Program>(TVX_PROGRAM_BINARY, std::vector<std::string>{"--exit-after", "60"},
                                          std::vector<std::string>{"XDG_CONFIG_HOME=" + folder_.folder().string()});
    bar_ = find_window("^Tavix Task Switcher$");
    ASSERT_FALSE(bar_.empty()) << "the switcher never appeared";
  }
  void start_client(const std::vector<std::string>& argv) {
    clients_.push_back(std::make_unique<Program>(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end())));
  }

  // The bar's cells, counted from its width (East, 22-pixel cells).
  int cells() { return (geometry(bar_).width - 12) / 22; }
  // The screen point of cell k's middle.
  void click_cell(int k, int button) {
    const Geometry g = geometry(bar_);
    click(g.x + 10 + k * 22 + 11, g.y + 13, button);
  }
  // The clients the bar shows, cell 0 first: the window manager's list, newest first,
  // without the switcher.
  std::vector<unsigned long> expected_cells() {
    std::vector<unsigned long> list = root_windows("_NET_CLIENT_LIST");
    const unsigned long bar = std::strtoul(bar_.c_str(), nullptr, 10);
    std::erase(list, bar);
    std::reverse(list.begin(), list.end());
    return list;
  }

  tvx::testing::TempFiles folder_;
  std::string config_;
  std::unique_ptr<Program> switcher_;
  std::string bar_;
  std::vector<std::unique_ptr<Program>> clients_;
};

TEST_F(SwitcherOnX11, CellsFollowTheClientsAndClicksSwitchHideAndRestore) {
  const std::string pid = std::to_string(getpid());
  start_client({"/usr/bin/xterm", "-T", "tavix-term-" + pid, "-geometry", "40x8+300+200"});
  start_client({"/usr/bin/xterm", "-T", "tavix-ticker-" + pid, "-geometry", "40x8+400+300", "-e", "sh", "-c",
                "i=0; while :; do printf '\\033]2;tavix-ticker-" + pid + " %d\\007' $i; i=$((i+1)); sleep 0.1; done"});
  start_client({"/usr/bin/xclock", "-geometry", "100x100+600+100"});
  std::unique_ptr<tvx::x11::testing::RawClient> raw = tvx::x11::testing::RawClient::open();
  ASSERT_TRUE(raw);
  raw->window("tavix-raw-" + pid, {});  // no _NET_WM_PID, no icon: still a cell
  ASSERT_NE(window_titled("tavix-term-" + pid), 0u);
  ASSERT_NE(window_titled("tavix-raw-" + pid), 0u);
  start();
  ASSERT_TRUE(wait_for([&] { return cells() == 4; }, 10)) << "cells: " << cells();

  // Cells in the order the bar promises: clicking cell k raises the k-th newest client to
  // the top of the window manager's stacking (windows that take no focus are raised too).
  const std::vector<unsigned long> expected = expected_cells();
  ASSERT_EQ(expected.size(), 4u);
  const auto topmost_client = [&] {
    std::vector<unsigned long> stacking = root_windows("_NET_CLIENT_LIST_STACKING");
    std::erase(stacking, std::strtoul(bar_.c_str(), nullptr, 10));
    return stacking.empty() ? 0ul : stacking.back();
  };
  for (int k = 3; k >= 0; --k) {
    click_cell(k, 1);
    EXPECT_TRUE(wait_for([&] { return topmost_client() == expected[size_t(k)]; })) << "cell " << k;
    // The bar learns the active window at its next tick; a click before it would find the
    // window that was active before as the last active one.
    run("sleep 1.1");
  }
  // The oldest xterm (cell 3) made the active task; a click on it then iconifies it, the
  // next one brings it back.
  const unsigned long term = expected[3];
  click_cell(3, 1);
  ASSERT_TRUE(wait_for([&] { return active_window() == term; }));
  run("sleep 1.1");
  click_cell(3, 1);
  EXPECT_TRUE(wait_for([&] { return prop(term, "WM_STATE").find("Iconic") != std::string::npos; }));
  run("sleep 1.1");
  click_cell(3, 1);
  EXPECT_TRUE(wait_for([&] { return prop(term, "WM_STATE").find("Normal") != std::string::npos; }));
  EXPECT_TRUE(wait_for([&] { return active_window() == term; }));

  // The retitling xterm keeps its one cell; a client that ends loses its cell.
  clients_[2].reset();  // xclock
  EXPECT_TRUE(wait_for([&] { return cells() == 3; }, 10));
  EXPECT_FALSE(switcher_->ended());
}

TEST_F(SwitcherOnX11, ExceptionsHideFromTheTaskBarAndTheCellMenuClosesAndMaximises) {
  const std::string pid = std::to_string(getpid());
  const std::string hidden = "tavix-hidden-" + pid;
  start_client({"/usr/bin/xterm", "-T", hidden, "-geometry", "40x8+300+200"});
  start_client({"/usr/bin/xterm", "-T", "tavix-big-" + pid, "-geometry", "40x8+350+250"});
  start_client({"/usr/bin/xeyes", "-geometry", "100x100+600+100"});
  const unsigned long hidden_window = window_titled(hidden);
  ASSERT_NE(hidden_window, 0u);
  ASSERT_NE(window_titled("tavix-big-" + pid), 0u);
  // "Hide in tasklist", bar visibility default: off the other task bars, and off ours.
  start("001=" + hidden + ",4\n", 2);
  EXPECT_TRUE(wait_for([&] { return prop(hidden_window, "_NET_WM_STATE").find("SKIP_TASKBAR") != std::string::npos; }));
  ASSERT_TRUE(wait_for([&] { return cells() == 2; }, 10));

  // Cleared again (the exception kept without the flag): the state goes.
  switcher_.reset();
  start("001=" + hidden + ",2\n", 2);
  EXPECT_TRUE(wait_for([&] { return prop(hidden_window, "_NET_WM_STATE").find("SKIP_TASKBAR") == std::string::npos; }));
  ASSERT_TRUE(wait_for([&] { return cells() == 3; }, 10));

  // The cell menu's Close (its last item) closes xeyes; its Maximize (third from the end)
  // maximises an xterm (last: the xterm then covers the bar).
  const unsigned long big = window_titled("tavix-big-" + pid);
  const auto index_of = [&](unsigned long w) {
    const std::vector<unsigned long> cells = expected_cells();
    return int(std::find(cells.begin(), cells.end(), w) - cells.begin());
  };
  const std::vector<unsigned long> all = expected_cells();
  const unsigned long eyes =
      *std::find_if(all.begin(), all.end(), [&](unsigned long w) { return w != big && w != hidden_window; });
  click_cell(index_of(eyes), 3);
  run("sleep 0.3");
  run("xdotool key Up key Return");
  EXPECT_TRUE(wait_for([&] { return clients_[2]->ended(); }, 10)) << "Close did not end xeyes";
  ASSERT_TRUE(wait_for([&] { return cells() == 2; }, 10));

  click_cell(index_of(big), 3);
  run("sleep 0.3");
  run("xdotool key Up key Up key Up key Return");
  EXPECT_TRUE(wait_for([&] { return prop(big, "_NET_WM_STATE").find("MAXIMIZED_VERT") != std::string::npos; }));
}

TEST_F(SwitcherOnX11, TheSettingsFileComesBackByteForByteWhenTheMenuClosesIt) {
  start();
  const std::string before = read_file(config_);
  // Rewritten whole with every key: what it writes once, it writes again the same.
  const Geometry g = geometry(bar_);
  click(g.x + 5, g.y + 13, 3);  // the grip: the main menu, whose last item is Close
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool key Up key Return");
        return switcher_->ended();
      },
      10));
  const std::string first = read_file(config_);
  EXPECT_NE(first, before);
  EXPECT_NE(first.find("x=100\ny=100\n"), std::string::npos) << first;
  switcher_.reset();
  switcher_ = std::make_unique<Program>(TVX_PROGRAM_BINARY, std::vector<std::string>{"--exit-after", "60"},
                                        std::vector<std::string>{"XDG_CONFIG_HOME=" + folder_.folder().string()});
  bar_ = find_window("^Tavix Task Switcher$");
  ASSERT_FALSE(bar_.empty());
  const Geometry again = geometry(bar_);
  click(again.x + 5, again.y + 13, 3);
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool key Up key Return");
        return switcher_->ended();
      },
      10));
  EXPECT_EQ(read_file(config_), first);
}

}  // namespace
