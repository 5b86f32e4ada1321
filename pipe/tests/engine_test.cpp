// The update and mail passes over a published table, with a sink that records what the
// workers would post: countdowns, disabled cells, check requests, expiry, texts posted as
// they are made, and the main thread restarting a countdown during a refresh.
#include "pipe/core/engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pipe/tests/support.h"
#include "platform/testing/settle.h"
#include "platform/time/clock.h"

namespace tvx::pipe {
namespace {

struct Posted {
  LONG index;
  ULONG id;
  std::string text;
};

class RecordingSink final : public TextSink {
 public:
  bool post_text(CELLTEXT* record) override {
    texts.push_back(Posted{record->index, record->cell_id, record->text});
    if (on_text) on_text();
    delete record;
    return true;
  }
  void post_expire(ULONG id, ULONG serial) override { expired.push_back({id, serial}); }
  void wake_mail() override { ++mail_wakes; }

  std::vector<Posted> texts;
  std::vector<std::pair<ULONG, ULONG>> expired;
  int mail_wakes = 0;
  std::function<void()> on_text;
};

class Passes : public ::testing::Test {
 protected:
  Passes() { worker_.country_query = test::fixed_country; }
  size_t add(LONG type, LONG refresh, ULONG flags = CELL_ENABLED) {
    CELL c;
    c.type = type;
    c.refresh = refresh;
    c.flags = flags;
    return table_.append(std::move(c));
  }
  // Runs passes and returns, per pass, the indexes that got a text.
  std::vector<std::vector<LONG>> run(int passes) {
    std::vector<std::vector<LONG>> out;
    for (int p = 0; p < passes; ++p) {
      sink_.texts.clear();
      update_pass(*table_.snapshot(), worker_, sink_);
      std::vector<LONG> got;
      for (const Posted& t : sink_.texts) got.push_back(t.index);
      out.push_back(got);
    }
    return out;
  }

  void TearDown() override { install_clock(previous_clock_); }

