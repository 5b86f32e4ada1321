// HostRoot paths, the environment override and the small-file reader.
#include "platform/host/root.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

TEST(HostRoot, MapsHostPathsUnderItsFolder) {
  // A "/" root leaves host paths unchanged. A trailing slash on any other root is dropped before
  // joining, so no doubled slash appears.
  EXPECT_EQ(HostRoot("/").path("/proc/stat"), "/proc/stat");
  EXPECT_EQ(HostRoot("/tmp/fx/").path("/proc/stat"), "/tmp/fx/proc/stat");
  EXPECT_EQ(HostRoot("/tmp/fx").path("/"), "/tmp/fx/");
  EXPECT_EQ(HostRoot("/").folder(), "/");
  // folder() strips trailing slashes but keeps "/" itself.
  EXPECT_EQ(HostRoot("/tmp/fx//").folder(), "/tmp/fx");
}

TEST(HostRoot, EnvironmentNamesTheRootAndTestsCanReplaceIt) {
  // setenv is called with overwrite 1, so any value already set is replaced.
  setenv("TVX_HOST_ROOT", "/srv/fixture", 1);
  EXPECT_EQ(HostRoot::from_environment().folder(), "/srv/fixture");
  unsetenv("TVX_HOST_ROOT");
  // With the variable unset, the root falls back to "/".
  EXPECT_EQ(HostRoot::from_environment().folder(), "/");

  // install_host_root returns the root it replaced. Putting that back afterwards keeps this test
  // from changing the root for the ones after it.
  const HostRoot previous = install_host_root(HostRoot("/elsewhere"));
  EXPECT_EQ(host_root().folder(), "/elsewhere");
  install_host_root(previous);
  EXPECT_EQ(host_root().folder(), previous.folder());
}

TEST(ReadFile, ReadsWholeFilesBoundedAndReportsMissingOnes) {
  testing::FixtureTree tree;
  tree.write("/proc/empty", "");
  tree.write("/proc/big", std::string(10000, 'x'));
  // An empty file reads as an empty string, which stays distinct from the missing case that gives
  // nothing.
  EXPECT_EQ(read_file(tree.root(), "/proc/empty"), "");
  EXPECT_EQ(read_file(tree.root(), "/proc/big")->size(), 10000u);
  // A limit of 100 returns only the first 100 of the 10000 bytes.
  EXPECT_EQ(read_file(tree.root(), "/proc/big", 100)->size(), 100u);
  EXPECT_FALSE(read_file(tree.root(), "/proc/missing"));
  EXPECT_FALSE(read_file(tree.root(), "/proc"));  // a folder cannot be read
}

TEST(ReadFile, ReadsTheRealProcfs) {
  // This reads a real procfs file through the real root "/" and expects content.
  const auto text = read_file(HostRoot("/"), "/proc/self/stat");
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->empty());
}

}  // namespace
}  // namespace tvx::host
