// What one mailbox check costs against a real POP3 server on loopback (Dovecot, started here
// as the mail tests start it): clear text, STLS on the clear port, and TLS from the first
// byte; and one update pass of two traffic cells (one statistics read for both).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "pipe/core/settings.h"
#include "pipe/sources/sources.h"
#include "pipe/tests/dovecot_fixture.h"

namespace {

using namespace tvx::pipe;

// Cells as a worker thread hands them to their source, with one worker context.
class Cells {
 public:
  Cells() : table_(texts_) {
    bind_entry_points(bindings_);
    worker_.bindings = &bindings_;
  }
  ~Cells() { free_entry_points(bindings_); }
  void add(LONG type, ULONG flags, const std::string& data) {
    CELL c;
    c.type = type;
    c.flags = CELL_ENABLED | flags;
    data.copy(c.data, sizeof c.data - 1);
    table_.append(std::move(c));
  }
  std::string text(size_t i = 0) {
    const CELL& c = table_[i];
    const CellView view{static_cast<const CELLCONFIG&>(c), c.id, c.work};
    SourceCall call{view, *c.work, texts_, worker_};
    char out[kTextSize] = {};
    source_row(c.type).make(call, out);
    return out;
  }
  WorkerContext& worker() { return worker_; }

 private:
  SourceTexts texts_ = builtin_settings().texts;
  CellTable table_;
  Bindings bindings_;
  WorkerContext worker_;
};

test::Dovecot& server() {
  static test::Dovecot dovecot({{"tester", "Sesame-42", {1000, 2000, 3000}}}, true);  // stopped at exit
  return dovecot;
}

void check(benchmark::State& state, bool tls_port) {
  if (!server().ok()) return state.SkipWithError(("no Dovecot: " + server().why_not()).c_str());
  const int port = tls_port ? server().pop3s_port() : server().pop3_port();
  Cells cell;
  cell.add(TYPE_POP3PEEK, CELL_OPTION1 | CELL_OPTION2 | CELL_OPTION3, "tester:Sesame-42@localhost:" + std::to_string(port));
  cell.worker().mail.implicit_tls_port = server().pop3s_port();
  for (auto _ : state) {
    const std::string text = cell.text();
    if (text != "3 (6000b)") return state.SkipWithError(text.c_str());
  }
}

// The clear port offers STLS, so this check upgrades; ClearText below has a server without.
void BM_MailCheckStls(benchmark::State& state) { check(state, false); }
void BM_MailCheckTlsPort(benchmark::State& state) { check(state, true); }

void BM_MailCheckClearText(benchmark::State& state) {
  static test::Dovecot clear({{"tester", "Sesame-42", {1000, 2000, 3000}}}, false);
  if (!clear.ok()) return state.SkipWithError(("no Dovecot: " + clear.why_not()).c_str());
  Cells cell;
  cell.add(TYPE_POP3PEEK, CELL_OPTION1 | CELL_OPTION2, "tester:Sesame-42@localhost:" + std::to_string(clear.pop3_port()));
  for (auto _ : state) benchmark::DoNotOptimize(cell.text());
}

// Two traffic cells of one pass: the statistics are read for the first only.
void BM_TrafficPassOfTwoCells(benchmark::State& state) {
  Cells cells;
  cells.add(TYPE_TRAFIN, CELL_OPTION1 | CELL_OPTION4, "lo");
  cells.add(TYPE_TRAFOUT, CELL_OPTION1 | CELL_OPTION4, "lo");
  for (auto _ : state) {
    cells.worker().new_pass();
    benchmark::DoNotOptimize(cells.text(0));
    benchmark::DoNotOptimize(cells.text(1));
  }
}

BENCHMARK(BM_MailCheckClearText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MailCheckStls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MailCheckTlsPort)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrafficPassOfTwoCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
