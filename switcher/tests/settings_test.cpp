// The configuration file: built-in values without a file, the reading rules key by key, the
// exception list as written and read back, the exact text written, and where West and South
// bars are saved.
#include "switcher/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "library/tavix.h"
#include "library/tests/temp_files.h"

namespace tvx::sw {
namespace {

// Reads in binary mode so that the comparisons against expected text see the exact bytes written,
// line endings included.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The position is passed separately from c.settings, as write_configuration takes it. Every call
// rewrites the same written.Cfg, so each result must be read before the next call.
std::string written(const Configuration& c, LONG x, LONG y, const tvx::testing::TempFiles& files) {
  const std::string path = files.path("written.Cfg");
  FILE* f = std::fopen(path.c_str(), "wb");
  write_configuration(f, c.settings, c.filters, c.exceptions, x, y);
  std::fclose(f);
  return file_text(path);
}

TEST(SwitcherSettings, WithoutAFileTheBuiltInValuesApply) {
  // A path that cannot exist, so every value checked below is a built-in value.
  const Configuration c = read_configuration("/nonexistent/tvx_switcher.Cfg");
  EXPECT_EQ(c.settings.x, 0);
  EXPECT_EQ(c.settings.y, 0);
  EXPECT_EQ(c.settings.size_mode, 0);
  EXPECT_EQ(c.settings.orientation, 0u);
  EXPECT_EQ(c.settings.topmost, 1);
  EXPECT_EQ(c.settings.fixed_cells, 16u);
  EXPECT_FALSE(c.settings.fixed_size);
  EXPECT_EQ(c.settings.custom_size, 22);
  EXPECT_EQ(c.settings.cell_color, 15);
  EXPECT_TRUE(c.filters.exceptions_enabled);
  EXPECT_TRUE(c.filters.hide_pid0 && c.filters.hide_invisible && c.filters.hide_nonjumpable);
  EXPECT_TRUE(c.exceptions.empty());
  EXPECT_STREQ(c.settings.desc_font.szFacename, "Helv");
}

// Each case writes its own section lines after the "[Tavix_Switcher]" header, followed by any
// further sections, into t.Cfg, then reads the file and runs its check lambda.
TEST(SwitcherSettings, ReadingRulesKeyByKey) {
  struct Case {
    const char* what;
    const char* main;  // lines of section Tavix_Switcher
    const char* other; // further sections
    void (*check)(const Configuration&);
  };
  const Case cases[] = {
      {"a file with only x and y", "x=12\ny=-7\n", "",
       [](const Configuration& c) {
         EXPECT_EQ(c.settings.x, 12);
         EXPECT_EQ(c.settings.y, -7);
         // Once a file exists, missing switches read as zero or off: topmost 0 and fixedcells 0
         // instead of the built-in 1 and 16, and exceptions off. The other_filters switches stay
         // on and the cell colour stays 15.
         EXPECT_EQ(c.settings.topmost, 0);
         EXPECT_EQ(c.settings.fixed_cells, 0u);
         EXPECT_FALSE(c.filters.exceptions_enabled);
         EXPECT_TRUE(c.filters.hide_pid0 && c.filters.hide_invisible && c.filters.hide_nonjumpable);
         EXPECT_EQ(c.settings.cell_color, 15);
       }},
      {"out-of-range values", "cornerbind=7\nsize=6\nfixedcells=300\ncustomsize=0\nlockposition=Yes\norientation=5\ntopmost=6\n", "",
       [](const Configuration& c) {
         // Traced results: cornerbind 7 gives 0, size 6 gives 2, fixedcells 300 gives 44,
         // customsize 0 gives 22, orientation 5 gives 1 and topmost 6 gives 2. "Yes" does not
         // count as yes, because the comparison is case-sensitive.
         EXPECT_EQ(c.settings.corner, 0);
         EXPECT_EQ(c.settings.size_mode, 2);
         EXPECT_EQ(c.settings.fixed_cells, 44u);
         EXPECT_EQ(c.settings.custom_size, 22);
         EXPECT_FALSE(c.settings.lock);
         EXPECT_EQ(c.settings.orientation, 1u);
         EXPECT_EQ(c.settings.topmost, 2);
       }},
      {"negative corner, numbers with tails, switches", "cornerbind=-1\ncustomsize=40px\nx=99999999999\nswapbuttons=yes\nswitchlisttitles=yes\nfixedsize=yes\n", "",
       [](const Configuration& c) {
         // A negative corner reads as 0, "40px" gives its leading 40, and an x beyond 32 bits is
         // held at 2147483647 rather than wrapping.
         EXPECT_EQ(c.settings.corner, 0);
         EXPECT_EQ(c.settings.custom_size, 40);
         EXPECT_EQ(c.settings.x, 2147483647);
         EXPECT_TRUE(c.settings.swap_buttons && c.settings.switch_list_titles && c.settings.fixed_size);
       }},
      {"colours by name, unknown ones give white", "cellcolor=darkgray\n", "",
       [](const Configuration& c) { EXPECT_STREQ(TVX_COLORNAME(c.settings.cell_color), "darkgray"); }},
      {"unknown colour", "cellcolor=mauve\n", "", [](const Configuration& c) { EXPECT_EQ(c.settings.cell_color, 0); }},
      {"filters off only when they say something else than yes", "", "[other_filters]\npid=no\nvisibility=YES\njump=\n",
       [](const Configuration& c) {
         // "no", "YES" and an empty value each turn a filter off; only the exact text "yes" keeps
         // one on.
         EXPECT_FALSE(c.filters.hide_pid0);
         EXPECT_FALSE(c.filters.hide_invisible);
         EXPECT_FALSE(c.filters.hide_nonjumpable);
       }},
      {"a count with gaps gives empty exceptions, which match everything", "",
       "[hidefilter]\nenabled=yes\ncount=3\n000=Edit,1\n002=xterm,6\n",
       [](const Configuration& c) {
         // With count 3 and no key 001, entry 1 comes back with an empty text, length 0 and flags
         // 0, even though store refuses such texts. Length is recomputed from the text, so "xterm"
         // has length 5.
         EXPECT_TRUE(c.filters.exceptions_enabled);
         ASSERT_EQ(c.exceptions.size(), 3u);
         EXPECT_STREQ(c.exceptions[0].text, "Edit");
         EXPECT_EQ(c.exceptions[0].flags, 1);
         EXPECT_STREQ(c.exceptions[1].text, "");
         EXPECT_EQ(c.exceptions[1].length, 0);
         EXPECT_EQ(c.exceptions[1].flags, 0);
         EXPECT_STREQ(c.exceptions[2].text, "xterm");
         EXPECT_EQ(c.exceptions[2].length, 5);
         EXPECT_EQ(c.exceptions[2].flags, 6);
       }},
      {"a comma in a text: the part before it is the text, the next item the flags", "",
       "[hidefilter]\ncount=1\n000=a, b,12,7\n",
       [](const Configuration& c) {
         ASSERT_EQ(c.exceptions.size(), 1u);
         // The text ends at the first comma. The flags come from the next item only, so " b" gives
         // 0, and "12" and "7" are ignored.
         EXPECT_STREQ(c.exceptions[0].text, "a");
         EXPECT_EQ(c.exceptions[0].flags, 0);  // " b" has no digits
       }},
      {"hostile counts give no list", "", "[hidefilter]\ncount=2147483647\n000=a,1\n",
       [](const Configuration& c) { EXPECT_TRUE(c.exceptions.empty()); }},
      {"negative count", "", "[hidefilter]\ncount=-3\n000=a,1\n", [](const Configuration& c) { EXPECT_TRUE(c.exceptions.empty()); }},
      {"the first line of a key wins, a bare key has no value, only the first section counts", "",
       "[hidefilter]\ncount=3\n000\n001 =b,2\n0=x\n01=y\n000=late\n001=c,4\n[hidefilter]\n002=other,1\n",
       [](const Configuration& c) {
         // The bare "000" is the first line for that key and gives an empty text. "001 =b,2" still
         // counts as key 001. "0" and "01" are other keys, the later 000 and 001 lines lose, and
         // the second [hidefilter] section is not read, so entry 2 is empty.
         ASSERT_EQ(c.exceptions.size(), 3u);
         EXPECT_STREQ(c.exceptions[0].text, "");
         EXPECT_STREQ(c.exceptions[1].text, "b");
         EXPECT_EQ(c.exceptions[1].flags, 2);
         EXPECT_STREQ(c.exceptions[2].text, "");
       }},
  };
  // One temporary folder serves every case; each case overwrites t.Cfg.
  tvx::testing::TempFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = files.write("t.Cfg", std::string("[Tavix_Switcher]\n") + c.main + c.other);
    c.check(read_configuration(path.c_str()));
  }
}

TEST(SwitcherSettings, LongExceptionTextsAreCutAndKeysGrowToFourDigits) {
  tvx::testing::TempFiles files;
  // Keys 000 to 999 have three digits and 1000 has four. Only the first and last keys are present,
  // so entries 1 to 999 read as empty.
  std::string text = "[hidefilter]\nenabled=yes\ncount=1001\n000=" + std::string(120, 'x') + ",5\n1000=last,2\n";
  const Configuration c = read_configuration(files.write("t.Cfg", text).c_str());
  ASSERT_EQ(c.exceptions.size(), 1001u);
  EXPECT_EQ(std::string(c.exceptions[0].text), std::string(95, 'x'));
  EXPECT_EQ(c.exceptions[0].length, 95);
  EXPECT_EQ(c.exceptions[0].flags, 5);
  EXPECT_STREQ(c.exceptions[1000].text, "last");
  const std::string out = written(c, 0, 0, files);
  // Expects the empty entry 999 to be written as "999=,0" and the four-digit key 1000 to follow
  // it, and the section to end with a blank line.
  EXPECT_NE(out.find("\n999=,0\n1000=last,2\n\n"), std::string::npos);
}

TEST(SwitcherSettings, TheLongestListLoadsWithoutAScanOfTheFilePerKey) {
  tvx::testing::TempFiles files;
  const size_t count = ExceptionList::kMaxEntries;
  std::string text = "[hidefilter]\ncount=" + std::to_string(count);
  char line[32];
  for (size_t i = 0; i < count; ++i) {
    // Each key has at least three digits and carries flags i % 7; entry 13, for example, is
    // written as "013=t13,6".
    std::snprintf(line, sizeof line, "\n%03zu=t%zu,%zu", i, i, i % 7);
    text += line;
  }
  const Configuration c = read_configuration(files.write("t.Cfg", text + "\n").c_str());
  ASSERT_EQ(c.exceptions.size(), count);
  EXPECT_STREQ(c.exceptions[count - 1].text, ("t" + std::to_string(count - 1)).c_str());
  EXPECT_EQ(c.exceptions[count - 1].flags, LONG((count - 1) % 7));
}

TEST(SwitcherSettings, TheFileIsWrittenToTheLetterAndReadBackByteForByte) {
  Configuration c = read_configuration("/nonexistent");
  // Each value here differs from the built-in one, so the expected text shows each key being
  // written from the settings.
  c.settings.orientation = 2;
  c.settings.size_mode = 3;
  c.settings.custom_size = 40;
  c.settings.corner = 4;
  c.settings.topmost = 3;
  c.settings.lock = true;
  c.settings.switch_list_titles = true;
  c.settings.cell_color = 8;
  c.settings.fixed_cells = 7;
  c.filters.hide_invisible = false;
  ExceptionEntry a, b;
  set_text(a, "Edit");
  a.flags = EXC_BAR_ALWAYS | EXC_HIDE_TASKLIST;
  set_text(b, "xterm, the terminal");
  b.flags = EXC_EXECUTABLE;
  c.exceptions = {a, b};

  tvx::testing::TempFiles files;
  // x and y come from the arguments (300, -4), not from the settings, and appear first in the
  // section.
  const std::string text = written(c, 300, -4, files);
  // Exception flags are written as numbers (EXC_BAR_ALWAYS | EXC_HIDE_TASKLIST as 5,
  // EXC_EXECUTABLE as 16), colour 8 is written by its name, and each section ends with a blank
  // line.
  const std::string expected =
      "[Tavix_Switcher]\nx=300\ny=-4\norientation=2\nsize=3\ncustomsize=40\ncornerbind=4\ntopmost=3\n"
      "lockposition=yes\nswapbuttons=no\nswitchlisttitles=yes\ncellcolor=darkgray\nfixedsize=no\nfixedcells=7\n\n"
      "[hidefilter]\nenabled=yes\ncount=2\n000=Edit,5\n001=xterm, the terminal,16\n\n"
      "[other_filters]\npid=yes\nvisibility=no\njump=yes\n\n"
      "[desc_font]\nfsSelection=0\nlMatch=0\nszFacename=Helv\nidRegistry=0\nlMaxBaselineExt=13\nlAveCharWidth=5\n"
      "fsType=0\n\n";
  EXPECT_EQ(text, expected);

  // Read back: the comma cut the second text; written again, everything else is the same.
  const Configuration back = read_configuration(files.write("back.Cfg", text).c_str());
  ASSERT_EQ(back.exceptions.size(), 2u);
  // The text is cut at its first comma; the flags item " the terminal" has no digits and gives 0.
  EXPECT_STREQ(back.exceptions[1].text, "xterm");
  EXPECT_EQ(back.exceptions[1].flags, 0);
  const std::string again = written(back, back.settings.x, back.settings.y, files);
  std::string expected_again = expected;
  // 26 is the length of "001=xterm, the terminal,16", so only the second exception's line is
  // replaced.
  expected_again.replace(expected_again.find("001=xterm, the terminal,16"), 26, "001=xterm,0");
  EXPECT_EQ(again, expected_again);
  // And a file without such texts comes back byte for byte.
  const Configuration third = read_configuration(files.write("third.Cfg", again).c_str());
  // With no comma left in any text, reading and writing again reproduces the file exactly.
  EXPECT_EQ(written(third, third.settings.x, third.settings.y, files), again);
}

TEST(SwitcherSettings, WestAndSouthBarsAreSavedAtTheirFarEnd) {
  // South, 5 cells of 22 at y = 500: 122 high, saved at 610; West likewise in x.
  EXPECT_EQ(saved_position(40, 500, 26, 122, 1).y, 610);
  EXPECT_EQ(saved_position(40, 500, 26, 122, 1).x, 40);
  // West (2) moves x the same way, to 300 + 122 - 12 = 410; East (0) and North (3) keep their
  // position.
  EXPECT_EQ(saved_position(300, 8, 122, 26, 2).x, 410);
  EXPECT_EQ(saved_position(300, 8, 122, 26, 0).x, 300);
  EXPECT_EQ(saved_position(300, 8, 122, 26, 3).y, 8);
  // 2147483640 + 1000 - 12 does not fit in 32 bits; the result is held at the largest value
  // instead of wrapping.
  EXPECT_EQ(saved_position(2147483640, 0, 1000, 26, 2).x, 2147483647);  // no overflow
}

}  // namespace
}  // namespace tvx::sw
