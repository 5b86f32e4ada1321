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
  bool i3bar = false;       // --i3bar (programs that offer it); implies headless
  std::string snapshot;     // --snapshot FILE
  double exit_after = -1;   // --exit-after SECONDS; below 0: never
  std::vector<std::string> arguments;  // everything that is not an option, in order
};

struct ProgramInfo {
  const char* name;         // "tvx_pipe"
  const char* title;        // "Tavix Pipe Monitor"
  const char* arguments;    // "[configuration file]" (one argument at most) or "" (none)
  bool offers_print;
  bool makes_pipes = false;  // --help names the folder of its named pipes
  bool offers_i3bar = false;  // the program can feed i3bar and swaybar (--i3bar)
  const char* print_help = "write the shown cell texts to standard output on every change";
};

enum class Parsed { Run, ExitOk, ExitUsage };
// Parses argv; --help and --version print and give ExitOk. An unknown option (any argument
// that starts with "-", but "--" ends the options), a missing option value or more
// arguments than the program takes prints what is wrong and the usage to standard error and
// gives ExitUsage.
Parsed parse_options(const ProgramInfo& info, int argc, char** argv, Options& out);

// Raises the soft limit of open descriptors to the hard one (a bar of many pipe cells keeps
// a descriptor per pipe). start_display() does it.
void raise_descriptor_limit();

// Chooses the display (headless when asked or when there is no X display) and from then on
// answers Ctrl+C, SIGTERM and SIGHUP: before the main frame is watched they end the program
// at once (nothing is there to save yet). Also raises the descriptor limit, keeps
// descriptors for saving, and ignores SIGPIPE. Call it before any thread starts.
void start_display(const Options& options);
// Once start-up is done: Ctrl+C, SIGTERM or SIGHUP close the frame through WM_CLOSE (which
// saves) and a second one ends the program at once; closes it after options.exit_after
// seconds when that was asked for.
void watch_main_frame(HWND frame, const Options& options);
// After the message loop: writes the snapshot when one was asked for.
void finish(const Options& options);

// Keeps a standard stream (0 or 1) for the program alone: the descriptor returned reads or
// writes what fd did and is not inherited, and fd itself becomes /dev/null, so programs the
// program starts neither take its input nor write into its output. -1 when it cannot.
int take_standard_stream(int fd);

// The path that stands for the program's own executable: <config folder>/<name>.exe, where
// the config folder is $XDG_CONFIG_HOME/tavix or ~/.config/tavix (config_folder()). Deriving the
// configuration file from it (last three characters -> "Cfg") gives <name>.Cfg there.
std::string program_path(const char* name);

}  // namespace tvx::app
