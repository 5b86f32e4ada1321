// The program itself on the X display that tools/with_display.sh starts (Xvfb and openbox),
// worked by real clients as a user works it: it shows at its saved place and size, button
// 1 drags it, its menu's Close ends it, and closing writes its new place. Without a display
// the test is skipped, loudly.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "library/tests/temp_files.h"
#include "platform/x11/tests/raw_client.h"

extern char** environ;

namespace {

// Output of a client run to its end.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// Polls cond until it holds or the time is up (the program runs on real time).
template <class Cond>
bool wait_for(Cond cond, double seconds = 5) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return cond();
}

// tvx_clock started by us with its own configuration folder, ended by its process id if
// the test leaves it running.
class Program {
 public:
  explicit Program(const std::string& config_home) {
    std::vector<std::string> env_text = {"XDG_CONFIG_HOME=" + config_home};
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env_text.push_back(*e);
    }
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string binary = TVX_CLOCK_BINARY, option = "--exit-after", seconds = "20";  // a safety net
    char* argv[] = {binary.data(), option.data(), seconds.data(), nullptr};
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, env.data()) != 0) pid_ = -1;
  }
  ~Program() {
    if (pid_ > 0 && !ended()) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ended() {
    if (pid_ <= 0 || done_) return true;
    int status = 0;
    done_ = waitpid(pid_, &status, WNOHANG) == pid_;
    return done_;
  }

 private:
  pid_t pid_ = -1;
  bool done_ = false;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometry(const std::string& window) {
  Geometry g;
  const std::string info = run("xwininfo -id " + window);
  std::smatch m;
  if (std::regex_search(info, m, std::regex("Absolute upper-left X: +(-?\\d+)"))) g.x = std::stoi(m[1]);
  if (std::regex_search(info, m, std::regex("Absolute upper-left Y: +(-?\\d+)"))) g.y = std::stoi(m[1]);
  if (std::regex_search(info, m, std::regex("Width: +(\\d+)"))) g.width = std::stoi(m[1]);
  if (std::regex_search(info, m, std::regex("Height: +(\\d+)"))) g.height = std::stoi(m[1]);
  return g;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ClockOnX11, ShowsAtItsPlaceDragsAndSavesWhereItWasLeftWhenItsMenuClosesIt) {
  if (!std::getenv("DISPLAY") || run("command -v xdotool").empty()) {
    GTEST_SKIP() << "!! no X display or no xdotool: the X11 test of tvx_clock is SKIPPED";
  }
  // The window manager must be done with the windows of the test before, whose ids the
  // program's windows may reuse.
  if (auto raw = tvx::x11::testing::RawClient::open()) {
    ASSERT_TRUE(raw->sync_with_window_manager());
  }
  tvx::testing::TempFiles folder;
  std::filesystem::create_directories(folder.path("tavix"));
  const std::string file =
      folder.write("tavix/tvx_clock.Cfg", "[Tavix_Clock]\nx=30\ny=40\ntopmost=0\nlargesize=yes\nseconds=yes\n");
  Program program(folder.folder().string());
  std::string window;
  ASSERT_TRUE(wait_for([&] {
    window = run("xdotool search --onlyvisible --name '^Tavix Clock$'");
    return !window.empty();
  })) << "the clock never appeared";
  window = window.substr(0, window.find('\n'));
  const int screen_height = std::stoi(run("xdotool getdisplaygeometry | cut -d' ' -f2"));
  Geometry g;
  ASSERT_TRUE(wait_for([&] {
    g = geometry(window);
    return g.width == 134;
  })) << "not the large size with seconds";
  EXPECT_EQ(g.height, 33);
  EXPECT_EQ(g.x, 30);
  EXPECT_EQ(g.y + g.height, screen_height - 40);  // 40 pixels above the bottom edge

  // Drag with button 1 by (+100, 50 up).
  const int px = g.x + 20, py = g.y + 10;
  run("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) + " mousedown 1");
  // Each try comes from one pixel away: a move to where the pointer already is makes no
  // motion, and under load the first one may come before the clock has taken the pointer.
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool mousemove " + std::to_string(px + 99) + " " + std::to_string(py - 50) + " mousemove " +
            std::to_string(px + 100) + " " + std::to_string(py - 50));
        return geometry(window).x == g.x + 100;
      },
      5));
  run("xdotool mouseup 1");

  // Button 2 opens the menu; its last item is Close. The click goes where the clock is, so
  // that a failed drag cannot open the window manager's root menu over the tests after it.
  const Geometry now = geometry(window);
  run("xdotool mousemove " + std::to_string(now.x + 20) + " " + std::to_string(now.y + 10) + " click 3");
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool key Up key Return");
        return program.ended();
      },
      5))
      << "Close did not end the clock";
  EXPECT_EQ(read_file(file),
            "[Tavix_Clock]\nx=130\ny=90\ntopmost=0\nmonochrome=no\nlargesize=yes\n12hmode=no\nseconds=yes\n"
            "lockposition=no\ncornerbind=0\n");
}

}  // namespace
