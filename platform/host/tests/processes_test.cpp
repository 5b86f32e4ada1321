// Stat lines of processes and threads, and the process and thread folders of /proc.
#include "platform/host/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

// A stat line with the given name, user and system ticks and thread count.
std::string stat_line(uint32_t pid, const std::string& comm, uint64_t user, uint64_t system, uint32_t threads) {
  // The fields follow the /proc/<pid>/stat layout. The parent is field 4, user ticks field 14,
  // system ticks field 15 and the thread count field 20. Parsing never reaches the "..." tail.
  return std::to_string(pid) + " (" + comm + ") S 1 100 100 0 -1 4194560 500 0 0 0 " + std::to_string(user) +
         " " + std::to_string(system) + " 0 0 20 0 " + std::to_string(threads) + " 0 12345 100000 200 ...\n";
}

TEST(ParseTaskStat, Table) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    uint32_t id, parent;
    uint64_t user, system;
    uint32_t threads;
  };
  // The name "a) (b c) S 9" has its own ") (" and a fake state. The parser must therefore end the
  // name at the line's last ")", which is why the parent still comes out as 1. The cut line stops
  // at field 18, before the thread count. "a" in the user-time field is rejected as a whole.
  const Case cases[] = {
      {"plain", stat_line(42, "bash", 7, 3, 1), true, 42, 1, 7, 3, 1},
      {"name with spaces and parentheses", stat_line(43, "a) (b c) S 9", 70, 30, 12), true, 43, 1, 70, 30, 12},
      {"large pid and counters", stat_line(4194300, "x", 5000000000ull, 1, 3), true, 4194300, 1, 5000000000ull, 1, 3},
      {"cut before the thread count", "42 (bash) S 1 100 100 0 -1 4194560 500 0 0 0 7 3 0 0 20", false},
      {"empty", "", false},
      {"no name", "42 S 1 100", false},
      {"garbage time", "42 (x) S 1 100 100 0 -1 4194560 500 0 0 0 a 3 0 0 20 0 1 0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto t = parse_task_stat(c.text);
    // The check asserts that the result exists or not as expected, so the `continue` only skips
    // the rows meant to fail.
    ASSERT_EQ(t.has_value(), c.ok);
    if (!t) continue;
    EXPECT_EQ(t->id, c.id);
    EXPECT_EQ(t->parent_id, c.parent);
    EXPECT_EQ(t->state, 'S');
    EXPECT_EQ(t->user_ticks, c.user);
    EXPECT_EQ(t->system_ticks, c.system);
    EXPECT_EQ(t->thread_count, c.threads);
  }
}

// The total comes from the digits after the slash in the fourth field. A value like 99999999999
// does not fit 32 bits and is refused, not wrapped.
TEST(ParseLoadavgThreads, Table) {
  struct Case {
    const char* text;
    std::optional<uint32_t> threads;
  } cases[] = {
      {"0.52 0.58 0.59 3/1124 4242\n", 1124u},
      {"0.00 0.00 0.00 1/7 1", 7u},
      {"0.52 0.58 0.59 3 4242\n", std::nullopt},          // no slash
      {"0.52 0.58 0.59 3/ 4242\n", std::nullopt},         // no total
      {"0.52 0.58 0.59 3/99999999999 4242", std::nullopt},  // beyond 32 bits
      {"0.52 0.58", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_loadavg_threads(c.text), c.threads) << c.text;
}

// The last id is the fifth field. It is only accepted when the fourth field has the
// "running/total" slash form, so "1124 4242" is refused even though 4242 is a number.
TEST(ParseLoadavgLastId, Table) {
  struct Case {
    const char* text;
    std::optional<uint64_t> last;
  } cases[] = {
      {"0.52 0.58 0.59 3/1124 4242\n", 4242u},
      {"0.00 0.00 0.00 1/7 4194304", 4194304u},
      {"0.52 0.58 0.59 3/1124\n", std::nullopt},      // cut before it
      {"0.52 0.58 0.59 3/1124 42x\n", std::nullopt},  // not a number
      {"0.52 0.58 0.59 1124 4242\n", std::nullopt},   // not the line we know
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_loadavg_last_id(c.text), c.last) << c.text;
}

TEST(ReadProcesses, ListsNumericFoldersAndReadsThreads) {
  testing::FixtureTree tree;
  tree.write("/proc/10/stat", stat_line(10, "init", 100, 50, 1));
  tree.write("/proc/10/task/10/stat", stat_line(10, "init", 100, 50, 1));
  tree.write("/proc/200/stat", stat_line(200, "app", 40, 20, 2));
  tree.write("/proc/200/task/200/stat", stat_line(200, "app", 10, 5, 2));
  tree.write("/proc/200/task/201/stat", stat_line(201, "worker", 25, 10, 2));
  tree.write("/proc/200/task/202/stat", "202 (gone");  // a thread ending while read
  tree.write("/proc/self/stat", stat_line(10, "self", 0, 0, 1));
  tree.make_folder("/proc/sys");

  // Only folders named by digits are listed, so "self" and "sys" are skipped, and the result is
  // ascending.
  EXPECT_EQ(list_ids(tree.root(), "/proc"), (std::vector<uint32_t>{10, 200}));
  const auto app = read_process(tree.root(), 200);
  ASSERT_TRUE(app);
  // 40 comes from /proc/200/stat itself, not from the task sum 10 + 25.
  EXPECT_EQ(app->user_ticks, 40u);
  const auto threads = read_threads(tree.root(), 200);
  // Task 202's stat is cut off inside its name, so it is skipped without failing the other
  // threads.
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[0].id, 200u);
  EXPECT_EQ(threads[1].id, 201u);
  EXPECT_EQ(threads[1].user_ticks, 25u);
  // A process that does not exist gives no record and no threads.
  EXPECT_FALSE(read_process(tree.root(), 999));
  EXPECT_TRUE(read_threads(tree.root(), 999).empty());
}

