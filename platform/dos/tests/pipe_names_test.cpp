// Pipe names map inside the pipe folder and nowhere else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos/pipes.h"
#include "platform/host/tests/fixture_tree.h"

namespace {

using Components = std::vector<std::string>;

TEST(PipeNames, MapInsideTheFolder) {
  struct Case {
    std::string name;
    Components components;
  };
  // The prefix matches in any case, a slash separates components just as a backslash does, "..."
  // and "C:" are plain names, and one component may reach 255 characters; 256 is refused in
  // EscapesAreRefused.
  const Case cases[] = {
      {"\\PIPE\\AICQ", {"AICQ"}},
      {"\\pipe\\SETI-PROG.TVX", {"SETI-PROG.TVX"}},
      {"\\PIPE\\TP\\fan1", {"TP", "fan1"}},
      {"\\PIPE\\a/b", {"a", "b"}},
      {"\\PIPE\\...", {"..."}},
      {"\\PIPE\\C:", {"C:"}},
      {"\\PIPE\\" + std::string(255, 'n'), {std::string(255, 'n')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tvx::dos::map_pipe_name(c.name), c.components);
  }
}

// Every attempt to leave the folder, and every name without a pipe in it, is refused.
const std::string_view kRefused[] = {
    "\\PIPE\\",
    "\\PIPE\\..",
    "\\PIPE\\.",
    "\\PIPE\\..\\escape",
    "\\PIPE\\a\\..\\..\\escape",
    "\\PIPE\\a/../../escape",
    "\\PIPE\\\\escape",
    "\\PIPE\\/tmp/escape",
    "\\PIPE\\a\\",
    "\\PIPE\\a\\\\b",
    "\\PIPE\\a\\.\\b",
    std::string_view("\\PIPE\\a\0b", 9),
    "PIPE\\escape",
    "\\PIPEescape",
    "/tmp/escape",
    "",
};

TEST(PipeNames, EscapesAreRefused) {
  for (std::string_view name : kRefused) {
    SCOPED_TRACE(std::string(name));
    // A refused name has no path either: pipe_path returns an empty string for it.
    EXPECT_FALSE(tvx::dos::map_pipe_name(name));
    EXPECT_EQ(tvx::dos::pipe_path(name), "");
  }
  EXPECT_FALSE(tvx::dos::map_pipe_name("\\PIPE\\" + std::string(256, 'n')));
}

TEST(PipeNames, CreateRefusesThemAndMakesNothing) {
  tvx::host::testing::FixtureTree runtime;
  // Copied into keep before setenv runs, since setenv may invalidate the string getenv returned.
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved ? saved : "";
  // Points the runtime folder at a scratch tree, so any FIFO that a refused name wrongly made
  // would land where the checks below look.
  setenv("XDG_RUNTIME_DIR", runtime.folder().c_str(), 1);
  for (std::string_view name : kRefused) {
    // The part before the NUL, \PIPE\a, would be a valid name, so that case could not show a
    // refusal.
    if (name.find('\0') != std::string_view::npos) continue;  // a C string ends there
    SCOPED_TRACE(std::string(name));
    HPIPE pipe = 0;
    EXPECT_EQ(DosCreateNPipe(std::string(name).c_str(), &pipe, NP_ACCESS_INBOUND, NP_NOWAIT | 1, 128, 128, 0),
              ERROR_INVALID_NAME);
  }
  EXPECT_FALSE(std::filesystem::exists(runtime.folder() + "/escape"));
  EXPECT_FALSE(std::filesystem::exists(runtime.folder() + "/tavix/escape"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/escape"));
  if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

TEST(PipeNames, FolderFollowsTheRuntimeDirectory) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved ? saved : "";
  tvx::host::testing::FixtureTree runtime;
  setenv("XDG_RUNTIME_DIR", runtime.folder().c_str(), 1);
  // The pipe folder is tavix/pipe inside the runtime directory, and pipe names map below it.
  EXPECT_EQ(tvx::dos::pipe_folder(), runtime.folder() + "/tavix/pipe");
  EXPECT_EQ(tvx::dos::pipe_path("\\PIPE\\TP\\fan1"), runtime.folder() + "/tavix/pipe/TP/fan1");
  // Used whenever XDG_RUNTIME_DIR is empty, relative, absent from disk or unset; for effective
  // user 1000 it is /tmp/tavix-1000/pipe.
  const std::string fallback = "/tmp/tavix-" + std::to_string(geteuid()) + "/pipe";
  for (const char* unusable : {"", "relative/dir", "/nonexistent/run"}) {
    setenv("XDG_RUNTIME_DIR", unusable, 1);
    EXPECT_EQ(tvx::dos::pipe_folder(), fallback) << unusable;
  }
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(tvx::dos::pipe_folder(), fallback);
  // The variable is already unset, which is right when it had no value before, so only a saved
  // value needs restoring.
  if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

}  // namespace