  std::shared_ptr<Clock> previous_clock_ = install_clock(std::make_shared<ManualClock>());
  SourceTexts texts_ = builtin_settings().texts;
  CellTable table_{texts_};
  WorkerContext worker_;
  RecordingSink sink_;
};

TEST_F(Passes, RefreshFirstPassThenEveryPeriod) {
  add(TYPE_CLOCK, 5);
  add(TYPE_UPTIME, 0);  // 0 or less: every pass
  add(TYPE_CALENDAR, INT32_MIN);
  add(TYPE_CLOCK, INT32_MAX);
  const auto got = run(11);
  const std::vector<std::vector<LONG>> expected = {{0, 1, 2, 3}, {1, 2}, {1, 2}, {1, 2}, {1, 2},   {0, 1, 2},
                                                   {1, 2},       {1, 2}, {1, 2}, {1, 2}, {0, 1, 2}};
  EXPECT_EQ(got, expected);
}

TEST_F(Passes, DisabledCellsKeepTheirCountdownsFrozen) {
  add(TYPE_CLOCK, 3);
  run(2);  // refreshed in pass 1, one pass counted since
  table_[0].flags = 0;
  table_[0].work->shrinkcount = 5;
  table_.publish();
  run(10);
  EXPECT_EQ(table_[0].work->refreshcount.load(), 2);
  EXPECT_EQ(table_[0].work->shrinkcount.load(), 5);
  table_[0].flags = CELL_ENABLED;
  table_.publish();
  EXPECT_EQ(run(3), (std::vector<std::vector<LONG>>{{}, {0}, {}}));
  EXPECT_EQ(table_[0].work->shrinkcount.load(), 2);
}

TEST_F(Passes, SourcesWithoutTextGiveTheEmptyTextAndTimeSourcesTheirs) {
  add(TYPE_TRAFIN, 1);
  add(TYPE_CLOCK, 1, CELL_ENABLED | CELL_OPTION1);
  run(1);
  ASSERT_EQ(sink_.texts.size(), 2u);
  EXPECT_EQ(sink_.texts[0].text, "");
  EXPECT_EQ(sink_.texts[0].id, table_[0].id);
  EXPECT_EQ(sink_.texts[1].text, "14:05:09");
}

TEST_F(Passes, MailRequestsWakeTheMailThreadOncePerPass) {
  add(TYPE_POP3PEEK, 1);
  add(TYPE_POP3PEEK, 1);
  add(13, 1);  // a pipe preset of a hand-written file: requested, never served
  add(TYPE_CLOCK, 1);
  run(1);
  EXPECT_EQ(sink_.mail_wakes, 1);
  EXPECT_EQ(sink_.texts.size(), 1u);
  sink_.texts.clear();
  mail_pass(*table_.snapshot(), worker_, sink_);
  ASSERT_EQ(sink_.texts.size(), 2u);
  EXPECT_EQ(sink_.texts[0].index, 0);
  EXPECT_EQ(sink_.texts[1].index, 1);
  EXPECT_EQ(table_[0].work->check_request.load(), 0u);
  EXPECT_EQ(table_[2].work->check_request.load(), 1u);
  sink_.texts.clear();
  mail_pass(*table_.snapshot(), worker_, sink_);
  EXPECT_TRUE(sink_.texts.empty());  // several requests before a wake-up: one check
}

TEST_F(Passes, ExpiringPipeCellsReportWithTheirTextSerial) {
  add(TYPE_PIPE, 2, CELL_ENABLED | CELL_EXPIRE);
  add(TYPE_PIPE, 2, CELL_ENABLED);
  table_[0].work->text_serial = 7;
  run(3);
  EXPECT_TRUE(sink_.texts.empty());
  EXPECT_EQ(sink_.expired, (std::vector<std::pair<ULONG, ULONG>>{{table_[0].id, 7}, {table_[0].id, 7}}));
}

TEST_F(Passes, EachTextGoesOutAsSoonAsItIsMade) {
  add(TYPE_CLOCK, 5);
  add(TYPE_CLOCK, 5);
  std::vector<LONG> second_countdown;  // the second cell's countdown at each post
  sink_.on_text = [&] { second_countdown.push_back(table_[1].work->refreshcount.load()); };
  run(1);
  // The first text went out before the pass reached the second cell: a slow source holds
  // only the cells after it.
  EXPECT_EQ(second_countdown, (std::vector<LONG>{0, -1}));
}

TEST_F(Passes, ARestartDuringTheRefreshWins) {
  add(TYPE_CLOCK, 10);
  sink_.on_text = [&] { table_[0].work->refreshcount.store(1); };  // "refresh soon" meanwhile
  run(1);
  sink_.on_text = nullptr;
  EXPECT_EQ(run(1), (std::vector<std::vector<LONG>>{{0}}));
  EXPECT_EQ(table_[0].work->refreshcount.load(), 10);
}

TEST_F(Passes, AWorkerKeepsItsSnapshotWhileTheTableChanges) {
  add(TYPE_CLOCK, 1);
  add(TYPE_UPTIME, 1);
  const auto held = table_.snapshot();
  const ULONG first = table_[0].id;
  table_.remove(0);
  table_.swap(0, 0);
  EXPECT_EQ(held->cells.size(), 2u);
  update_pass(*held, worker_, sink_);
  ASSERT_EQ(sink_.texts.size(), 2u);
  EXPECT_EQ(sink_.texts[0].id, first);  // the main thread drops it: that cell is gone
  EXPECT_EQ(table_.find(first), -1);
  EXPECT_EQ(table_.snapshot()->cells.size(), 1u);
}

// A tick that arrives while a worker is still busy with the previous pass must start the
// next pass, not be reset away: here the post comes before the worker waits at all.
TEST(WorkerWake, APostMadeWhileTheWorkerWasBusyIsKept) {
  tvx::testing::VirtualDesktop desktop;
  static HEV sem = 0;
  static std::atomic<int> woke{0};
  ASSERT_EQ(DosCreateEventSem(nullptr, &sem, 0, FALSE), NO_ERROR);
  DosPostEventSem(sem);
  TID tid;
  ASSERT_EQ(DosCreateThread(&tid, [](PVOID) {
    while (wait_for_post(sem)) ++woke;
  }, 0, 0, 12288), NO_ERROR);
  ASSERT_TRUE(tvx::testing::settle());
  EXPECT_EQ(woke.load(), 1);
  DosPostEventSem(sem);
  ASSERT_TRUE(tvx::testing::settle());
  EXPECT_EQ(woke.load(), 2);
  DosCloseEventSem(sem);
  DosWaitThread(&tid, DCWW_WAIT);
}

}  // namespace
}  // namespace tvx::pipe
