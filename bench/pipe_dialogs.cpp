// Opening the Pipe Monitor's settings notebooks on the in-memory desktop: the time from the
// command ("Propertie~s" 307, "Set~up cell" 394) to the notebook's first complete paint,
// which is when the program has nothing left to do. A helper thread posts the command,
// watches for that moment, and closes the notebook again; the program runs its own loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "pipe/core/startup.h"
#include "pipe/dialogs/dialogs.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/base/activity.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace {

using namespace tvx::pipe;
using Clock = std::chrono::steady_clock;

// A running bar of eight cells of assorted types, with its dialogs.
class Bar {
 public:
  Bar() {
    folder_ = (std::filesystem::temp_directory_path() / "tavix-bench-XXXXXX").string();
    if (!mkdtemp(folder_.data())) return;
    const std::string path = folder_ + "/tvx_pipe.Cfg";
    if (FILE* cfg = std::fopen(path.c_str(), "w")) {
      std::fprintf(cfg,
                   "[Tavix_Piper]\ntopmost=0\n[cells]\ncount=8\ncell000=cpuload,white,CPU,CPU: ,,1,8\n"
                   "cell001=physmem,white,Memory,Mem: ,,1,8\ncell002=clock,white,Clock,,,1,8\n"
                   "cell003=calendar,white,Date,,,1,8\ncell004=uptime,white,Up,Up: ,,1,8\n"
                   "cell005=files,white,Files,,,5,392\ndata005=/nonexistent/*\n"
                   "cell006=freespace,white,Root,,,5,8\ndata006=2\ncell007=processes,white,Tasks,,,5,392\n");
      std::fclose(cfg);
    }
    install_dialogs(monitor);
    start_up(monitor, path.c_str());
    tvx::testing::settle();
  }
  ~Bar() {
    shut_down(monitor);
    std::filesystem::remove_all(folder_);
  }

  tvx::testing::VirtualDesktop desktop;
  Monitor monitor;

 private:
  std::string folder_;
};

HWND top_window(const char* title) {
  for (HWND w = WinQueryWindow(HWND_DESKTOP, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT)) {
    char text[64] = {};
    WinQueryWindowText(w, sizeof text, text);
    if (std::string(text) == title) return w;
  }
  return NULLHANDLE;
}

// True once the program's threads were idle twice in a row (one may be between waits).
bool idle() {
  for (int quiet = 0; quiet < 2; ++quiet) {
    if (!tvx::all_threads_idle()) return false;
    std::this_thread::yield();
  }
  return true;
}

// Seconds from the command to the painted notebook `title`; the notebook is closed again.
double open_once(Monitor& m, USHORT command, const char* title) {
  std::atomic<bool> done{false};
  double seconds = 0;
  std::thread helper([&] {
    const Clock::time_point start = Clock::now();
    WinPostMsg(m.client, WM_COMMAND, MPFROMSHORT(command), nullptr);
    // Windows are asked for their titles only while the program is idle: the question runs
    // their window procedure on this thread.
    HWND dlg = NULLHANDLE;
    do {
      while (!idle()) std::this_thread::yield();
    } while (!(dlg = top_window(title)));
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    WinPostMsg(dlg, WM_CLOSE, nullptr, nullptr);
    do {
      while (!idle()) std::this_thread::yield();
    } while (top_window(title));
    done = true;
    WinPostMsg(m.client, WM_NULL, nullptr, nullptr);
  });
  QMSG msg;
  while (!done.load() && WinGetMsg(m.hab, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(m.hab, &msg);
  helper.join();
  return seconds;
}

void BM_OpenPropertiesNotebook(benchmark::State& state) {
  Bar bar;
  for (auto _ : state) state.SetIterationTime(open_once(bar.monitor, IDM_PROPERTIES, "Tavix Pipe Monitor - Properties"));
}
BENCHMARK(BM_OpenPropertiesNotebook)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenCellSetupNotebook(benchmark::State& state) {
  Bar bar;
  for (auto _ : state) {
    bar.monitor.bar.target = 5;  // the cell the menu was opened on
    state.SetIterationTime(open_once(bar.monitor, IDM_SETUPCELL, "Cell Setup"));
  }
}
BENCHMARK(BM_OpenCellSetupNotebook)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
