// The configuration file reader: cleaning of single lines, lookups in a small file that
// holds every tricky construction, over-long lines, and hostile files and bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "library/tavix.h"
#include "library/tests/temp_files.h"
#include "platform/app/user_files.h"

namespace {

using tvx::testing::TempFiles;
using namespace std::string_literals;

constexpr const char* kDefault = "DEFAULT";

// What GET returns, with the caller's default shown as itself.
std::string get(INIFILE& reader, const char* section, const char* key) {
  const char* value = reader.GET(section, key, kDefault);
  return value == nullptr ? "(null)" : value;
}

TEST(IniRead, CleansOneLine) {
  struct Case {
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"  \tkey=v  \t\r\n", "key=v"},
      {"; a comment", ""},
      {"   ; an indented comment", ""},
      {"value ;comment", "value"},
      {"value\t;comment", "value"},
      {"a;b ;c", "a;b ;c"},  // only the first ";" is looked at
      {"[sect] ;comment", "[sect]"},
      {"   \n", ""},
      {"\r\n", ""},
      {"last line without line feed", "last line without line feed"},
      {"", ""},
  };
  TempFiles files;
  for (const Case& c : cases) {
    INIFILE reader(files.write("line", c.bytes).c_str(), "rt");
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(reader.READ(), c.expected) << "line: " << c.bytes;
    EXPECT_STREQ(reader.READ(), "") << "end of file after: " << c.bytes;
  }
}

constexpr const char* kFixture =
    "[s]\n"
    "a = b\n"
    "c=value ;comment\n"
    "d=x;y ;z\n"
    "   ; a whole comment\n"
    "e=\n"
    "tab\t=\tv\n"
    "crlf=w\r\n"
    "key\n"
    "key=shadowed\n"
    "dup=first\n"
    "dup=second\n"
    "Cap=1\n"
    "[half\n"
    "after_half=1\n"
    "[s]\n"
    "late=1\n"
    "\n"
    "[t] ; comment\n"
    "t1=yes\n"
    "[ sp ]\n"
    "k=1\n"
    "[last]\n"
    "nolf=end";

TEST(IniGet, FindsKeysAsTheFileSyntaxSays) {
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"s", "a", " b"},            // blank before "=" leaves the key, blank after it stays
      {"s", "c", "value"},         // comment after a blank
      {"s", "d", "x;y ;z"},        // ";" after a character stays, and so does the rest
      {"s", "e", ""},              // empty value, not the default
      {"s", "tab", "\tv"},
      {"s", "crlf", "w"},
      {"s", "key", kDefault},      // a bare key line ends the search without a value
      {"s", "dup", "first"},
      {"s", "cap", kDefault},
      {"s", "Cap", "1"},
      {"s", "after_half", kDefault},  // "[" without "]" ends the section
      {"s", "late", kDefault},        // only the first section of a name is searched
      {"t", "t1", "yes"},
      {" sp ", "k", "1"},
      {"sp", "k", kDefault},
      {"last", "nolf", "end"},
      {"missing", "a", kDefault},
      {"s", "; a whole comment", kDefault},
  };
  TempFiles files;
  INIFILE reader(files.write("fixture.Cfg", kFixture).c_str(), "rt");
  ASSERT_TRUE(reader.is_open());
  for (const Case& c : cases) {
    EXPECT_EQ(get(reader, c.section, c.key), c.expected) << "[" << c.section << "] " << c.key;
  }
  // In reverse order too: every GET starts from the top.
  for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
    EXPECT_EQ(get(reader, it->section, it->key), it->expected) << "[" << it->section << "] " << it->key;
  }
  EXPECT_EQ(reader.GET("s", "missing", nullptr), nullptr);
}

TEST(IniGet, GetNextGoesOnInTheSameSection) {
  TempFiles files;
  INIFILE reader(files.write("fixture.Cfg", kFixture).c_str(), "rt");
  EXPECT_STREQ(reader.GET("s", "c", nullptr), "value");
  EXPECT_STREQ(reader.GETNEXT("dup"), "first");
  EXPECT_STREQ(reader.GETNEXT("dup"), "second");
  EXPECT_EQ(reader.GETNEXT("dup"), nullptr);  // the next header ends the section
}

