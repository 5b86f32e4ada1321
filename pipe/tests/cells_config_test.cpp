// The cells section: items in order, what missing or odd items give, hostile counts and
// files, the exact text written, and that what is written loads back the same.
#include "pipe/core/cells_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pipe/core/config_io.h"
#include "pipe/core/numbers.h"
#include "pipe/tests/support.h"

namespace tvx::pipe {
namespace {

using test::TempFolder;

// Writes the section to a file in a folder that lasts only for this call and loads it with the
// built-in number format; the offline case below passes tcpip false.
std::vector<CELL> load(const std::string& cells_section, bool tcpip = true) {
  TempFolder folder;
  INIFILE reader(folder.write("t.cfg", cells_section).c_str(), "rt");
  return load_cells(reader, builtin_number_format(), tcpip);
}

std::string written(std::span<const CELL> cells, const UnshownCells* unshown = nullptr) {
  char* text = nullptr;
  size_t size = 0;
  FILE* mem = open_memstream(&text, &size);
  write_cells(mem, cells, unshown);
  // open_memstream brings text and size up to date only on a flush or close, so the stream is
  // closed before they are read; the buffer is then the caller's to free.
  std::fclose(mem);
  std::string out(text, size);
  std::free(text);
  return out;
}

TEST(LoadCells, ItemsFillTheCellInOrder) {
  // The colors item lists the cell colour first, then operator, value, text colour and cell colour
  // for each rule; rules with no group of their own stay off.
  const auto cells = load(
      "[cells]\ncount=1\ncell000=clock,yellow,My clock,T: ,none,5,2184\n"
      "colors000=darkblue,>,10,red,white,=,abc,-default-,black\n"
      "changeapp000=beep %s,more\nclickapp000=xclock\nlog000=4,/tmp/log.txt\n");
  ASSERT_EQ(cells.size(), 1u);
  const CELL& c = cells[0];
  EXPECT_EQ(c.type, TYPE_CLOCK);
  EXPECT_EQ(c.textcolor, 8);  // yellow + 1
  EXPECT_STREQ(c.name, "My clock");
  EXPECT_STREQ(c.prefix, "T: ");
  EXPECT_STREQ(c.empty, "none");
  EXPECT_EQ(c.refresh, 5);
  EXPECT_EQ(c.flags, 2184u);
  // Colours are stored one above their place in the list, leaving 0 for -default-: white 1, red 4,
  // yellow 8, darkblue 10, black 16.
  EXPECT_EQ(c.cellcolor, 10);
  EXPECT_EQ(c.colorrules[0].op, RULE_GREATER);
  EXPECT_STREQ(c.colorrules[0].value, "10");
  EXPECT_EQ(c.colorrules[0].textcolor, 4);
  EXPECT_EQ(c.colorrules[0].cellcolor, 1);
  EXPECT_EQ(c.colorrules[1].op, RULE_EQUAL);
  EXPECT_EQ(c.colorrules[1].textcolor, 0);
  EXPECT_EQ(c.colorrules[1].cellcolor, 16);
  EXPECT_EQ(c.colorrules[2].op, RULE_OFF);
  EXPECT_STREQ(c.changeapp, "beep %s");
  EXPECT_STREQ(c.clickapp, "xclock");
  EXPECT_EQ(c.logsize, 4);
  EXPECT_STREQ(c.logfile, "/tmp/log.txt");
  // width and text are not read from the file.
  EXPECT_EQ(c.width, 0);
  EXPECT_STREQ(c.text, "");
}

TEST(LoadCells, MissingAndOddItems) {
  const auto cells = load(
      "[cells]\ncount=8\n"
      "cell000=uptime,white,a,b,c,1\n"                        // six items: enabled
      "cell002=calendar,white,Name, with comma,p,e,3,8\n"     // the comma shifts the items
      "cell003=weird,Purple,n,p,e,1,8\ncolors003=green\n"     // unknown keyword and colour
      "cell004=clock\ncolors004=\n"                           // missing colour items: default
      "cell005=clock,white,n,p,e,1,9\nlog005=0,\n"            // log size 0 becomes 2
      "cell006=clock,white,n,p,e,1,9\nlog006=2000000000,x\n"  // a log past 64 KB keeps 64 KB
      "cell007=clock,white,n,p,e,1,8\ncolors007=red,<,5\n");  // rule without colours
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_EQ(cells[0].flags, CELL_ENABLED);
  EXPECT_EQ(cells[1].type, TYPE_CPULOAD);  // no cell001 key: a disabled cpuload cell
  EXPECT_EQ(cells[1].flags, 0u);
  EXPECT_STREQ(cells[1].name, "");
  // A cell with no key of its own still gets the built-in number format, whose units are 7.
  EXPECT_EQ(cells[1].numbers.units, 7);
  EXPECT_STREQ(cells[2].name, "Name");
  EXPECT_STREQ(cells[2].prefix, " with comma");
  EXPECT_EQ(cells[2].refresh, 0);  // "e" is no number
  // Name is cut at the comma, so every later item moves one place: e gives the refresh, 3 the
  // flags, and the eighth item is dropped.
  EXPECT_EQ(cells[2].flags, 3u);
  // The unknown keyword weird reads as cpuload and the unknown colour name Purple as white;
  // colors003 holds only a cell colour.
  EXPECT_EQ(cells[3].type, TYPE_CPULOAD);
  EXPECT_EQ(cells[3].textcolor, 1);  // white
  EXPECT_EQ(cells[3].cellcolor, 6);  // green
  for (const COLORRULE& r : cells[3].colorrules) EXPECT_EQ(r.op, RULE_OFF);
  // A cell line with only its type still comes out enabled, and colour items that are missing or
  // empty stay at 0.
  EXPECT_EQ(cells[4].textcolor, 0);
  EXPECT_EQ(cells[4].cellcolor, 0);
  EXPECT_EQ(cells[4].flags, CELL_ENABLED);
  // The log size counts kilobytes: 0 is raised to 2 for a 2048-byte buffer, and cell006's buffer
  // is held at 64 KB.
  EXPECT_EQ(cells[5].logsize, 2);
  EXPECT_EQ(cells[5].work->log.capacity, 2048u);
  EXPECT_TRUE(cells[5].flags & CELL_LOG);
  EXPECT_EQ(cells[6].work->log.capacity, 64u * 1024);
  EXPECT_TRUE(cells[6].flags & CELL_LOG);  // and so does the log file
  EXPECT_EQ(cells[6].logsize, 2000000000);  // written back as read
  EXPECT_EQ(cells[7].colorrules[0].op, RULE_LESS);
  EXPECT_EQ(cells[7].colorrules[0].textcolor, 0);
  EXPECT_EQ(cells[7].colorrules[0].cellcolor, 0);
}

TEST(LoadCells, DataAndNumbersOnlyForTheTypesThatStoreThem) {
  // data is kept for pipe and pop3peek and dropped for physmem; numbers is kept for physmem but
  // not for pipe, which keeps the built-in 7.
  const auto cells = load(
      "[cells]\ncount=3\ncell000=pipe,white,n,p,e,1,8\ndata000=\\PIPE\\X\nnumbers000=15,1,1,M,K,B\n"
      "cell001=physmem,white,n,p,e,1,8\ndata001=ignored\nnumbers001=15,1,1,M,K,B\n"
      "cell002=pop3peek,white,n,p,e,1,8\ndata002=u:pw@host:110\n");
  EXPECT_STREQ(cells[0].data, "\\PIPE\\X");
  EXPECT_EQ(cells[0].numbers.units, 7);
  EXPECT_STREQ(cells[1].data, "");
  EXPECT_EQ(cells[1].numbers.units, 15);
  EXPECT_STREQ(cells[1].numbers.bsuffix, "B");
  EXPECT_STREQ(cells[2].data, "u:pw@host:110");
  EXPECT_TRUE(cells[2].flags & CELL_ENABLED);

  // With tcpip false, pop3peek and trafin cells come out disabled whatever their flags item says,
  // while the clock stays enabled.
  const auto offline =
      load("[cells]\ncount=3\ncell000=pop3peek,white,n,p,e,1,8\ncell001=trafin\ncell002=clock\n", false);
  EXPECT_FALSE(offline[0].flags & CELL_ENABLED);
  EXPECT_FALSE(offline[1].flags & CELL_ENABLED);
  EXPECT_TRUE(offline[2].flags & CELL_ENABLED);
}

TEST(LoadCells, KeysAreFoundAsTheReaderFindsThem) {
  // Junk before the header and a comment after it are skipped, spaces around = are allowed and
  // keys may come in any order; a key seen twice keeps its first line, even a bare one, and later
  // sections change nothing.
  const auto cells = load(
      "junk line\n[cells] ; comment\n"
      "cell001=uptime,white,second,,,1,8\n"  // keys in any order
      "count = 2\n"
      "cell000\n"  // a line with just the key: no value
      "cell000=clock,white,late,,,1,8\n"
      "cell001=clock,white,duplicate,,,1,8\n"
      "[other]\ncell000=clock\n[cells]\ncount=5\n");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].flags, 0u);  // the bare key line answered first
  EXPECT_STREQ(cells[1].name, "second");
}

