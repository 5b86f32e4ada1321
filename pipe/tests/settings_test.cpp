// Bar-wide settings, names and error texts: how values in the file map to settings, what a
// missing file or key gives, the exact text written back, and error texts that never act
// as formats.
#include "pipe/core/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "pipe/core/config_io.h"
#include "pipe/tests/support.h"

namespace tvx::pipe {
namespace {

using test::TempFolder;

// Each call gets its own temporary folder and fresh built-in settings, so no case sees values left
// by another; the folder and its file are removed when the helper returns.
Settings read_settings(const std::string& file_text) {
  TempFolder folder;
  Settings s = builtin_settings();
  load_configuration(folder.write("t.cfg", file_text).c_str(), s, true);
  return s;
}

TEST(BarSettings, MissingFileKeepsTheBuiltInValues) {
  Settings s = builtin_settings();
  // An absent file gives an empty result from load_configuration and leaves every built-in value
  // below as it was.
  EXPECT_TRUE(load_configuration("/nonexistent/tvx_pipe.Cfg", s, true).empty());
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.orientation, 1);
  EXPECT_EQ(s.topmost, 1);
  EXPECT_EQ(s.cellcolor, 15);
  EXPECT_EQ(s.textcolor, 0);
  EXPECT_EQ(s.customsize, 20);
  EXPECT_STREQ(s.pipe_font.szFacename, "Helv");
  EXPECT_EQ(s.pipe_font.lMaxBaselineExt, 13);
}

TEST(BarSettings, ValuesAreMaskedAndRangeChecked) {
  // The pointer to a LONG member lets one loop check a different field per line, e.g.
  // &Settings::cornerbind.
  struct Case {
    const char* line;
    LONG Settings::*field;
    LONG expected;
  } cases[] = {
      {"cornerbind=7", &Settings::cornerbind, 0},
      {"cornerbind=-1", &Settings::cornerbind, 0},
      {"cornerbind=4", &Settings::cornerbind, 4},
      {"cornerbind=65538", &Settings::cornerbind, 2},  // taken as a 16-bit number
      {"size=6", &Settings::size, 2},
      {"topmost=5", &Settings::topmost, 1},
      {"orientation=2", &Settings::orientation, 0},
      {"customsize=0", &Settings::customsize, 20},
      {"customsize=-3", &Settings::customsize, 20},
      {"customsize=64", &Settings::customsize, 64},
      {"x=99999999999", &Settings::x, INT32_MAX},
      {"y=-17", &Settings::y, -17},
      {"orientation=", &Settings::orientation, 0},
  };
  for (const Case& c : cases) {
    // Each line is put under the [Tavix_Piper] heading, since keys outside it are not read as bar
    // settings.
    const Settings s = read_settings(std::string("[Tavix_Piper]\n") + c.line + "\n");
    EXPECT_EQ(s.*c.field, c.expected) << c.line;
  }
}

TEST(BarSettings, AReadableFileWithoutNumbersGivesZeroes) {
  // Words where numbers are expected read as 0, not as the built-in values.
  const Settings s = read_settings("[Tavix_Piper]\nlockposition=YES\ncellcolor=Red\n");
  EXPECT_EQ(s.topmost, 0);       // No
  EXPECT_EQ(s.orientation, 0);   // Left
  EXPECT_FALSE(s.lockposition);  // only "yes" locks
  EXPECT_EQ(s.cellcolor, 0);     // an unknown name is white
  EXPECT_EQ(s.textcolor, 0);
}

TEST(NamesAndErrors, ListedNamesReplaceTheFirstOnesAndEmptyErrorsKeepTheirs) {
  // The week list names only two days, so only the first two are replaced and day 2 keeps its
  // built-in name. The thirteenth month name has no slot. An empty error text keeps its built-in
  // text.
  const Settings s = read_settings(
      "[misc]\nweek=So,Mo\nmonth=Januar,Februar,Maerz,April,Mai,Juni,Juli,August,September,Oktober,November,"
      "Dezember,Extra\n[errors]\nAPM_CantInit=\nP3E_User=kein Benutzer %s\n");
  EXPECT_STREQ(s.texts.week[0], "So");
  EXPECT_STREQ(s.texts.week[1], "Mo");
  EXPECT_STREQ(s.texts.week[2], "Tue");
  EXPECT_STREQ(s.texts.month[11], "Dezember");
  EXPECT_STREQ(s.texts.errors[APM_CantInit], "APM error");
  EXPECT_STREQ(s.texts.errors[P3E_User], "kein Benutzer %s");
}

TEST(NamesAndErrors, LongNamesAreCutToTheirField) {
  const Settings s = read_settings("[misc]\nweek=" + std::string(100, 'x') + "\n");
  // 100 characters are given but the stored name stops at 31.
  EXPECT_EQ(std::string(s.texts.week[0]), std::string(31, 'x'));
}

// The replaced text is filled only where the built-in text had its one slot: the first %s gets the
// argument, and every other % sequence is copied as written. A null argument fills that slot with
// nothing.
TEST(ErrorTexts, OnlyTheOneSlotOfTheBuiltInTextIsFilled) {
  struct Case {
    int which;
    const char* text;
    const char* argument;
    const char* shown;
  } cases[] = {
      {P3E_User, "no such user: %s", "bob", "no such user: bob"},
      {P3E_User, "%n%x %s %s 100%", "bob", "%n%x bob %s 100%"},
      {P3E_User, "no %d user", "bob", "no %d user"},
      {P3E_Socket, "socket %s %n", "bob", "socket %s %n"},  // its built-in text takes nothing
      {APM_CantInit, "APM %%", nullptr, "APM %%"},
      {P3E_CantReach, "can't reach %s", nullptr, "can't reach "},
  };
  for (const Case& c : cases) {
    SourceTexts texts = builtin_settings().texts;
    // Copying through "%s" puts the case text in as the replaced error text, cut to
    // kErrorTextSize.
    std::snprintf(texts.errors[c.which], kErrorTextSize, "%s", c.text);
    char out[128];
    format_error_text(out, sizeof out, texts, c.which, c.argument);
    EXPECT_STREQ(out, c.shown) << c.text;
  }
  SourceTexts texts = builtin_settings().texts;
  char small[10];
  format_error_text(small, sizeof small, texts, P3E_CantReach, "a-very-long-host-name");
  // A 10-byte buffer holds 9 characters and the terminator, so "can't reach a-very-..." becomes
  // "can't rea".
  EXPECT_STREQ(small, "can't rea");
}

TEST(BarSettings, WriteUsesTheExactTemplate) {
  Settings s = builtin_settings();
  s.lockposition = true;
  s.cellcolor = 9;
  // The buffer is zeroed so the text fmemopen leaves is terminated for EXPECT_STREQ.
  char out[512] = {};
  FILE* mem = fmemopen(out, sizeof out, "w");
  // The position written is the one passed in (612, -1), not s.x and s.y. The colour numbers 9 and
  // 0 come out as the names darkblue and white.
  write_bar_settings(mem, s, 612, -1);
  std::fclose(mem);
  EXPECT_STREQ(out,
               "[Tavix_Piper]\nx=612\ny=-1\norientation=1\nsize=0\ncustomsize=20\ncornerbind=0\ntopmost=1\n"
               "lockposition=yes\ncellcolor=darkblue\ntextcolor=white\n\n[numbers]\ndefault=7,10,10,Mb,Kb,b\n\n");
}

}  // namespace
}  // namespace tvx::pipe
