// Starting programs and collecting them: an argument vector that no shell sees, PATH
// searched, a child that starts with a clean signal state whatever the caller's, the ways
// a start fails, and a collected program leaving nothing behind.
#include "platform/dos/programs.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/tests/fixture_tree.h"

namespace {

// Starts args[0] (looked for along PATH) and returns its process id, 0 when the start failed.
PID start(std::vector<PCSZ> args, APIRET* rc = nullptr) {
  args.push_back(nullptr);
  RESULTCODES started{};
  const APIRET result = DosExecPgm(EXEC_ASYNCRESULT, args.data(), &started, args[0]);
  if (rc) *rc = result;
  return result == NO_ERROR ? started.terminate_code : 0;
}

// Waits for the program's end and collects it.
RESULTCODES collect(PID pid) {
  RESULTCODES ended{99, 99};
  PID ended_pid = 0;
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &ended, &ended_pid, pid), NO_ERROR);
  EXPECT_EQ(ended_pid, pid);
  return ended;
}

TEST(Programs, ArgumentsReachTheProgramAsGivenAndNoShellSeesThem) {
  tvx::host::testing::FixtureTree folder;
  const std::string name = folder.folder() + "/a b; touch spoiled $(touch spoiled2) \"q\" *";
  const PID pid = start({"touch", name.c_str()});
  ASSERT_GT(pid, 0u);
  const RESULTCODES ended = collect(pid);
  EXPECT_EQ(ended.terminate_code, TC_EXIT);
  EXPECT_EQ(ended.result_code, 0u);
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(folder.folder())) made.push_back(entry.path().string());
  EXPECT_EQ(made, std::vector<std::string>{name});

  const PID failing = start({"sh", "-c", "exit 7"});
  ASSERT_GT(failing, 0u);
  EXPECT_EQ(collect(failing).result_code, 7u);
}

// The caller ignores SIGPIPE (as the programs do) and blocks SIGUSR1; the child sends each to
// itself and must die of it.
TEST(Programs, TheChildStartsWithNoSignalBlockedOrIgnored) {
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  sigset_t usr1, old_mask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &old_mask);

  for (const auto& [script, signal] : {std::pair{"kill -PIPE $$; exit 7", SIGPIPE}, {"kill -USR1 $$; exit 7", SIGUSR1}}) {
    const PID pid = start({"sh", "-c", script});
    ASSERT_GT(pid, 0u);
    const RESULTCODES ended = collect(pid);
    EXPECT_EQ(ended.terminate_code, TC_KILLPROCESS) << script;
    EXPECT_EQ(ended.result_code, static_cast<ULONG>(signal)) << script;
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGPIPE, &previous, nullptr);
}

TEST(Programs, StartsThatFail) {
  tvx::host::testing::FixtureTree folder;
  folder.write("/not-runnable", "#!/bin/sh\n");
  const std::string not_runnable = folder.folder() + "/not-runnable";
  chmod(not_runnable.c_str(), 0600);
  struct Case {
    PCSZ program;
    APIRET rc;
  } cases[] = {
      {"no-such-program-of-tavix", ERROR_FILE_NOT_FOUND},
      {"/nowhere/prog", ERROR_FILE_NOT_FOUND},
      {"", ERROR_FILE_NOT_FOUND},
      {not_runnable.c_str(), ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    APIRET rc = NO_ERROR;
    EXPECT_EQ(start({c.program}, &rc), 0u) << c.program;
    EXPECT_EQ(rc, c.rc) << c.program;
  }
  const PCSZ args[] = {"true", nullptr};
  RESULTCODES started{};
  EXPECT_EQ(DosExecPgm(0, args, &started, "true"), ERROR_INVALID_PARAMETER);  // only asynchronous starts
  EXPECT_EQ(DosExecPgm(EXEC_ASYNCRESULT, nullptr, &started, "true"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosExecPgm(EXEC_ASYNCRESULT, args, &started, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(Programs, ARunningProgramIsNotCollectedAndACollectedOneLeavesNothing) {
  const PID pid = start({"sleep", "600"});
  ASSERT_GT(pid, 0u);
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, nullptr, nullptr, pid), ERROR_CHILD_NOT_COMPLETE);
  kill(static_cast<pid_t>(pid), SIGKILL);
  const RESULTCODES ended = collect(pid);
  EXPECT_EQ(ended.terminate_code, TC_KILLPROCESS);
  EXPECT_EQ(ended.result_code, static_cast<ULONG>(SIGKILL));
  EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid)));  // no ended process stays
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, nullptr, nullptr, pid), ERROR_WAIT_NO_CHILDREN);
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, nullptr, nullptr, static_cast<PID>(getppid())),
            ERROR_WAIT_NO_CHILDREN);  // not ours
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, nullptr, nullptr, 0), ERROR_INVALID_PARAMETER);
}

}  // namespace
