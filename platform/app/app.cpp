// Common options, display choice, --exit-after and --snapshot for every program.
#include "platform/app/app.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>

#include "platform/app/atomic_file.h"
#include "platform/backend_choice.h"
#include "platform/dos/pipes.h"
#include "platform/gpi/surface.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace tvx::app {
namespace {

constexpr ULONG kExitTimer = 0x7F01;
HWND exit_frame = NULLHANDLE;

// The settings file as the program derives it (the last three characters of its path
// replaced by "Cfg").
std::string settings_path(const char* name) {
  std::string path = program_path(name);
  return path.substr(0, path.size() - 3) + "Cfg";
}

void usage(const ProgramInfo& info, FILE* out) {
  std::fprintf(out,
               "Usage: %s [options]%s%s\n"
               "%s.\n\n"
               "Options:\n"
               "  --help               show this help and end\n"
               "  --version            show the version and end\n"
               "  --headless           keep the windows in memory even when there is an X display\n"
               "%s%s%s%s"
               "  --snapshot FILE      write a PNG picture of the screen when the program ends\n"
               "  --exit-after SECONDS close the program (saving its settings) after this time\n"
               "  --                   what follows is no option (a file whose name begins with \"-\")\n\n"
               "Files:\n"
               "  %s\n"
               "      the settings%s; its folder is made when missing\n",
               info.name, *info.arguments ? " " : "", info.arguments, info.title,
               info.offers_print ? "  --print              " : "", info.offers_print ? info.print_help : "",
               info.offers_print ? "\n" : "",
               info.offers_i3bar ? "  --i3bar              be a status line of i3bar or swaybar: the cells as its JSON\n"
                                   "                       protocol on standard output, its clicks from standard input\n"
                                   "                       (no display is needed)\n"
                                 : "",
               settings_path(info.name).c_str(), *info.arguments ? " (unless a file is named on the command line)" : "");
  if (info.makes_pipes) {
    std::fprintf(out, "  %s/\n      the named pipes of pipe cells (a private folder)\n", dos::pipe_folder().c_str());
  }
}

// A command-line mistake: what is wrong, then the usage.
Parsed wrong(const ProgramInfo& info, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", info.name, what.c_str());
  usage(info, stderr);
  return Parsed::ExitUsage;
}

MRESULT exit_timer_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TIMER && LONGFROMMP(mp1) == kExitTimer) {
    WinStopTimer(0, hwnd, kExitTimer);
    WinPostMsg(exit_frame, WM_CLOSE, nullptr, nullptr);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Interrupts and terminations close the program through WM_CLOSE like any other close, so
// its settings are saved; a second one ends it at once.
sigset_t closing_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// The frame that a closing signal closes; none yet while the program starts.
std::atomic<HWND> watched_frame{NULLHANDLE};

void answer_signals() {
  std::thread([] {
    const sigset_t set = closing_signals();
    int signal = 0;
    if (sigwait(&set, &signal) != 0) return;
    const HWND frame = watched_frame.load();
    if (frame == NULLHANDLE || !WinPostMsg(frame, WM_CLOSE, nullptr, nullptr)) _exit(128 + signal);
    if (sigwait(&set, &signal) == 0) _exit(128 + signal);
  }).detach();
}

}  // namespace

Parsed parse_options(const ProgramInfo& info, int argc, char** argv, Options& out) {
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (options_end || a[0] != '-') {
      out.arguments.push_back(a);
      continue;
    }
    const bool has_value = i + 1 < argc;
    if (!std::strcmp(a, "--")) {
      options_end = true;
    } else if (!std::strcmp(a, "--help")) {
      usage(info, stdout);
      return Parsed::ExitOk;
    } else if (!std::strcmp(a, "--version")) {
      std::printf("%s (%s) 0.1.0\n", info.name, info.title);
      return Parsed::ExitOk;
    } else if (!std::strcmp(a, "--headless")) {
      out.headless = true;
    } else if (!std::strcmp(a, "--print") && info.offers_print) {
      out.print = true;
    } else if (!std::strcmp(a, "--i3bar") && info.offers_i3bar) {
      out.i3bar = true;
      out.headless = true;
    } else if (!std::strcmp(a, "--snapshot")) {
      if (!has_value || !*argv[i + 1]) return wrong(info, "--snapshot needs a file name");
      out.snapshot = argv[++i];
    } else if (!std::strcmp(a, "--exit-after")) {
      char* end = nullptr;
      if (has_value) out.exit_after = std::strtod(argv[++i], &end);
      if (!has_value || !end || end == argv[i] || *end || !(out.exit_after >= 0) || out.exit_after > 1e9) {
        return wrong(info, "--exit-after needs a number of seconds");
      }
    } else {
      return wrong(info, std::string("unknown option ") + a);
    }
  }
  const size_t most = *info.arguments ? 1 : 0;
  if (out.arguments.size() > most) return wrong(info, "unexpected argument " + out.arguments[most]);
  return Parsed::Run;
}

void raise_descriptor_limit() {
  rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

void start_display(const Options& options) {
  raise_descriptor_limit();
  reserve_descriptors_for_saving();
  // Blocked here, before any thread starts, so that every thread inherits the mask and only
  // the signal thread receives them.
  const sigset_t set = closing_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // A reader that went away (--print | head) or a peer that hung up is a failed write, not
  // the end of the program.
  signal(SIGPIPE, SIG_IGN);
  answer_signals();
  choose_display(options.headless ? Display::Headless : Display::Automatic);
  // Connected now, before any other thread runs: a display that cannot be reached ends the
  // program here.
  win::backend();
}

void watch_main_frame(HWND frame, const Options& options) {
  if (!frame) return;
  watched_frame.store(frame);
  if (options.exit_after < 0) return;
  exit_frame = frame;
  WinRegisterClass(0, "TavixExitTimer", exit_timer_proc, 0, 0);
  HWND timer = WinCreateWindow(HWND_OBJECT, "TavixExitTimer", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  WinStartTimer(0, timer, kExitTimer, static_cast<ULONG>(options.exit_after * 1000.0));
}

void finish(const Options& options) {
  if (options.snapshot.empty()) return;
  gpi::Surface screen;
  if (!win::backend().screenshot(screen) || !gpi::write_png(screen, options.snapshot.c_str())) {
    std::fprintf(stderr, "could not write the snapshot %s\n", options.snapshot.c_str());
  }
}

std::string program_path(const char* name) { return config_folder() + "/" + name + ".exe"; }

int take_standard_stream(int fd) {
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (own < 0) return -1;
  const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (null >= 0) {
    dup2(null, fd);
    close(null);
  }
  return own;
}

}  // namespace tvx::app
