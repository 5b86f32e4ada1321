// Cell actions: how a template splits into arguments, starting real programs without a
// shell, no zombies left, a cap on programs still running with the newest action of each
// cell waiting for room; and the bar running its change and double-click actions with the
// texts the cell shows.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "pipe/sources/actions.h"
#include "pipe/sources/cell_log.h"
#include "pipe/tests/bar_fixture.h"
#include "platform/headless/headless.h"

namespace tvx::pipe {
namespace {

using Args = std::vector<std::string>;

// Each case is a template, the cell text and the arguments expected. Only %s is replaced; other
// percent sequences stay as written, and quotes join text with blanks into one argument or give an
// empty one.
TEST(ActionSplit, QuotesSeparatorsAndTheCellText) {
  struct Case {
    const char* command_line;
    const char* text;
    Args args;
  } cases[] = {
      {"beep %s", "CPU: 12 %", {"beep", "CPU: 12 %"}},
      {"\"/opt/my app/run\" --cell=%s now", "a \"b\" c", {"/opt/my app/run", "--cell=a \"b\" c", "now"}},
      {"  a \t\t b\n ", "", {"a", "b"}},
      {"a\"b c\"d \"x\ty\"", "", {"ab cd", "x y"}},
      {"prog \"\" last", "", {"prog", "", "last"}},
      {"%s-%s %d %% %", "t", {"t-t", "%d", "%%", "%"}},
      {"caf\xc3\xa9 \xc3\xa0", "", {"caf\xc3\xa9", "\xc3\xa0"}},  // bytes above 127 are no separators
      {"", "x", {}},
      {"   ", "x", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_action(c.command_line, c.text), c.args) << c.command_line;
}

TEST(ActionSplit, AtMost31ArgumentsFromAnyTemplate) {
  std::string many = "prog";
  for (int i = 0; i < 100; ++i) many += " a" + std::to_string(i);
  const Args args = split_action(many.c_str(), "");
  // The prog plus a0..a29 fill the 31 arguments, and the other 70 words are dropped.
  ASSERT_EQ(args.size(), kMaxActionArguments);
  EXPECT_EQ(args.back(), "a29");
  const std::string huge(10000, '%');
  // A 10000-byte run of '%' before "s x", with a 127-byte text, still splits into two arguments.
  EXPECT_EQ(split_action((huge + "s x").c_str(), std::string(127, 't').c_str()).size(), 2u);
  // A single word has no length cap and stays whole.
  EXPECT_EQ(split_action(std::string(10000, 'x').c_str(), "").front().size(), 10000u);
}

// Waits until the program has ended, leaving it for reap_actions to collect.
void wait_ended(PID pid) {
  siginfo_t info{};
  // WNOWAIT leaves the ended child waitable, so reap_actions can still collect it and count it as
  // ended.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
}

class Actions : public ::testing::Test {
 protected:
  void TearDown() override {
    // Every test must leave no started program still counted as running.
    EXPECT_EQ(reap_actions(), 0u);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder_.path(name)); }
  test::TempFolder folder_;
};

TEST_F(Actions, TheProgramGetsTheTextAsOneArgumentAndNoShellSeesIt) {
  const std::string command = "touch " + folder_.path("%s");
  // The text holds a semicolon and a $(...) substitution. Only a shell would run the second touch,
  // so "spoiled" files would show one.
  const PID pid = run_action(command.c_str(), "Mail: 3 new; touch spoiled $(touch spoiled2)");
  ASSERT_GT(pid, 0u);
  wait_ended(pid);
  EXPECT_TRUE(exists("Mail: 3 new; touch spoiled $(touch spoiled2)"));
  EXPECT_FALSE(exists("spoiled"));
  EXPECT_FALSE(exists("spoiled2"));
  EXPECT_EQ(reap_actions(), 0u);
}

TEST_F(Actions, MissingProgramsAndEmptyTemplatesStartNothing) {
  // A program that cannot be found returns pid 0 and starts nothing.
  EXPECT_EQ(run_action("no-such-program-of-tavix %s", "x"), 0u);
  EXPECT_EQ(run_action("/nowhere/prog", "x"), 0u);
  EXPECT_EQ(run_action("", "x"), 0u);
  // An empty quoted program name also starts nothing.
  EXPECT_EQ(run_action("\"\" x", "x"), 0u);
  std::string many = "true";
  for (int i = 0; i < 100; ++i) many += " %s";
  // A hundred %s of 127 bytes each still start the program, since the argument cap drops the
  // surplus.
  const PID pid = run_action(many.c_str(), std::string(127, 'x').c_str());
  ASSERT_GT(pid, 0u);
  wait_ended(pid);
}

TEST_F(Actions, EndedProgramsAreReapedAndAtMost32RunAtOnce) {
  std::vector<PID> sleepers;
  for (size_t i = 0; i < kMaxRunningActions; ++i) {
    sleepers.push_back(run_action("sleep 600", ""));
    ASSERT_GT(sleepers.back(), 0u);
  }
  // With kMaxRunningActions sleepers running, run_action refuses at once.
  EXPECT_EQ(run_action("true", ""), 0u);  // the 33rd waits for room
  for (PID pid : sleepers) kill(static_cast<pid_t>(pid), SIGKILL);
  for (PID pid : sleepers) wait_ended(pid);
  EXPECT_EQ(reap_actions(), 0u);
  // No /proc entry left means reap_actions collected each killed sleeper.
  for (PID pid : sleepers) EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid)));  // no zombie
  const PID again = run_action("true", "");
  EXPECT_GT(again, 0u);
  wait_ended(again);
}

