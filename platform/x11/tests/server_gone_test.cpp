// A server that goes away under a running program: the program's task-list windows are
// closed the normal way (so settings are saved) and its loop ends; nothing hangs or
// crashes, and every later call is a harmless no-op.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/gpi/surface.h"

#include "platform/win/backend.h"
#include "platform/x11/tests/x11_fixture.h"
#include "platform/x11/x11.h"

namespace tvx::x11::testing {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A display number nobody uses, for a server of our own.
std::string free_display() {
  for (int n = 160; n < 200; ++n) {
    if (!exists("/tmp/.X11-unix/X" + std::to_string(n)) && !exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      return ":" + std::to_string(n);
    }
  }
  return std::string();
}

TEST(ServerGone, ClosesTheTaskListWindowsThenEndsTheLoop) {
  if (system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "!!! Xvfb is not installed: test SKIPPED";
  const std::string name = free_display();
  ASSERT_FALSE(name.empty());
  Child server = Child::start({"Xvfb", name, "-screen", "0", "640x480x24", "-nolisten", "tcp"});
  std::unique_ptr<win::Backend> backend;
  std::string why;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!backend && std::chrono::steady_clock::now() < limit && !server.poll_exit()) {
    if (exists("/tmp/.X11-unix/X" + name.substr(1))) backend = make_backend(name.c_str(), &why);
    if (!backend) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the server is starting
  }
  ASSERT_TRUE(backend) << why;
  win::install_backend(std::move(backend));
  seen().clear();
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  register_test_client();

  // A task-list frame (whose client saves on WM_CLOSE) and a pop-up that is not closed.
  ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN;
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Tavix Doomed", 0, 0, 1, &client);
  WinSetWindowPos(frame, HWND_TOP, 10, 10, 100, 30, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  flags = FCF_NOBYTEALIGN;
  const HWND popup = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Tavix Popup", 0, 0, 2, &client);
  WinSetWindowPos(popup, HWND_TOP, 200, 10, 50, 20, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  ASSERT_TRUE(pump_until([] { return saw(WM_PAINT); }));

  server.end();
  EXPECT_TRUE(pump_until([] { return saw(WM_QUIT); }, 10000));
  ASSERT_TRUE(saw(WM_CLOSE));
  size_t close_at = 0, quit_at = 0, closes = 0;
  for (size_t i = 0; i < seen().size(); ++i) {
    if (seen()[i].msg == WM_CLOSE) close_at = i, ++closes;
    if (seen()[i].msg == WM_QUIT && !quit_at) quit_at = i;
  }
  EXPECT_LT(close_at, quit_at);
  EXPECT_EQ(closes, 1u);  // the frame's client only: the pop-up is not in the task list

  // Everything after is quiet and harmless.
  WinSetWindowPos(frame, HWND_TOP, 20, 20, 120, 40, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
  WinInvalidateRect(frame, nullptr, TRUE);
  POINTL p;
  EXPECT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &p));
  EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), 1u);  // ours, from the core
  EXPECT_EQ(WinQueryWindow(frame, QW_PREV), NULLHANDLE);
  gpi::Surface picture;
  EXPECT_FALSE(win::backend().screenshot(picture));
  EXPECT_TRUE(win::backend().wait_fds().empty());
  EXPECT_TRUE(pump_until([] { return true; }));
  WinDestroyWindow(popup);
  WinDestroyMsgQueue(hmq);
  win::install_backend(nullptr);  // the dead connection is let go of without a word to it
}

}  // namespace
}  // namespace tvx::x11::testing
