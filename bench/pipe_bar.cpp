// The Pipe Monitor's bar on the in-memory desktop: set-cell-text for a changed text (same
// width: the cell is repainted; new width: the bar is laid out and painted again), and a full
// repaint of a bar of 12 cells.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pipe/core/startup.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace {

using namespace tvx::pipe;

// A running bar of 12 pipe cells with texts, on a virtual desktop.
class TwelveCells {
 public:
  TwelveCells() {
    folder_ = (std::filesystem::temp_directory_path() / "tavix-bench-XXXXXX").string();
    if (!mkdtemp(folder_.data())) return;
    const std::string path = folder_ + "/tvx_pipe.Cfg";
    if (FILE* cfg = std::fopen(path.c_str(), "w")) {
      std::fprintf(cfg, "[Tavix_Piper]\ntopmost=0\n[cells]\ncount=12\n");
      for (int i = 0; i < 12; ++i) std::fprintf(cfg, "cell%03i=pipe,white,Cell,P%i: ,,1,8\n", i, i);
      std::fclose(cfg);
    }
    start_up(monitor, path.c_str());
    for (size_t i = 0; i < 12; ++i) set_cell_text(monitor, i, "12:34:56");
    tvx::testing::settle();
  }
  ~TwelveCells() {
    shut_down(monitor);
    std::filesystem::remove_all(folder_);
  }

  tvx::testing::VirtualDesktop desktop;
  Monitor monitor;

 private:
  std::string folder_;
};

void BM_SetCellTextChanged(benchmark::State& state) {
  const bool new_width = state.range(0) != 0;
  TwelveCells bar;
  const char* texts[2] = {"12:34:56", new_width ? "12:34:56 and more" : "12:34:57"};
  int k = 0;
  for (auto _ : state) {
    set_cell_text(bar.monitor, 5, texts[k ^= 1]);
    WinUpdateWindow(bar.monitor.frame);  // a new width lays the bar out: paint it now
  }
}
BENCHMARK(BM_SetCellTextChanged)->Arg(0)->Arg(1)->ArgName("new_width");

void BM_RepaintTwelveCells(benchmark::State& state) {
  TwelveCells bar;
  for (auto _ : state) {
    WinInvalidateRect(bar.monitor.frame, nullptr, TRUE);
    WinUpdateWindow(bar.monitor.frame);
  }
}
BENCHMARK(BM_RepaintTwelveCells);

}  // namespace

BENCHMARK_MAIN();
