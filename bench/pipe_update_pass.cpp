// One update pass of the Pipe Monitor's update thread over 1,000 enabled clock cells: every
// cell due (all texts made and handed over) and none due (countdowns only).
#include <benchmark/benchmark.h>

#include "pipe/core/engine.h"
#include "platform/time/clock.h"

namespace {

using namespace tvx::pipe;

// Stands for the bar window: takes each record and frees it.
class DroppingSink final : public TextSink {
 public:
  bool post_text(CELLTEXT* record) override {
    delete record;
    return true;
  }
  void post_expire(ULONG, ULONG) override {}
  void wake_mail() override {}
};

void BM_UpdatePass(benchmark::State& state) {
  const LONG refresh = static_cast<LONG>(state.range(0));
  auto previous = tvx::install_clock(std::make_shared<tvx::ManualClock>());
  const SourceTexts texts = builtin_settings().texts;
  CellTable table(texts);
  for (int i = 0; i < 1000; ++i) {
    CELL c;
    c.type = TYPE_CLOCK;
    c.flags = CELL_ENABLED | CELL_OPTION1;
    c.refresh = refresh;
    table.append(std::move(c));
  }
  WorkerContext worker;
  DroppingSink sink;
  update_pass(*table.snapshot(), worker, sink);  // the first pass refreshes every cell
  for (auto _ : state) update_pass(*table.snapshot(), worker, sink);
  state.SetItemsProcessed(state.iterations() * 1000);
  tvx::install_clock(previous);
}
BENCHMARK(BM_UpdatePass)->Arg(1)->Arg(1000000)->ArgName("refresh");

}  // namespace

BENCHMARK_MAIN();