TEST(IniGet, LongLinesKeepTheirFirst255CharactersAndSkipTheRest) {
  TempFiles files;
  // 255 characters; "tail=1" beyond them is no line of its own.
  const std::string line = "pad=" + std::string(251, 'p') + "tail=1\n";
  const std::string exact = "full=" + std::string(250, 'f') + "\n";  // 255 and the line feed
  INIFILE reader(files.write("long", "[s]\n" + line + exact + "after=2\n").c_str(), "rt");
  EXPECT_EQ(get(reader, "s", "pad"), std::string(251, 'p'));
  EXPECT_EQ(get(reader, "s", "tail"), kDefault);
  EXPECT_EQ(get(reader, "s", "full"), std::string(250, 'f'));
  EXPECT_EQ(get(reader, "s", "after"), "2");
}

TEST(IniGet, MissingFileIsNotOpenAndGivesDefaults) {
  TempFiles files;
  INIFILE reader(files.path("absent.Cfg").c_str(), "rt");
  EXPECT_FALSE(reader.is_open());
  EXPECT_STREQ(reader.READ(), "");
  EXPECT_EQ(reader.GETNEXT("a"), nullptr);
  EXPECT_EQ(get(reader, "s", "a"), kDefault);
}

// A folder, a FIFO or an endless device is no file: the reader stays closed at once.
TEST(IniHostile, OnlyRegularFilesOpen) {
  TempFiles files;
  mkfifo(files.path("fifo").c_str(), 0600);
  for (const std::string& path : {files.folder().string(), files.path("fifo"), std::string("/dev/zero")}) {
    INIFILE reader(path.c_str(), "rt");
    EXPECT_FALSE(reader.is_open()) << path;
    EXPECT_EQ(get(reader, "s", "a"), kDefault);
  }
}

// A file that is there but could not be read is kept from the programs' saves, until a later
// read (the settings loaded again after an edit) succeeds.
TEST(IniHostile, AFileItRefusedIsNotSavedOverUntilItIsRead) {
  TempFiles files;
  const std::string path = files.write("huge.Cfg", "[s]\na=1\n");
  std::filesystem::resize_file(path, tvx::app::kMaxSettingsBytes + 1);
  {
    INIFILE reader(path.c_str(), "rt");
    EXPECT_FALSE(reader.is_open());
  }
  std::filesystem::resize_file(path, 8);
  EXPECT_TRUE(tvx::app::saving_over_refused(path));  // readable now, yet this run never loaded it
  {
    INIFILE reader(path.c_str(), "rt");
    EXPECT_EQ(get(reader, "s", "a"), "1");
  }
  EXPECT_FALSE(tvx::app::saving_over_refused(path));
}

TEST(IniHostile, AnyBytesGiveDefinedResults) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected_k;  // GET("s", "k")
  };
  std::string junk(64 * 1024, '\0');
  unsigned state = 12345;
  for (char& c : junk) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  const Case cases[] = {
      {"NUL inside a value ends it", "[s]\nk=ab\0cd\nnext=1\n"s, "ab"},
      {"NUL lines", "\0\0\0\n[s]\0junk\n\0\nk=1\n"s, "1"},
      {"NUL in the key", "[s]\nk\0=2\nk=3\n"s, kDefault},  // "k" alone: a bare key line
      {"NUL right after a blank", " \0;\n[s]\nk=4\n"s, "4"},
      {"6 MB line without line feed", "[s]\nk=" + std::string(6 << 20, 'x'), std::string(253, 'x')},
      {"6 MB line, then the key", "[s]\n" + std::string(6 << 20, ';') + "\nk=5\n", "5"},
      {"only blanks", std::string(100000, ' '), kDefault},
      {"binary junk", junk, kDefault},
      {"binary junk before the section", junk + "\n[s]\nk=6\n", "6"},
  };
  TempFiles files;
  for (const Case& c : cases) {
    INIFILE reader(files.write("hostile", c.bytes).c_str(), "rt");
    ASSERT_TRUE(reader.is_open()) << c.name;
    EXPECT_EQ(get(reader, "s", "k"), c.expected_k) << c.name;
    while (!std::feof(reader.stream)) {
      const char* text = reader.READ();
      ASSERT_TRUE(text >= reader.line && text + std::strlen(text) < reader.line + sizeof reader.line) << c.name;
    }
  }
}

}  // namespace
