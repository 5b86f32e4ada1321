// The colour table and the fixed texts, and font sections written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "library/tavix.h"
#include "library/tests/temp_files.h"

namespace {

using tvx::testing::TempFiles;

// Lookup is exact: any difference in case, trailing blanks, an unknown name, an empty string or
// null all give index 0, white.
TEST(Colors, NamesRoundTripAndUnknownNamesAreWhite) {
  ASSERT_EQ(TVX_COLORCOUNT(), 16);
  for (int i = 0; i < TVX_COLORCOUNT(); ++i) {
    const std::string name = TVX_COLORNAME(i);
    EXPECT_EQ(TVX_COLORA2I(name.c_str()), i) << name;
    EXPECT_EQ(TVX_COLORNAME(TVX_COLORA2I(name.c_str())), name);
  }
  for (const char* unknown : {"Black", "BLACK", "black ", "", "grey", "neutral"}) {
    EXPECT_EQ(TVX_COLORA2I(unknown), 0) << unknown;
  }
  EXPECT_EQ(TVX_COLORA2I(nullptr), 0);
}

TEST(Colors, ValuesAreThePlatformColours) {
  // Table index to platform colour constant, in the order the names are listed.
  const LONG values[16] = {CLR_WHITE,    CLR_PALEGRAY, CLR_BLUE,     CLR_RED,       CLR_PINK,     CLR_GREEN,
                           CLR_CYAN,     CLR_YELLOW,   CLR_DARKGRAY, CLR_DARKBLUE,  CLR_DARKRED,  CLR_DARKPINK,
                           CLR_DARKGREEN, CLR_DARKCYAN, CLR_BROWN,   CLR_BLACK};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(TVX_COLORVALUE(i), values[i]) << TVX_COLORNAME(i);
    EXPECT_NE(TVX_COLORVALUE(i), CLR_NEUTRAL);
    EXPECT_NE(TVX_COLORVALUE(i), CLR_BACKGROUND);
  }
  EXPECT_STREQ(TVX_COLORNAME(15), "black");
  // An index from outside the table reads as white instead of past the table.
  EXPECT_STREQ(TVX_COLORNAME(16), "white");
  // A negative index also falls back to white.
  EXPECT_EQ(TVX_COLORVALUE(-1), CLR_WHITE);
}

// Strings 0 to 2 are the About texts and 3 to 9 are the font keys in the order saving writes them;
// index 10 is empty.
TEST(Strings, AboutTextsAndFontKeys) {
  EXPECT_NE(std::string(TVX_STRINGS(0)).find("Tavix"), std::string::npos);
  EXPECT_STRNE(TVX_STRINGS(1), "");
  const std::string contact = TVX_STRINGS(2);
  EXPECT_EQ(std::count(contact.begin(), contact.end(), '\n'), 1);
  const char* keys[] = {"fsSelection", "lMatch", "szFacename", "idRegistry", "lMaxBaselineExt", "lAveCharWidth",
                        "fsType"};
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(TVX_STRINGS(3 + i), keys[i]);
  EXPECT_STREQ(TVX_STRINGS(10), "");
}

// The 0x5A fill makes any field the loader leaves alone show up as a mismatch in the callers'
// checks.
FATTRS load(const std::string& path, const char* section) {
  FATTRS font;
  std::memset(&font, 0x5A, sizeof font);  // loading must set every field
  INIFILE reader(path.c_str(), "rt");
  TVX_LOADFONTCFG(section, &font, &reader);
  return font;
}

// usRecordLength, usCodePage and fsFontUse have no key among TVX_STRINGS 3 to 9, yet loading still
// gives them these fixed values.
void expect_builtin(const FATTRS& font) {
  EXPECT_EQ(font.usRecordLength, 56);
  EXPECT_EQ(font.fsSelection, 0);
  EXPECT_EQ(font.lMatch, 0);
  EXPECT_STREQ(font.szFacename, "Helv");
  EXPECT_EQ(font.idRegistry, 0);
  EXPECT_EQ(font.usCodePage, 0);
  EXPECT_EQ(font.lMaxBaselineExt, 13);
  EXPECT_EQ(font.lAveCharWidth, 5);
  EXPECT_EQ(font.fsType, 0);
  EXPECT_EQ(font.fsFontUse, FATTR_FONTUSE_NOMIX);
}

