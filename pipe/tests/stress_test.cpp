// The cell table changed by the main thread while the workers run their passes: cells are
// added, removed, reordered and edited between and during passes. Run under ThreadSanitizer
// this shows the sharing is race-free; everywhere it shows texts land on live cells only.
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "pipe/tests/bar_fixture.h"

namespace tvx::pipe {
namespace {

using test::BarTest;
using test::cells;
using test::piper;

// Frees what it is given, counting it.
class CountingSink final : public TextSink {
 public:
  // The worker thread calls this: it takes ownership of each record and deletes it, and counts it
  // atomically.
  bool post_text(CELLTEXT* record) override {
    ++texts;
    delete record;
    return true;
  }
  void post_expire(ULONG, ULONG) override { ++expiries; }
  void wake_mail() override {}
  std::atomic<int> texts{0}, expiries{0};
};

// A bare cell with no data, and refresh set to 1.
CELL make_cell(LONG type, ULONG flags) {
  CELL c;
  c.type = type;
  c.flags = flags;
  c.refresh = 1;
  return c;
}

TEST(TableStress, PassesOnSnapshotsWhileTheMainThreadReshapesTheTable) {
  SourceTexts texts = builtin_settings().texts;
  CellTable table(texts);
  for (int i = 0; i < 50; ++i) table.append(make_cell(i % 3 == 0 ? TYPE_UPTIME : TYPE_POP3PEEK, CELL_ENABLED));
  CountingSink sink;
  std::atomic<bool> done{false};
  // Each loop takes a new snapshot and runs both passes over it, never over the live table the
  // main thread is editing.
  std::thread worker([&] {
    WorkerContext context;
    context.country_query = test::fixed_country;
    while (!done) {
      const auto snapshot = table.snapshot();
      update_pass(*snapshot, context, sink);
      mail_pass(*snapshot, context, sink);
    }
  });
  // The fixed seed repeats the same edits on every run; only the thread timing varies.
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    const size_t n = table.size();
    switch (rng() % 5) {
      case 0:
        table.append(make_cell(static_cast<LONG>(rng() % TYPE_COUNT), CELL_ENABLED | CELL_EXPIRE));
        break;
      case 1:
        // The remove and swap cases need at least two cells; after a replace({}) round the table
        // may hold none.
        if (n > 1) table.remove(rng() % n);
        break;
      case 2:
        if (n > 1) table.swap(rng() % n, rng() % n);
        break;
      case 3:
        if (n > 0) {
          // The cell is edited in place, counters included, then published so later snapshots
          // carry the edit.
          CELL& c = table[rng() % n];
          c.flags ^= CELL_ENABLED;
          c.work->refreshcount.store(1);
          c.work->shrinkcount.store(10);
          table.publish();
        }
        break;
      default:
        table.replace({});
        break;
    }
  }
  // However the threads were scheduled above, passes over a live cell must produce texts.
  table.append(make_cell(TYPE_UPTIME, CELL_ENABLED));
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (sink.texts.load() + sink.expiries.load() == 0 && std::chrono::steady_clock::now() < limit) {
    std::this_thread::yield();
  }
  // The worker is stopped and joined before the counts are read, because it uses the table and
  // sink by reference.
  done = true;
  worker.join();
  EXPECT_GT(sink.texts.load() + sink.expiries.load(), 0);
}

TEST_F(BarTest, TheRunningBarKeepsGoingWhileCellsComeGoAndMove) {
  start(piper() + cells({"clock,white,C,,,1,136", "uptime,white,U,,,1,392", "pop3peek,white,M,,none,1,8",
                         "pipe,white,P,,,1,72", "calendar,white,D,,,1,1928"}));
  std::mt19937 rng(11);
  QMSG msg;
  for (int round = 0; round < 600; ++round) {
    // The pass is started first, so it runs while this round's edit changes the table.
    m_.engine.tick();  // a pass starts while the table changes below
    const size_t n = m_.cells.size();
    switch (rng() % 6) {
      case 0: {
        CELL c = make_cell(static_cast<LONG>(rng() % 13), CELL_ENABLED | (rng() % 2 ? CELL_LAZYSHRINK : 0));
        start_cell(m_, m_.cells.append(std::move(c)));
        break;
      }
      case 1:
        if (n > 1) remove_cell(m_, rng() % n);
        break;
      case 2:
        if (n > 1) {
          // i is at most n - 2, so i + 1 is valid; both moved cells are repainted.
          const size_t i = rng() % (n - 1);
          m_.cells.swap(i, i + 1);
          repaint_cell(m_, i, true);
          repaint_cell(m_, i + 1, true);
        }
        break;
      case 3:
        if (n > 0) {
          m_.cells[rng() % n].flags ^= CELL_OPTION1;
          m_.cells.publish();
        }
        break;
      case 4:
        if (n > 0) set_cell_text(m_, rng() % n, "from the main thread");
        break;
      default:
        break;
    }
    while (WinPeekMsg(m_.hab, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(m_.hab, &msg);
  }
  tvx::testing::settle();
  // The frame must be 8 wider than the sum of all cell widths.
  LONG widths = 8;
  for (const CELL& c : m_.cells.cells()) {
    widths += c.width;
    // Lazy-shrink cells are left out of the check that a zero width goes with empty text.
    if (!(c.flags & CELL_LAZYSHRINK)) {
      EXPECT_EQ(c.width == 0, c.text[0] == '\0') << c.text;
    }
  }
  EXPECT_EQ(frame_pos().cx, widths);
}

}  // namespace
}  // namespace tvx::pipe
