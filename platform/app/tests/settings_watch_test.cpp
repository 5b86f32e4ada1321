// Outside edits of a settings file: an edit in place and a file renamed over it are told,
// once each; the program's own saves, a touch that changes nothing, other files of the
// folder and a removed file are not; a file that cannot be read is said on standard error.
#include "platform/app/settings_watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "library/tests/temp_files.h"
#include "platform/app/atomic_file.h"

namespace tvx::app {
namespace {

// The watch reports on its own thread in real time: waits briefly for a count to be reached,
// and a while longer to see that it stays there.
bool reaches(const std::atomic<int>& count, int wanted) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (count.load() < wanted && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return count.load() == wanted;
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void save(const std::string& path, const std::string& text) {
  AtomicFile file(path);
  std::fputs(text.c_str(), file.stream());
  ASSERT_TRUE(file.commit());
}

TEST(SettingsWatch, OutsideEditsAreToldAndTheProgramsOwnSavesAreNot) {
  tvx::testing::TempFiles folder;
  const std::string path = folder.write("watched.Cfg", "[A]\nx=1\n");
  std::atomic<int> edits{0};
  SettingsWatch watch(path, [&] { ++edits; });
  ASSERT_TRUE(watch.watching());

  save(path, "[A]\nx=2\n");  // the program's own save, by rename
  write_text(folder.path("other.Cfg"), "[B]\n");
  EXPECT_TRUE(reaches(edits, 0));

  write_text(path, "[A]\nx=3\n");  // an editor writing in place
  EXPECT_TRUE(reaches(edits, 1));
  write_text(path, "[A]\nx=3\n");  // the same text again (a touch, a save without changes)
  EXPECT_TRUE(reaches(edits, 1));

  write_text(folder.path("new.tmp"), "[A]\nx=4\n");  // an editor renaming its copy over it
  std::filesystem::rename(folder.path("new.tmp"), path);
  EXPECT_TRUE(reaches(edits, 2));

  std::filesystem::remove(path);
  EXPECT_TRUE(reaches(edits, 2));
  write_text(path, "[A]\nx=5\n");  // and written anew
  EXPECT_TRUE(reaches(edits, 3));
}

TEST(SettingsWatch, AFileThatCannotBeReadIsToldOnStandardErrorOnly) {
  tvx::testing::TempFiles folder;
  const std::string path = folder.write("watched.Cfg", "[A]\nx=1\n");
  std::atomic<int> edits{0};
  SettingsWatch watch(path, [&] { ++edits; });
  ::testing::internal::CaptureStderr();
  std::filesystem::remove(path);
  ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0600), 0);
  std::filesystem::rename(folder.path("fifo"), path);  // a FIFO where the file was
  EXPECT_TRUE(reaches(edits, 0));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the settings file " + path + " changed but it is not a regular file"), std::string::npos)
      << said;
  EXPECT_NE(said.find("the program keeps its settings"), std::string::npos) << said;
}

}  // namespace
}  // namespace tvx::app
