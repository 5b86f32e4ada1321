// Outside edits reach the program's window thread as a reload, and while a modal dialog of
// the program is open the reload waits for the dialog to close and then comes at once.
#include "kit/settings_reload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "library/tests/temp_files.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace tvx::kit {
namespace {

// Dispatches the window thread's messages until reloads reach wanted (the watch works in
// real time), then a little longer to see that no other comes.
bool reloads_reach(const int& reloads, int wanted) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (reloads < wanted && std::chrono::steady_clock::now() < end) {
    tvx::testing::settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 20; ++i) {
    tvx::testing::settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return reloads == wanted;
}

TEST(SettingsReload, ReloadsOnTheWindowThreadAndWaitsForModalDialogs) {
  tvx::testing::VirtualDesktop desktop;
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  tvx::testing::TempFiles folder;
  const std::string path = folder.write("program.Cfg", "[P]\nx=1\n");
  int reloads = 0;
  const std::thread::id window_thread = std::this_thread::get_id();
  bool on_window_thread = true;
  {
    SettingsReload reload(path, [&] {
      ++reloads;
      on_window_thread = on_window_thread && std::this_thread::get_id() == window_thread;
    });
    std::ofstream(path) << "[P]\nx=2\n";
    EXPECT_TRUE(reloads_reach(reloads, 1));

    {
      const ModalScope dialog;
      std::ofstream(path) << "[P]\nx=3\n";
      EXPECT_TRUE(reloads_reach(reloads, 1)) << "reloaded under an open dialog";
    }
    EXPECT_EQ(reloads, 2) << "not reloaded as the dialog closed";
    EXPECT_TRUE(reloads_reach(reloads, 2));
  }
  std::ofstream(path) << "[P]\nx=4\n";  // nobody watches any more
  EXPECT_TRUE(reloads_reach(reloads, 2));
  EXPECT_TRUE(on_window_thread);
  WinDestroyMsgQueue(hmq);
}

}  // namespace
}  // namespace tvx::kit
