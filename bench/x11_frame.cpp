// The cost of one frame of a 300 x 30 bar on a real X server (Xvfb): painting its cells
// into the window surface, copying the damaged part to the server, and both; the X11
// backend draws nothing itself, so this is what every tick of a bar costs on X.
// Run under tools/with_display.sh (or any DISPLAY); without one it reports an error.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/win/backend.h"
#include "platform/win/win.h"
#include "platform/x11/x11.h"

namespace {

constexpr LONG kWidth = 300, kHeight = 30;

// Four cells with sunken edges and a text each, as a bar paints them.
MRESULT bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  static unsigned tick = 0;
  ++tick;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  RECTL all{0, 0, kWidth, kHeight};
  WinFillRect(hps, &all, CLR_DARKGRAY);
  for (int cell = 0; cell < 4; ++cell) {
    const LONG x0 = 4 + cell * 73, x1 = x0 + 70;
    RECTL inside{x0, 3, x1, kHeight - 3};
    WinFillRect(hps, &inside, CLR_BLACK);
    GpiSetColor(hps, CLR_WHITE);
    POINTL a{x0, 3}, b{x1 - 1, 3}, c{x1 - 1, kHeight - 4};
    GpiMove(hps, &a);
    GpiLine(hps, &b);
    GpiLine(hps, &c);
    char text[32];
    const int n = std::snprintf(text, sizeof text, "CPU %u%%", (tick * 7 + cell * 13) % 100);
    GpiSetColor(hps, CLR_GREEN);
    POINTL at{x0 + 3, 10};
    GpiCharStringAt(hps, &at, n, text);
  }
  WinEndPaint(hps);
  return nullptr;
}

struct Bar {
  HWND frame = 0, client = 0;
  tvx::gpi::Surface* surface = nullptr;  // the frame's pixels, as the backend is handed them
};

// The X11 backend, a message queue and a shown bar, once per process.
Bar* bar() {
  static Bar* made = [] () -> Bar* {
    std::string why;
    std::unique_ptr<tvx::win::Backend> backend = tvx::x11::make_backend(nullptr, &why);
    if (!backend) {
      std::fprintf(stderr, "x11_frame: %s\n", why.c_str());
      return nullptr;
    }
    tvx::win::install_backend(std::move(backend));
    auto* b = new Bar;
    WinCreateMsgQueue(WinInitialize(0), 0);
    WinRegisterClass(0, "BenchBar", bar_proc, 0, 0);
    ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN;
    b->frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "BenchBar", "Tavix bench", 0, 0, 1, &b->client);
    WinSetWindowPos(b->frame, HWND_TOP, 100, 100, kWidth, kHeight, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    b->surface = tvx::win::top_window(b->frame)->surface;
    return b;
  }();
  return made;
}

void paint(Bar& b) {
  WinInvalidateRect(b.client, nullptr, FALSE);
  WinUpdateWindow(b.frame);
}

void BM_Paint(benchmark::State& state) {
  Bar* b = bar();
  if (!b) return state.SkipWithError("no X display");
  for (auto _ : state) {
    paint(*b);
    b->surface->take_damage();
  }
}
BENCHMARK(BM_Paint);

// Copies the whole bar: a put per frame, and the round trip that waits for the server to
// have read the previous one.
void BM_Flush(benchmark::State& state) {
  Bar* b = bar();
  if (!b) return state.SkipWithError("no X display");
  tvx::win::Backend& x = tvx::win::backend();
  for (auto _ : state) {
    b->surface->add_damage(tvx::gpi::PixelRect{0, 0, kWidth, kHeight});
    x.flush(b->frame, *b->surface);
    x.pump();
  }
}
BENCHMARK(BM_Flush);

void BM_PaintAndFlush(benchmark::State& state) {
  Bar* b = bar();
  if (!b) return state.SkipWithError("no X display");
  tvx::win::Backend& x = tvx::win::backend();
  for (auto _ : state) {
    paint(*b);
    x.flush(b->frame, *b->surface);
    x.pump();
  }
}
BENCHMARK(BM_PaintAndFlush);

// Copying a whole window of w x h pixels until the server has drawn it (a round trip per
// frame, so the server's work counts too): how the cost grows with the size.
void BM_FlushSize(benchmark::State& state) {
  Bar* b = bar();
  if (!b) return state.SkipWithError("no X display");
  const LONG w = LONG(state.range(0)), h = LONG(state.range(1));
  WinSetWindowPos(b->frame, HWND_TOP, 0, 0, w, h, SWP_SIZE);
  tvx::win::Backend& x = tvx::win::backend();
  for (auto _ : state) {
    b->surface->add_damage(tvx::gpi::PixelRect{0, 0, w, h});
    x.flush(b->frame, *b->surface);
    x.pump();
    benchmark::DoNotOptimize(x.pointer_position());  // answered after the put was done
  }
  WinSetWindowPos(b->frame, HWND_TOP, 0, 0, kWidth, kHeight, SWP_SIZE);
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
BENCHMARK(BM_FlushSize)->Args({300, 30})->Args({128, 128})->Args({800, 600})->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
