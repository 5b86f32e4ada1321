// Common options, display choice, --exit-after and --snapshot for every program.
#include "platform/app/app.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/backend_choice.h"
#include "platform/gpi/surface.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace tvx::app {
namespace {

constexpr ULONG kExitTimer = 0x7F01;
HWND exit_frame = NULLHANDLE;

void usage(const ProgramInfo& info, FILE* out) {
  std::fprintf(out,
               "Usage: %s [options] %s\n"
               "%s.\n\n"
               "Options:\n"
               "  --help               show this help and end\n"
               "  --version            show the version and end\n"
               "  --headless           keep the windows in memory even when there is an X display\n"
               "%s"
               "  --snapshot FILE      write a PNG picture of the screen when the program ends\n"
               "  --exit-after SECONDS close the program (saving its settings) after this time\n",
               info.name, info.arguments, info.title,
               info.offers_print ? "  --print              write the shown cell texts to standard output on every change\n" : "");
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

void close_on_signals(HWND frame) {
  std::thread([frame] {
    const sigset_t set = closing_signals();
    int signal = 0;
    if (sigwait(&set, &signal) != 0) return;
    WinPostMsg(frame, WM_CLOSE, nullptr, nullptr);
    if (sigwait(&set, &signal) == 0) _exit(128 + signal);
  }).detach();
}

}  // namespace

Parsed parse_options(const ProgramInfo& info, int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--", 2) != 0) {
      out.arguments.push_back(a);
      continue;
    }
    if (!std::strcmp(a, "--help")) {
      usage(info, stdout);
      return Parsed::ExitOk;
    }
    if (!std::strcmp(a, "--version")) {
      std::printf("%s (%s) 0.1.0\n", info.name, info.title);
      return Parsed::ExitOk;
    }
    if (!std::strcmp(a, "--headless")) {
      out.headless = true;
    } else if (!std::strcmp(a, "--print") && info.offers_print) {
      out.print = true;
    } else if (!std::strcmp(a, "--snapshot") && i + 1 < argc) {
      out.snapshot = argv[++i];
    } else if (!std::strcmp(a, "--exit-after") && i + 1 < argc) {
      char* end = nullptr;
      out.exit_after = std::strtod(argv[++i], &end);
      if (!end || *end || out.exit_after < 0 || out.exit_after > 1e9) {
        std::fprintf(stderr, "%s: --exit-after needs a number of seconds\n", info.name);
        return Parsed::ExitUsage;
      }
    } else {
      std::fprintf(stderr, "%s: unknown option %s\n", info.name, a);
      usage(info, stderr);
      return Parsed::ExitUsage;
    }
  }
  return Parsed::Run;
}

void start_display(const Options& options) {
  // Blocked here, before any thread starts, so that every thread inherits the mask and only
  // the waiting thread of watch_main_frame() receives them.
  const sigset_t set = closing_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  choose_display(options.headless ? Display::Headless : Display::Automatic);
}

void watch_main_frame(HWND frame, const Options& options) {
  if (!frame) return;
  close_on_signals(frame);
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

std::string program_path(const char* name) {
  std::string folder;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') {
    folder = xdg;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && *home ? home : ".") + "/.config";
  }
  return folder + "/tavix/" + name + ".exe";
}

}  // namespace tvx::app
