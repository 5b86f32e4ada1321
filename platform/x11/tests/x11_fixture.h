// An X11 desktop for tests: the display that tools/with_display.sh started (Xvfb with
// openbox), the X11 backend installed, the real clock, and the test thread as the window
// thread. Without a display every test is skipped with a loud message. Real clients
// (xdotool, xprop, xwininfo, xclip, xterm, xwd) are started and ended by process id, and
// waits poll a condition against a deadline while the message loop runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpi/surface.h"
#include "platform/win/win.h"

namespace tvx::x11::testing {

// A client program we started; ended (SIGTERM, then waited for) when the object goes.
class Child {
 public:
  Child() = default;
  // Starts argv with stdin from `input` (when given) and stdout collected.
  static Child start(const std::vector<std::string>& argv, const std::optional<std::string>& input = std::nullopt);
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  ~Child();

  pid_t pid() const { return pid_; }
  // Reads what it printed so far; true once it has ended (then exit_code() holds).
  bool poll_exit();
  void end();  // SIGTERM and wait
  const std::string& output() const { return output_; }
  int exit_code() const { return exit_code_; }

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  std::string output_;
  int exit_code_ = -1;
};

// Runs the message loop (dispatching to window procedures) until cond() holds or the
// deadline passes; returns cond()'s last value.
bool pump_until(const std::function<bool()>& cond, int timeout_ms = 5000);
// Runs a client to its end while the message loop keeps running (some clients talk to
// us); its output. Fails the test when it does not end in time.
std::string run(const std::vector<std::string>& argv, const std::optional<std::string>& input = std::nullopt,
                int timeout_ms = 10000);

// Geometry of an X window as xwininfo reports it (absolute, top-left origin).
struct XGeometry {
  int x = 0, y = 0, width = 0, height = 0, border = -1;
  bool viewable = false;
};
std::optional<XGeometry> xwininfo(unsigned long xid);
// Window ids of a root property that holds windows (_NET_CLIENT_LIST...), per xprop.
std::vector<unsigned long> root_windows(const char* property);
// One property of a window as xprop prints it ("NAME = value" -> value), empty if unset.
std::string xprop(unsigned long xid, const char* property);
// The root window as xwd dumps it.
std::optional<gpi::Surface> xwd_root();

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frame with a client of class TestClient, shown at (x, y) with size cx x cy (core
  // coordinates), and waited for until the server shows it.
  HWND show_frame(const char* title, LONG x, LONG y, LONG cx, LONG cy, ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN);
  unsigned long xid(HWND top);
  SIZEL screen();
  // Starts an xterm with this title at an X geometry ("WxH+X+Y" in characters/pixels)
  // and waits until the window manager lists it; its window id.
  unsigned long start_xterm(const char* title, const char* geometry, Child& child);

  HAB hab_ = 0;
  HMQ hmq_ = 0;
};

// What the test client windows saw (reset by SetUp).
struct Seen {
  ULONG msg;
  ULONG mp1;
  ULONG mp2;
};
std::vector<Seen>& seen();
bool saw(ULONG msg);
// Registers class TestClient: paints a fixed picture, asks for a drag on button 1, records
// keys and WM_CLOSE (which ends the loop, as in the programs).
void register_test_client();

}  // namespace tvx::x11::testing
