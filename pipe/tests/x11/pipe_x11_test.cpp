// The program itself on the X display that tools/with_display.sh starts (Xvfb and openbox),
// worked by real clients as a user works it: it shows at its saved place with ticking
// cells, button 1 drags it, the menu copies a cell to the CLIPBOARD selection, and closing
// writes its new place. Without a display the test is skipped, loudly.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "pipe/tests/support.h"
#include "platform/x11/tests/raw_client.h"

extern char** environ;

namespace tvx::pipe {
namespace {

using Clock = std::chrono::steady_clock;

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

// Polls cond until it holds or seconds of real time passed (the program runs on real time).
template <class Cond>
bool wait_for(Cond cond, double seconds = 5) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return cond();
}

// tvx_pipe started by us, ended by its process id if the test leaves it running.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> all = {TVX_PIPE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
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

TEST(PipeOnX11, ShowsAtItsPlaceTicksDragsCopiesAndSavesWhereItWasLeft) {
  if (!std::getenv("DISPLAY") || run("command -v xdotool").empty()) {
    GTEST_SKIP() << "!! no X display or no xdotool: the X11 test of tvx_pipe is SKIPPED";
  }
  // The window manager must be done with the windows of the test before, whose ids the
  // program's windows may reuse.
  if (auto raw = tvx::x11::testing::RawClient::open()) {
    ASSERT_TRUE(raw->sync_with_window_manager());
  }
  test::TempFolder folder;
  const std::string file = folder.write(
      "x11.Cfg",
      "[Tavix_Piper]\nx=24\ny=24\norientation=1\ntopmost=0\n[cells]\ncount=2\n"
      "cell000=clock,yellow,Clock,,,1,2184\ncolors000=darkblue\ncell001=uptime,white,Uptime,Up: ,,1,392\n");
  Program program({"--exit-after", "6", file});
  std::string window;
  ASSERT_TRUE(wait_for([&] {
    window = run("xdotool search --name '^Tavix Pipe Monitor$'");
    return !window.empty();
  })) << "the bar never appeared";
  window = window.substr(0, window.find('\n'));
  const int screen_height = std::stoi(run("xdotool getdisplaygeometry | cut -d' ' -f2"));
  Geometry g;
  ASSERT_TRUE(wait_for([&] {
    g = geometry(window);
    return g.width > 100;  // the first tick has given the cells their texts
  })) << "no cell texts after the first tick";
  EXPECT_EQ(g.x, 24);
  EXPECT_EQ(g.y + g.height, screen_height - 24);  // 24 pixels above the bottom edge

  // Drag with button 1 by (+200, -300).
  const int px = g.x + 10, py = g.y + g.height / 2;
  run("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) + " mousedown 1");
  // Each try comes from one pixel away: a move to where the pointer already is makes no
  // motion, and under load the first one may come before the bar has taken the pointer.
  const std::string to = std::to_string(px + 200) + " " + std::to_string(py - 300);
  EXPECT_TRUE(wait_for(
      [&] {
        return !run("xdotool mousemove " + std::to_string(px + 199) + " " + std::to_string(py - 300) +
                    " mousemove " + to + " getmouselocation")
                    .empty() &&
               geometry(window).x == g.x + 200;
      },
      5));
  run("xdotool mouseup 1");

  // The menu's "C~opy cell" on the clock cell puts its time on the clipboard. The click goes
  // where the bar is, so that a failed drag cannot open the window manager's root menu,
  // which would stay open over the tests that follow.
  const Geometry now = geometry(window);
  run("xdotool mousemove " + std::to_string(now.x + 10) + " " + std::to_string(now.y + now.height / 2) + " click 3");
  EXPECT_TRUE(wait_for(
      [&] {
        run("xdotool type o");
        return std::regex_match(run("xclip -o -selection clipboard"), std::regex("\\d\\d?:\\d\\d:\\d\\d\\n?"));
      },
      3));

  ASSERT_TRUE(wait_for([&] { return program.ended(); }, 10)) << "--exit-after did not close it";
  const std::string saved = test::read_file(file);
  EXPECT_NE(saved.find("x=224\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("y=324\n"), std::string::npos) << saved;
  EXPECT_EQ(test::file_mode(file), 0600u);
}

}  // namespace
}  // namespace tvx::pipe
