// What one second of tvx_clock costs inside the process: the time moves on by a second,
// the timer's invalidation and the paint that follows (the digits that changed, copied to
// the window), for both sizes, on the in-memory desktop. The whole-process idle figure
// against dclock comes from clock_idle.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "clock/layout.h"
#include "clock/startup.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace {

void BM_ClockSecond(benchmark::State& state) {
  const bool large = state.range(0) != 0;
  tvx::testing::VirtualDesktop desktop;
  std::string folder = (std::filesystem::temp_directory_path() / "tavix-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    FILE* cfg = std::fopen((folder + "/tvx_clock.Cfg").c_str(), "w");
    if (cfg) {
      std::fprintf(cfg, "[Tavix_Clock]\ntopmost=0\nseconds=yes\nlargesize=%s\n", large ? "yes" : "no");
      std::fclose(cfg);
    }
  }
  tvx::clk::ClockProgram clock;
  clock.start(folder + "/tvx_clock.exe");
  tvx::testing::settle();
  const HWND client = clock.state().client;
  const RECTL refresh = tvx::clk::refresh_rect(large, true);
  for (auto _ : state) {
    desktop.clock().advance_ms(1000);
    WinInvalidateRect(client, &refresh, FALSE);
    WinUpdateWindow(client);
  }
  clock.shut_down();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ClockSecond)->Arg(0)->Arg(1)->ArgName("large");

}  // namespace

BENCHMARK_MAIN();
