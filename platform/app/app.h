// What every program of the suite does around its own start-up: the common command-line
// options, the choice of display, closing after a while (--exit-after) and a picture of
// the screen at the end (--snapshot), and where its configuration file lives.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace tvx::app {

struct Options {
  bool headless = false;    // --headless
  bool print = false;       // --print (programs that offer it)
  std::string snapshot;     // --snapshot FILE
  double exit_after = -1;   // --exit-after SECONDS; below 0: never
  std::vector<std::string> arguments;  // everything that is not an option, in order
};

struct ProgramInfo {
  const char* name;         // "tvx_pipe"
  const char* title;        // "Tavix Pipe Monitor"
  const char* arguments;    // "[configuration file]" or ""
  bool offers_print;
};

enum class Parsed { Run, ExitOk, ExitUsage };
// Parses argv; --help and --version print and give ExitOk, a bad option prints the usage to
// standard error and gives ExitUsage.
Parsed parse_options(const ProgramInfo& info, int argc, char** argv, Options& out);

// Chooses the display (headless when asked or when there is no X display). Call it before
// any thread starts.
void start_display(const Options& options);
// Once the main frame exists: closes it through WM_CLOSE (which saves) on Ctrl+C, SIGTERM
// or SIGHUP, and after options.exit_after seconds when that was asked for.
void watch_main_frame(HWND frame, const Options& options);
// After the message loop: writes the snapshot when one was asked for.
void finish(const Options& options);

// The path that stands for the program's own executable: <config folder>/<name>.exe, where
// the config folder is $XDG_CONFIG_HOME/tavix or ~/.config/tavix. Deriving the
// configuration file from it (last three characters -> "Cfg") gives <name>.Cfg there.
std::string program_path(const char* name);

}  // namespace tvx::app
