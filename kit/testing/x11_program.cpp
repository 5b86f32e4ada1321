// The program harness for the X11 tests; see x11_program.h.
#include "kit/testing/x11_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/x11/tests/raw_client.h"

// Declared here so the Program constructor can copy the inherited environment.
extern char** environ;

namespace tvx::kit::testing {
namespace {

// The text before the first '='; a string without '=' is wholly its own name.
std::string variable_name(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

// The first capture group of the pattern's first match, or 0 when nothing matches; the optional
// "-" in the patterns reaches stoi, which keeps the sign.
int geometry_field(const std::string& info, const char* pattern) {
  std::smatch m;
  return std::regex_search(info, m, std::regex(pattern)) ? std::stoi(m[1]) : 0;
}

}  // namespace

// Without DISPLAY or xdotool it returns before opening a raw client; when RawClient::open yields
// nothing, no sync is tried and null is returned.
const char* missing_display() {
  if (!std::getenv("DISPLAY") || run("command -v xdotool").empty()) {
    return "!! no X display or no xdotool: this X11 test is SKIPPED";
  }
  if (auto raw = tvx::x11::testing::RawClient::open()) {
    if (!raw->sync_with_window_manager()) return "!! the window manager does not answer: this X11 test is SKIPPED";
  }
  return nullptr;
}

std::string run(const std::string& command) {
  std::string out;
  // Standard error goes to /dev/null; if popen fails the result is empty.
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

Program::Program(const std::string& binary, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment) {
  // The additions come first, then each inherited variable whose name none of them has, so an
  // addition replaces the inherited one.
  std::vector<std::string> env_text = environment;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const std::string& mine : environment) replaced = replaced || variable_name(mine) == variable_name(*e);
    if (!replaced) env_text.push_back(*e);
  }
  std::vector<std::string> arg_text = {binary};
  arg_text.insert(arg_text.end(), arguments.begin(), arguments.end());
  // These pointers point into env_text and arg_text, which must live until posix_spawn has run;
  // both lists end in null.
  std::vector<char*> env, argv;
  for (std::string& e : env_text) env.push_back(e.data());
  for (std::string& a : arg_text) argv.push_back(a.data());
  env.push_back(nullptr);
  argv.push_back(nullptr);
  // posix_spawn does not search PATH, so binary must be a path. A failed spawn leaves pid_ at -1,
  // which ended() reports as ended.
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
}

Program::~Program() {
  if (pid_ > 0 && !ended()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool Program::ended() {
  if (pid_ <= 0 || done_) return true;
  int status = 0;
  // WNOHANG polls without blocking; once reaped, done_ keeps later calls from waiting again. A
  // killed program reads as 128 plus its signal, so SIGTERM (15) gives 143.
  done_ = waitpid(pid_, &status, WNOHANG) == pid_;
  if (done_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return done_;
}

std::string find_window(const std::string& title, double seconds) {
  std::string window;
  wait_for(
      [&] {
        window = run("xdotool search --onlyvisible --name '" + title + "'");
        return !window.empty();
      },
      seconds);
  // Only the first id line; empty when the wait ran out with no output.
  return window.substr(0, window.find('\n'));
}

Geometry geometry(const std::string& window) {
  const std::string info = run("xwininfo -id " + window);
  // A field missing from xwininfo's output reads as 0.
  return {geometry_field(info, "Absolute upper-left X: +(-?\\d+)"), geometry_field(info, "Absolute upper-left Y: +(-?\\d+)"),
          geometry_field(info, "Width: +(\\d+)"), geometry_field(info, "Height: +(\\d+)")};
}

// getdisplaygeometry prints "width height"; cut picks one, and atoi gives 0 when nothing was
// printed.
int screen_width() { return std::atoi(run("xdotool getdisplaygeometry | cut -d' ' -f1").c_str()); }
int screen_height() { return std::atoi(run("xdotool getdisplaygeometry | cut -d' ' -f2").c_str()); }

bool drag(const std::string& window, int x, int y, int dx, int dy, int expected_x) {
  run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1");
  // Each try comes from one pixel away: a move to where the pointer already is makes no
  // motion, and under load the first one may come before the program has taken the pointer.
  const std::string to_y = " " + std::to_string(y + dy);
  const bool moved = wait_for([&] {
    run("xdotool mousemove " + std::to_string(x + dx - 1) + to_y + " mousemove " + std::to_string(x + dx) + to_y);
    return geometry(window).x == expected_x;
  });
  // Released whether or not the window reached expected_x, so the button never stays down.
  run("xdotool mouseup 1");
  return moved;
}

void click(int x, int y, int button) {
  run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tvx::kit::testing