TEST_F(Actions, WithNoRoomTheNewestActionOfEachCellWaitsAndStartsWhenThereIsRoom) {
  test::TempFolder out;
  std::vector<PID> sleepers;
  for (size_t i = 0; i < kMaxRunningActions; ++i) sleepers.push_back(run_action("sleep 600", ""));
  const std::string touch = "touch " + out.path("%s");
  EXPECT_FALSE(start_action({7, false}, touch.c_str(), "first"));
  // Returning true means a waiting action of the same key was replaced, here "first", which
  // therefore never runs.
  EXPECT_TRUE(start_action({7, false}, touch.c_str(), "second"));  // replaces "first", unstarted
  // The click flag makes a different key, so cell 7's double-click action waits beside its change
  // action.
  EXPECT_FALSE(start_action({7, true}, touch.c_str(), "click"));   // the cell's other action
  EXPECT_FALSE(start_action({8, false}, touch.c_str(), "other"));
  EXPECT_EQ(waiting_actions(), 3u);

  kill(static_cast<pid_t>(sleepers[0]), SIGKILL);
  wait_ended(sleepers[0]);
  // reap_actions returns how many still run: one ended and one waiting action took its place, so
  // 32 run again.
  EXPECT_EQ(reap_actions(), kMaxRunningActions);  // the room went to the oldest waiting
  EXPECT_EQ(waiting_actions(), 2u);
  for (size_t i = 1; i < sleepers.size(); ++i) kill(static_cast<pid_t>(sleepers[i]), SIGKILL);
  for (size_t i = 1; i < sleepers.size(); ++i) wait_ended(sleepers[i]);
  reap_actions();
  EXPECT_EQ(waiting_actions(), 0u);
  for (const char* made : {"second", "click", "other"}) {
    for (int i = 0; i < 5000 && !std::filesystem::exists(out.path(made)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(std::filesystem::exists(out.path(made))) << made;
  }
  EXPECT_FALSE(std::filesystem::exists(out.path("first")));
  // Waits until every started touch has been reaped, so the fixture's TearDown finds none running.
  for (int i = 0; i < 5000 && reap_actions() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// ---- The bar's actions ----

struct Started {
  ActionKey key;
  std::string command_line, text;
};
// A global, because the replacement run_action is a lambda without captures.
std::vector<Started> started;

class BarActions : public test::BarTest {
 protected:
  BarActions() {
    started.clear();
    m_.extensions.run_action = [](ActionKey key, const char* command_line, const char* text) {
      started.push_back({key, command_line, text});
      // Reporting true on the third call acts as if that start replaced a waiting action.
      return started.size() == 3;  // the third replaces one still waiting
    };
  }
};

TEST_F(BarActions, ChangeActionsRunForNewRealValuesOnly) {
  start(test::piper() + test::cells({"pipe,white,P,Pre: ,none,1,40\nchangeapp000=notify %s\ndata000=\\PIPE\\ACT"}));
  set_cell_text(m_, 0, "v1");
  set_cell_text(m_, 0, "v1");  // the same: no action
  // Neither the repeated text nor the empty one starts anything, so only two starts are recorded.
  set_cell_text(m_, 0, "");    // the empty text stands in: no action
  set_cell_text(m_, 0, "v2 with spaces");
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].command_line, "notify %s");
  // The action gets the text as shown, prefix included.
  EXPECT_EQ(started[0].text, "Pre: v1");
  EXPECT_EQ(started[1].text, "Pre: v2 with spaces");
}

TEST_F(BarActions, AnActionReplacedBeforeItStartedIsNotedInTheCellsLog) {
  start(test::piper() + test::cells({"pipe,white,P,,,1,41\nchangeapp000=notify %s\nlog000=2,\ndata000=\\PIPE\\ACT",
                                     "pipe,white,Quiet,,,1,40\nchangeapp001=notify %s\ndata001=\\PIPE\\ACT2"}));
  set_cell_text(m_, 0, "v1");
  set_cell_text(m_, 0, "v2");
  // The third start reports a replacement, which lands in cell 0's log after the texts.
  set_cell_text(m_, 0, "v3");
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[2].key, (ActionKey{m_.cells[0].id, false}));
  CellLog& log = m_.cells[0].work->log;
  std::unique_lock lock(log.lock);
  EXPECT_EQ(std::string(log.buffer.get()),
            "*Started*\r\nv1\r\nv2\r\nv3\r\n*Action replaced by a newer one before it started*\r\n");
  lock.unlock();

  // A cell without a log says it once on standard error.
  ::testing::internal::CaptureStderr();
  set_cell_text(m_, 1, "w1");  // the fourth: nothing replaced
  // Cutting the record back to 2 makes each following start the third again, so w2 and w3 both
  // report a replacement. w1 was the fourth.
  started.resize(2);
  set_cell_text(m_, 1, "w2");
  started.resize(2);
  set_cell_text(m_, 1, "w3");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cell \"Quiet\": 32 action programs still run; a waiting action was replaced by a newer one\n"),
            std::string::npos) << said;
  // Two replacements but a single line: the cell says it on standard error only once.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST_F(BarActions, DoubleClickRunsTheClickActionWithTheShownText) {
  start(test::piper() + test::cells({"pipe,white,P,Pre: ,,1,24\nclickapp000=open %s\ndata000=\\PIPE\\CLICK",
                                     "pipe,white,Q,,,1,8\nclickapp001=never %s\ndata001=\\PIPE\\NOCLICK"}));
  set_cell_text(m_, 0, "shown");
  set_cell_text(m_, 1, "no click flag");
  // Both cells get the same pointer move and double click, yet only cell 0's click action is
  // expected to start.
  for (size_t i : {0u, 1u}) {
    const POINTL p = in_cell(i);
    tvx::headless::move_pointer(p.x, p.y);
    tvx::testing::settle();
    tvx::headless::double_click(p.x, p.y);
    tvx::testing::settle();
  }
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].command_line, "open %s");
  EXPECT_EQ(started[0].text, "Pre: shown");
}

// Keeps the bar's own run_action, so real programs start.
class RealActions : public test::BarTest {};

TEST_F(RealActions, AChangeActionStartsItsProgram) {
  test::TempFolder out;
  start(test::piper() + test::cells({"pipe,white,P,,,1,40\nchangeapp000=touch " + out.path("%s") +
                                     "\ndata000=\\PIPE\\REAL"}));
  set_cell_text(m_, 0, "made by the bar");
  // The program runs on its own: wait (in real time, briefly) for its file, then reap it.
  for (int i = 0; i < 5000 && !std::filesystem::exists(out.path("made by the bar")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(std::filesystem::exists(out.path("made by the bar")));
  // Polls until no started program is counted as running, so nothing is left for later tests.
  for (int i = 0; i < 5000 && reap_actions() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(reap_actions(), 0u);
}

}  // namespace
}  // namespace tvx::pipe