TEST(LoadCells, TheRestOfAnOverLongLineIsNoKeyOfItsOwn) {
  // The key and 242 x's fill 255 characters, so clickapp000=evil lies past that point on the same
  // line and must not be read as a key.
  const std::string crafted = "changeapp000=" + std::string(255 - 13, 'x') + "clickapp000=evil\n";
  const auto cells = load("[cells]\ncount=1\ncell000=clock,white,c,,,1,24\n" + crafted);
  EXPECT_EQ(cells[0].changeapp, std::string(242, 'x'));
  EXPECT_STREQ(cells[0].clickapp, "");
}

// Given an explicit length below, so the bytes after its null characters reach the reader too.
constexpr char kJunk[] = "\x00\xff[cells]\ncount=3\x00zz\ncell000=\x01\x02,\xff\n";

TEST(LoadCells, HostileCountsAndFilesStayBounded) {
  struct Case {
    std::string file;
    size_t cells;
  } cases[] = {
      {"[cells]\ncount=-5\ncell000=clock\n", 0},
      {"[cells]\ncount=2000000000\n", static_cast<size_t>(kMaxCells)},
      {"[cells]\ncount=99999999999999999999\n", static_cast<size_t>(kMaxCells)},
      {"[cells]\ncount=abc\n", 0},
      {"[cells]\n", 0},
      {"[cells]\ncount\n", 0},
      {std::string(kJunk, sizeof kJunk - 1), 0},
      {"[cells\ncount=3\n", 0},
  };
  // Negative, non-numeric or missing counts, junk and a broken header give no cells; counts above
  // kMaxCells, even past 64 bits, give exactly kMaxCells cells, with no cell keys needed.
  for (const Case& c : cases) EXPECT_EQ(load(c.file).size(), c.cells) << c.file;

  std::string many = "[cells]\ncount=10000\n";
  // The key is 1000 + i without its first digit, so cell000 to cell999 each come nine times before
  // four-digit keys start; the first copy of each wins.
  for (int i = 0; i < 10000; ++i) many += "cell" + std::to_string(1000 + i).substr(1) + "=clock,white,c,,,1,8\n";
  const auto cells = load(many);
  ASSERT_EQ(cells.size(), static_cast<size_t>(kMaxCells));
  EXPECT_TRUE(cells[kMaxCells - 1].flags & CELL_ENABLED);
}