// A null reader, an absent file, a file with only another section, and keys with empty values all
// give the built-in font.
TEST(FontSection, BuiltInFontWhenThereIsNothingToRead) {
  TempFiles files;
  FATTRS font;
  TVX_LOADFONTCFG("desc_font", &font, nullptr);
  expect_builtin(font);
  expect_builtin(load(files.path("absent.Cfg"), "desc_font"));
  expect_builtin(load(files.write("other.Cfg", "[pipe_font]\nszFacename=Courier\n"), "desc_font"));
  // Empty values count as missing.
  expect_builtin(load(files.write("empty.Cfg", "[desc_font]\nlMaxBaselineExt=\nszFacename=\n"), "desc_font"));
}

// Each key present replaces only its own field; the rest keep the built-in values.
TEST(FontSection, OnlyTheFaceNameGiven) {
  TempFiles files;
  const FATTRS font = load(files.write("face.Cfg", "[desc_font]\nszFacename=Courier\n"), "desc_font");
  EXPECT_STREQ(font.szFacename, "Courier");
  EXPECT_EQ(font.lMaxBaselineExt, 13);
  EXPECT_EQ(font.lAveCharWidth, 5);
  EXPECT_EQ(font.fsSelection, 0);
}

// Saving writes the header, the seven keys in TVX_STRINGS 3 to 9 order and a blank line;
// usCodePage and fsFontUse are not written.
TEST(FontSection, SavingTheBuiltInFontWritesTheSectionExactly) {
  TempFiles files;
  FATTRS font;
  TVX_LOADFONTCFG("pipe_font", &font, nullptr);
  const std::string path = files.path("saved.Cfg");
  FILE* file = std::fopen(path.c_str(), "wt");
  ASSERT_NE(file, nullptr);
  TVX_SAVEFONTCFG("pipe_font", &font, file);
  std::fclose(file);
  char text[512] = {};
  file = std::fopen(path.c_str(), "rt");
  // Reads at most 511 bytes and terminates the text after the bytes actually read.
  text[std::fread(text, 1, sizeof text - 1, file)] = '\0';
  std::fclose(file);
  EXPECT_STREQ(text,
               "[pipe_font]\nfsSelection=0\nlMatch=0\nszFacename=Helv\nidRegistry=0\n"
               "lMaxBaselineExt=13\nlAveCharWidth=5\nfsType=0\n\n");
}

TEST(FontSection, SavedSectionsReadBackUnchanged) {
  FATTRS first;
  TVX_LOADFONTCFG("a", &first, nullptr);
  first.fsSelection = FATTR_SEL_BOLD | FATTR_SEL_ITALIC;
  first.lMatch = -123456;
  std::strcpy(first.szFacename, "DejaVu Sans Condensed");
  first.idRegistry = 65535;
  first.lMaxBaselineExt = 24;
  first.lAveCharWidth = 11;
  first.fsType = 0x8000;
  FATTRS second;
  TVX_LOADFONTCFG("b", &second, nullptr);
  std::memset(second.szFacename, 'F', sizeof second.szFacename);  // filled to the last byte

  TempFiles files;
  const std::string path = files.path("fonts.Cfg");
  FILE* file = std::fopen(path.c_str(), "wt");
  TVX_SAVEFONTCFG("a", &first, file);
  TVX_SAVEFONTCFG("b", &second, file);
  std::fclose(file);

  const FATTRS a = load(path, "a");
  EXPECT_EQ(std::memcmp(&a, &first, sizeof a), 0);
  const FATTRS b = load(path, "b");
  EXPECT_EQ(std::string(b.szFacename), std::string(31, 'F'));
}

// The 40-character name keeps 31 characters, and the key after it is still read.
TEST(FontSection, LongFaceNameIsCutTo31Characters) {
  TempFiles files;
  const std::string face(40, 'x');
  const FATTRS font = load(files.write("long.Cfg", "[f]\nszFacename=" + face + "\nfsType=2\n"), "f");
  EXPECT_EQ(std::string(font.szFacename), face.substr(0, 31));
  EXPECT_EQ(font.fsType, 2);
}

}  // namespace
