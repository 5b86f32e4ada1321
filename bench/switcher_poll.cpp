// One poll of the switch list as the task switcher makes it every second, on a real X server
// (Xvfb with a window manager) holding 200 client windows: with nothing changed (the goal:
// well under 50 us, no window's properties read), and with the cells rebuilt (a filter
// changed: every entry filtered, icons asked for, the cell list made anew).
// Run under tools/with_display.sh (or any DISPLAY with a window manager).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/win/backend.h"
#include "platform/win/win.h"
#include "platform/x11/x11.h"
#include "switcher/model/switch_model.h"

namespace {

constexpr int kClients = 200;

// The number of windows the window manager lists.
size_t listed(Display* d) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
  if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 1 << 16, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) != Success) {
    return 0;
  }
  if (data) XFree(data);
  return count;
}

// kClients mapped, titled windows of another client, kept for the life of the process.
bool make_clients() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const Atom net_name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom net_pid = XInternAtom(d, "_NET_WM_PID", False);
  const unsigned long pid = static_cast<unsigned long>(getpid());
  for (int i = 0; i < kClients; ++i) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10 + i, 10 + i, 120, 60, 0, 0, 0);
    const std::string title = "bench client " + std::to_string(i);
    XStoreName(d, w, title.c_str());
    XChangeProperty(d, w, net_name, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XChangeProperty(d, w, net_pid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(d, w);
  }
  XFlush(d);
  for (int tries = 0; tries < 300 && listed(d) < kClients; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return listed(d) >= kClients;
}

tvx::sw::SwitchModel* model() {
  static tvx::sw::SwitchModel* made = []() -> tvx::sw::SwitchModel* {
    if (!make_clients()) {
      std::fprintf(stderr, "switcher_poll: no X display with a window manager\n");
      return nullptr;
    }
    std::string why;
    std::unique_ptr<tvx::win::Backend> backend = tvx::x11::make_backend(nullptr, &why);
    if (!backend) return nullptr;
    tvx::win::install_backend(std::move(backend));
    WinCreateMsgQueue(WinInitialize(0), 0);
    auto* m = new tvx::sw::SwitchModel;
    m->poll();
    // What the server announced meanwhile is handled, as the program's idle loop does.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      tvx::win::backend().pump();
    }
    m->poll();
    std::fprintf(stderr, "switcher_poll: %zu cells\n", m->task_count());
    return m;
  }();
  return made;
}

void BM_PollUnchanged(benchmark::State& state) {
  tvx::sw::SwitchModel* m = model();
  if (!m) {
    state.SkipWithError("no X display");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(m->poll());
  state.counters["cells"] = static_cast<double>(m->task_count());
}
BENCHMARK(BM_PollUnchanged)->Unit(benchmark::kMicrosecond);

void BM_PollRebuild(benchmark::State& state) {
  tvx::sw::SwitchModel* m = model();
  if (!m) {
    state.SkipWithError("no X display");
    return;
  }
  for (auto _ : state) {
    m->filters_changed();
    benchmark::DoNotOptimize(m->poll());
  }
}
BENCHMARK(BM_PollRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