// Fields with telling written forms: text colour 0 is written -default-, cell colour 3 blue, rule
// 1's cell colour 4 red, and these flags 136.
CELL sample_cell(LONG type) {
  CELL c;
  c.type = type;
  c.flags = CELL_ENABLED | CELL_OPTION1;
  c.textcolor = 0;
  c.cellcolor = 3;
  c.refresh = 7;
  c.logsize = 2;
  std::snprintf(c.name, sizeof c.name, "Name");
  std::snprintf(c.prefix, sizeof c.prefix, "P: ");
  std::snprintf(c.data, sizeof c.data, "\\PIPE\\TEST");
  std::snprintf(c.colorrules[1].value, sizeof c.colorrules[1].value, "10");
  c.colorrules[1].op = RULE_GREATER;
  c.colorrules[1].cellcolor = 4;
  c.numbers = builtin_number_format();
  return c;
}

TEST(WriteCells, ExactTextPerType) {
  std::vector<CELL> cells;
  cells.push_back(sample_cell(TYPE_PIPE));
  cells.push_back(sample_cell(TYPE_PHYSMEM));
  // Only pipe writes a data line and only physmem a numbers line; unset rules are written as off
  // with an empty value and default colours.
  EXPECT_EQ(written(cells),
            "[cells]\ncount=2"
            "\n\ncell000=pipe,-default-,Name,P: ,,7,136"
            "\ncolors000=blue,off,,-default-,-default-,>,10,-default-,red,off,,-default-,-default-"
            "\nchangeapp000=\nclickapp000=\nlog000=2,\ndata000=\\PIPE\\TEST"
            "\n\ncell001=physmem,-default-,Name,P: ,,7,136"
            "\ncolors001=blue,off,,-default-,-default-,>,10,-default-,red,off,,-default-,-default-"
            "\nchangeapp001=\nclickapp001=\nlog001=2,\nnumbers001=7,10,10,Mb,Kb,b\n\n");
  EXPECT_EQ(written({}), "[cells]\ncount=0\n\n");
}