// " (deleted)" is removed only at the end of the link text, never in the middle. Text left empty,
// or not starting with "/", gives nothing.
TEST(ParseExeLink, Table) {
  const struct {
    const char* link;
    std::optional<std::string> path;
  } cases[] = {
      {"/usr/bin/xterm", "/usr/bin/xterm"},
      {"/usr/bin/xterm (deleted)", "/usr/bin/xterm"},  // replaced by an upgrade
      {"/opt/my (deleted) app/run", "/opt/my (deleted) app/run"},
      {"/ (deleted)", "/"},
      {" (deleted)", std::nullopt},
      {"", std::nullopt},
      {"relative/path", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_exe_link(c.link), c.path) << c.link;
}

TEST(ReadProcesses, ExecutableFromTheExeLink) {
  testing::FixtureTree tree;
  tree.make_folder("/proc/300");
  // The link points nowhere inside the fixture. The result shows that the link's text is returned
  // without the target being resolved.
  std::filesystem::create_symlink("/usr/bin/xclock", tree.root().path("/proc/300/exe"));
  EXPECT_EQ(read_executable(tree.root(), 300), "/usr/bin/xclock");
  EXPECT_EQ(read_executable(tree.root(), 301), std::nullopt);
  // This process, on the real host.
  const auto me = read_executable(HostRoot("/"), static_cast<uint32_t>(getpid()));
  ASSERT_TRUE(me);
  // equivalent compares the files themselves, because the path text and /proc/self/exe differ as
  // strings.
  EXPECT_TRUE(std::filesystem::equivalent(*me, "/proc/self/exe"));
}

TEST(ReadProcesses, SeesThisProcessOnTheRealHost) {
  const auto me = read_process(HostRoot("/"), static_cast<uint32_t>(getpid()));
  ASSERT_TRUE(me);
  EXPECT_GE(me->thread_count, 1u);
  // Both reads happen back to back. The test assumes no thread starts or ends between them.
  EXPECT_EQ(read_threads(HostRoot("/"), static_cast<uint32_t>(getpid())).size(), me->thread_count);
}

// This collects the ids in order so a whole scan can be compared with one expected vector.
std::vector<uint32_t> ids(const std::vector<TaskStat>& stats) {
  std::vector<uint32_t> out;
  for (const TaskStat& t : stats) out.push_back(t.id);
  return out;
}

// /proc/30 has a cut stat and is left out. The second scan must show the new ticks for 10, lose
// the removed 200 and add 5, all sorted by id.
TEST(ProcessScan, ListsAFixtureTreeAfreshEachTime) {
  testing::FixtureTree tree;
  tree.write("/proc/loadavg", "0.00 0.00 0.00 1/3 200\n");
  tree.write("/proc/200/stat", stat_line(200, "app", 40, 20, 2));
  tree.write("/proc/10/stat", stat_line(10, "init", 100, 50, 1));
  tree.write("/proc/30/stat", "30 (cut");
  ProcessScan scan(tree.root());
  EXPECT_EQ(ids(scan.scan()), (std::vector<uint32_t>{10, 200}));
  tree.write("/proc/10/stat", stat_line(10, "init", 110, 50, 1));
  std::filesystem::remove_all(tree.root().path("/proc/200"));
  tree.write("/proc/5/stat", stat_line(5, "new", 1, 1, 1));  // the same last id: no matter here
  const auto& second = scan.scan();
  EXPECT_EQ(ids(second), (std::vector<uint32_t>{5, 10}));
  EXPECT_EQ(second[1].user_ticks, 110u);
}

// The child waits in pause until it is killed. `_exit` keeps it from running the parent's exit
// handlers or returning into the test framework. fork gives -1 on failure, which callers check
// with ASSERT_GT.
pid_t start_child() {
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  return child;
}

// waitpid reaps the child. Without it the zombie would keep its /proc entry and still be listed.
void end_child(pid_t child) {
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// On the real host the stat files stay open between scans: a process that is reaped leaves
// the list, one that starts joins it, also when one takes the other's place in the count.
TEST(ProcessScan, FollowsProcessesComingAndGoingOnTheRealHost) {
  // Every listing is also checked to be sorted by ascending id.
  ProcessScan scan(HostRoot("/"));
  auto listed = [&]() {
    const auto& stats = scan.scan();
    EXPECT_TRUE(std::is_sorted(stats.begin(), stats.end(), [](auto& a, auto& b) { return a.id < b.id; }));
    return ids(stats);
  };
  auto has = [](const std::vector<uint32_t>& list, pid_t pid) {
    return std::find(list.begin(), list.end(), static_cast<uint32_t>(pid)) != list.end();
  };
  EXPECT_TRUE(has(listed(), getpid()));
  pid_t child = start_child();
  ASSERT_GT(child, 0);
  EXPECT_TRUE(has(listed(), child));
  EXPECT_TRUE(has(listed(), child));  // read again through the kept file
  for (int round = 0; round < 3; ++round) {
    // The old child is killed and reaped before the next starts, so the old pid is gone when the
    // scan runs.
    end_child(child);
    const pid_t next = start_child();  // in the place of the one that ended
    ASSERT_GT(next, 0);
    const auto now = listed();
    EXPECT_FALSE(has(now, child));
    EXPECT_TRUE(has(now, next));
    child = next;
  }
  end_child(child);
  // After the last reap the scan must no longer list the child.
  EXPECT_FALSE(has(listed(), child));
}

}  // namespace
}  // namespace tvx::host
