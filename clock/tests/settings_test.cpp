// The Tavix_Clock section: built-in defaults without a file, off and 0 for missing keys,
// exact switch words, ranges, and the exact text written back (atomic, owner-only).
#include "clock/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/tests/temp_files.h"

namespace tvx::clk {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Settings, NoFileGivesTheBuiltInDefaultsAndABareSectionGivesZeros) {
  tvx::testing::TempFiles files;
  const Settings none = read_settings(files.path("missing.Cfg").c_str());
  EXPECT_EQ(none.topmost, 1);
  EXPECT_TRUE(none.seconds);
  EXPECT_FALSE(none.large || none.monochrome || none.twelve_hour || none.lock);
  EXPECT_EQ(none.corner, 0);

  // A folder at the path is no file either.
  std::filesystem::create_directory(files.path("folder.Cfg"));
  const Settings folder = read_settings(files.path("folder.Cfg").c_str());
  EXPECT_EQ(folder.topmost, 1);
  EXPECT_TRUE(folder.seconds);

  const Settings bare = read_settings(files.write("bare.Cfg", "[Tavix_Clock]\n").c_str());
  EXPECT_EQ(bare.topmost, 0);
  EXPECT_FALSE(bare.seconds);
  EXPECT_EQ(bare.x, 0);
  EXPECT_EQ(bare.corner, 0);
}

TEST(Settings, ValuesAreReadByTheirExactRules) {
  tvx::testing::TempFiles files;
  const Settings s = read_settings(files
                                       .write("clock.Cfg",
                                              "[Other]\nx=99\n"
                                              "[Tavix_Clock]\n"
                                              "x= -12px\ny=+40\ntopmost=6\nmonochrome=yes\nlargesize=YES\n"
                                              "12hmode=yes \nseconds=Yes\nlockposition=yes;no\ncornerbind=5\n")
                                       .c_str());
  EXPECT_EQ(s.x, -12);
  EXPECT_EQ(s.y, 40);
  EXPECT_EQ(s.topmost, 2);  // only the two low bits count
  EXPECT_TRUE(s.monochrome);
  EXPECT_FALSE(s.large);       // "yes" is compared exactly
  EXPECT_TRUE(s.twelve_hour);  // trailing blanks are not part of the value
  EXPECT_FALSE(s.seconds);
  EXPECT_FALSE(s.lock);    // a ";" right after a character stays in the value
  EXPECT_EQ(s.corner, 0);  // outside 0-4

  const Settings huge = read_settings(
      files.write("huge.Cfg", "[Tavix_Clock]\nx=99999999999999\ny=-99999999999999\ncornerbind=-1\ntopmost=-1\n")
          .c_str());
  EXPECT_EQ(huge.x, 2147483647);
  EXPECT_EQ(huge.y, -2147483647 - 1);
  EXPECT_EQ(huge.corner, 0);
  EXPECT_EQ(huge.topmost, 3);
}

TEST(Settings, WritesTheExactSectionOwnerOnlyAndReadsItBack) {
  tvx::testing::TempFiles files;
  Settings s;
  s.x = -1;
  s.y = 743;
  s.topmost = 3;
  s.large = true;
  s.twelve_hour = true;
  s.seconds = false;
  s.lock = true;
  s.corner = 1;
  EXPECT_FALSE(write_settings(files.path("sub/tvx_clock.Cfg").c_str(), s));  // no folder is made for it
  const std::string path = files.path("tvx_clock.Cfg");
  ASSERT_TRUE(write_settings(path.c_str(), s));
  EXPECT_EQ(read_file(path),
            "[Tavix_Clock]\nx=-1\ny=743\ntopmost=3\nmonochrome=no\nlargesize=yes\n12hmode=yes\nseconds=no\n"
            "lockposition=yes\ncornerbind=1\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const Settings back = read_settings(path.c_str());
  EXPECT_EQ(settings_text(back), settings_text(s));
}

}  // namespace
}  // namespace tvx::clk