TEST(WriteCells, WhatIsWrittenLoadsBackTheSame) {
  std::vector<CELL> cells;
  for (LONG t = 0; t < TYPE_COUNT; ++t) cells.push_back(sample_cell(t));
  // Cell 9 also carries the log flags; its loaded log size of 2 gives a 2048-byte buffer.
  cells[9].flags |= CELL_LOG | CELL_LAZYSHRINK;
  const std::string first = written(cells);
  const auto again = load(first);
  EXPECT_EQ(written(again), first);
  EXPECT_EQ(again[9].work->log.capacity, 2048u);
}

TEST(WriteCells, CellsPastTheLimitAreKeptAndWrittenBackUnchanged) {
  std::vector<CELL> cells;
  for (int i = 0; i < kMaxCells + 3; ++i) {
    cells.push_back(sample_cell(i % TYPE_COUNT));
    std::snprintf(cells.back().name, sizeof cells.back().name, "cell %i", i);
  }
  const std::string file = written(cells);
  TempFolder folder;
  INIFILE reader(folder.write("t.cfg", file).c_str(), "rt");
  UnshownCells unshown;
  // The first kMaxCells cells come back and the other three are held in unshown, which write_cells
  // puts after the shown ones.
  std::vector<CELL> shown = load_cells(reader, builtin_number_format(), true, &unshown);
  ASSERT_EQ(shown.size(), static_cast<size_t>(kMaxCells));
  EXPECT_EQ(unshown.count, 3);
  EXPECT_EQ(written(shown, &unshown), file);

  // With one shown cell gone, the first unshown one moves up and is shown next time.
  shown.erase(shown.begin());
  // After the erase, the reload fills the last shown place with the first held cell, named for its
  // place kMaxCells, and two stay held.
  INIFILE again(folder.write("u.cfg", written(shown, &unshown)).c_str(), "rt");
  UnshownCells rest;
  const std::vector<CELL> next = load_cells(again, builtin_number_format(), true, &rest);
  ASSERT_EQ(next.size(), static_cast<size_t>(kMaxCells));
  EXPECT_STREQ(next.back().name, "cell 1000");
  EXPECT_EQ(rest.count, 2);
}

}  // namespace
}  // namespace tvx::pipe
