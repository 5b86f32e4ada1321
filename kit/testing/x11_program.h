// A program of the suite on the X display that tools/with_display.sh starts (Xvfb and a
// window manager), worked by real clients as a person works it: started by its path, found
// by its title, measured, dragged, and ended by its process id if a test leaves it running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tvx::kit::testing {

// Why the X11 tests cannot run here (no display, no xdotool), or null when they can. Also
// waits until the window manager is done with the windows of the test before, whose ids the
// program's windows may reuse.
const char* missing_display();

// What a command printed to its standard output, once it ended (standard error dropped).
std::string run(const std::string& command);

// Polls cond until it holds or `seconds` of real time passed (the program runs on real time).
template <class Cond>
bool wait_for(Cond cond, double seconds = 5) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return cond();
}

// The program started with these arguments and environment additions ("NAME=value", which
// replace the inherited ones of that name).
class Program {
 public:
  Program(const std::string& binary, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment = {});
  ~Program();  // ends it (SIGTERM) when it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool ended();
  int exit_status() const { return status_; }  // once ended

 private:
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = -1;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;  // X coordinates: origin at the top-left corner
};

// The id of the first window whose title matches `title` (an extended regular expression),
// waiting up to `seconds` for it; empty when none came.
std::string find_window(const std::string& title, double seconds = 5);
Geometry geometry(const std::string& window);
int screen_width();
int screen_height();

// Presses button 1 at (x, y), moves the pointer by (dx, dy) until the window's left edge
// reached `expected_x`, and releases it. False when it never got there.
bool drag(const std::string& window, int x, int y, int dx, int dy, int expected_x);
// Clicks `button` at (x, y).
void click(int x, int y, int button);

std::string read_file(const std::string& path);

}  // namespace tvx::kit::testing
