// The Tavix_CD section: built-in defaults without a file, off and 0 for missing keys, the
// drive letter's rules, and the exact text written back, empty last line included.
#include "cd/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "library/tests/temp_files.h"

namespace tvx::cd {
namespace {

// The file is read in binary mode so that line endings are compared byte for byte against the
// expected text.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CdSettings, NoFileGivesTheBuiltInDefaultsAndABareSectionGivesZeros) {
  tvx::testing::TempFiles files;
  // The second argument is the detected drive letter, which is kept whenever the file supplies
  // none.
  const Settings none = read_settings(files.path("missing.Cfg").c_str(), 'E');
  EXPECT_EQ(none.topmost, 1);
  EXPECT_TRUE(none.autoplay);
  EXPECT_TRUE(none.digital_playback);
  EXPECT_EQ(none.drive_letter, 'E');

  // A section with no keys turns numbers to 0 and flags off, except digital playback; the drive
  // still falls back to the detected letter.
  const Settings bare = read_settings(files.write("bare.Cfg", "[Tavix_CD]\n").c_str(), 'E');
  EXPECT_EQ(bare.topmost, 0);
  EXPECT_FALSE(bare.autoplay);
  EXPECT_TRUE(bare.digital_playback);  // on unless the file says no
  EXPECT_EQ(bare.drive_letter, 'E');
  EXPECT_EQ(bare.x, 0);
  EXPECT_FALSE(bare.monochrome || bare.large || bare.lock || bare.autodetect);
}

TEST(CdSettings, ValuesAreReadByTheirExactRules) {
  struct Case {
    const char* what;
    const char* text;
    char letter;  // expected drive, detected being F
    int time_mode, topmost, corner, order;
    bool monochrome, digital;
  };
  // A letter is stored in upper case, but autodetect, an empty value or a non-letter keeps the
  // detected drive. A flag turns on only for lowercase "yes", and digital playback turns off only
  // for "no". Time mode, topmost and track order keep their two low bits (5 gives 1, 6 gives 2, 7
  // gives 3). A corner of 5 or -1 gives 0, and " +2" reads as 2.
  const Case cases[] = {
      {"lower-case letter, autodetect off", "driveletter=e\nautodetectdrive=no\n", 'E', 0, 0, 0, 0, false, true},
      {"autodetect ignores the letter", "driveletter=e\nautodetectdrive=yes\n", 'F', 0, 0, 0, 0, false, true},
      {"an empty letter keeps the detected drive", "driveletter=\n", 'F', 0, 0, 0, 0, false, true},
      {"a letter that is no letter", "driveletter=4\n", 'F', 0, 0, 0, 0, false, true},
      {"capital YES is off; digital off only by no", "monochrome=YES\ndigitalplayback=no\n", 'F', 0, 0, 0, 0, false,
       false},
      {"two low bits; corner out of range", "timemode=5\ntopmost=6\ntrackorder=7\ncornerbind=5\n", 'F', 1, 2, 0, 3,
       false, true},
      {"signs and blanks", "timemode= +2\ncornerbind=-1\nmonochrome=yes\ndigitalplayback=maybe\n", 'F', 2, 0, 0, 0,
       true, true},
  };
  tvx::testing::TempFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Settings s = read_settings(files.write("cd.Cfg", std::string("[Tavix_CD]\n") + c.text).c_str(), 'F');
    EXPECT_EQ(s.drive_letter, c.letter);
    EXPECT_EQ(s.time_mode, c.time_mode);
    EXPECT_EQ(s.topmost, c.topmost);
    EXPECT_EQ(s.corner, c.corner);
    EXPECT_EQ(s.track_order, c.order);
    EXPECT_EQ(s.monochrome, c.monochrome);
    EXPECT_EQ(s.digital_playback, c.digital);
  }
}

TEST(CdSettings, WrittenTextIsExactAndReadsBackTheSame) {
  Settings s;
  s.x = -1;
  s.y = -1;
  s.time_mode = 0;
  s.topmost = 0;
  s.large = true;
  s.corner = 3;
  s.drive_letter = 'E';
  s.autoplay = true;
  s.track_order = 0;
  // Keys are written in a fixed order, flags as yes/no, and the section ends with an extra empty
  // line.
  const std::string expected =
      "[Tavix_CD]\nx=-1\ny=-1\ntimemode=0\ntopmost=0\nmonochrome=no\nlargesize=yes\ncornerbind=3\nlockposition=no\n"
      "driveletter=E\nautodetectdrive=no\nautoplayinserted=yes\ntrackorder=0\ndigitalplayback=yes\n\n";
  EXPECT_EQ(settings_text(s), expected);

  tvx::testing::TempFiles files;
  const std::string path = files.path("tvx_cd.Cfg");
  ASSERT_TRUE(write_settings(path.c_str(), s));
  EXPECT_EQ(read_file(path), expected);
  // Every field survives the round trip, byte for byte.
  Settings other;
  other.x = 812;
  other.y = 3;
  other.time_mode = 3;
  other.topmost = 2;
  other.monochrome = other.lock = other.autodetect = true;
  other.autoplay = other.digital_playback = false;
  other.corner = 4;
  other.track_order = 2;
  other.drive_letter = 'G';
  ASSERT_TRUE(write_settings(path.c_str(), other));
  const std::string written = read_file(path);
  const Settings back = read_settings(path.c_str(), 'D');
  EXPECT_EQ(back.drive_letter, 'D');  // autodetect on: the letter is not read
  // Because autodetect was on, only the letter failed to come back; once it is restored to G, the
  // text matches what was written, so every other field survived the round trip.
  Settings again = back;
  again.drive_letter = 'G';
  EXPECT_EQ(settings_text(again), written);
}

}  // namespace
}  // namespace tvx::cd
