// Byte amounts by format, the format's text form, count and size, and cell colour names.
#include "pipe/core/numbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gpi/gpi.h"

namespace tvx::pipe {
namespace {

// Starts from the built-in format and sets the allowed units and both thresholds, which default to
// 10.
NUMBERFORMAT format(LONG units, LONG mb = 10, LONG kb = 10) {
  NUMBERFORMAT f = builtin_number_format();
  f.units = units;
  f.mbthreshold = mb;
  f.kbthreshold = kb;
  return f;
}

// Copies before into a 128-byte buffer, then appends the amount in the cell's format. The built-in
// format goes in as the default, which is used when the cell lacks its own flag.
std::string amount(const NUMBERFORMAT& cell, double v, const char* before = "", bool separator = false) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s", before);
  append_byte_amount(buf, sizeof buf, cell, builtin_number_format(), v, separator);
  return buf;
}

// Traced with the built-in format: 5000 bytes is below 10 Kb (10240), so it stays in bytes. 5e6
// bytes is 4882.8 Kb, shown as 4883Kb and still below 10 Mb. 20e6 bytes is 19.07 Mb, shown as
// 19Mb.
TEST(ByteAmount, PicksTheUnitByThresholdsAndAllowedUnits) {
  const NUMBERFORMAT builtin = builtin_number_format();
  struct Case {
    NUMBERFORMAT cell;
    double bytes;
    const char* shown;
  } cases[] = {
      {builtin, 5000, "5000b"},
      {builtin, 10 * 1024.0, "10Kb"},  // thresholds are inclusive
      {builtin, 5e6, "4883Kb"},
      {builtin, 20e6, "19Mb"},
      {builtin, 10 * 1048576.0, "10Mb"},
      {format(UNITS_OWN | UNITS_BYTES), 20e6, "20000000b"},
      {format(UNITS_OWN), 5000, "0Mb"},                                      // no unit allowed: megabytes
      {format(UNITS_OWN | UNITS_KILO | UNITS_MEGA, 10, 1000), 5000, "5Kb"},  // no bytes: kilobytes
      {format(UNITS_BYTES), 20e6, "19Mb"},  // without its own flag the cell prints by default
      {format(UNITS_OWN | 7, 1, 1), 1048576.0, "1Mb"},
  };
  for (const Case& c : cases) EXPECT_EQ(amount(c.cell, c.bytes), c.shown) << c.bytes;
}

// With the separator on, a slash goes before the amount. The append stops at the buffer's end: six
// bytes hold "abc/1" and its terminator, and four bytes leave no room for anything after "abc".
TEST(ByteAmount, AppendsBehindTheTextAndNeverPastTheBuffer) {
  const NUMBERFORMAT builtin = builtin_number_format();
  EXPECT_EQ(amount(builtin, 5000, "", true), "/5000b");
  EXPECT_EQ(amount(builtin, 5000, "In: 12b", true), "In: 12b/5000b");
  char small[6] = "abc";
  append_byte_amount(small, sizeof small, builtin, builtin, 123456.0, true);
  EXPECT_STREQ(small, "abc/1");
  char tiny[4] = "abc";
  append_byte_amount(tiny, sizeof tiny, builtin, builtin, 1e300, true);
  EXPECT_STREQ(tiny, "abc");
}

// The fields are the units, the megabyte threshold, the kilobyte threshold, then the three
// suffixes. A suffix is cut to its field, so "MegaBytes" keeps seven characters. A shorter text
// sets the missing fields to zero or empty, a null text leaves the units at zero, and fmemopen
// captures what write_number_format prints.
TEST(NumberFormat, ParsesClearsAndWritesItsTextForm) {
  char text[] = "6,20,30,MegaBytes,K,";
  NUMBERFORMAT f = builtin_number_format();
  parse_number_format(text, f);
  EXPECT_EQ(f.units, 6);
  EXPECT_EQ(f.mbthreshold, 20);
  EXPECT_EQ(f.kbthreshold, 30);
  EXPECT_STREQ(f.mbsuffix, "MegaByt");  // cut to the field
  EXPECT_STREQ(f.kbsuffix, "K");
  EXPECT_STREQ(f.bsuffix, "");

  char partial[] = "5";
  parse_number_format(partial, f);
  EXPECT_EQ(f.units, 5);
  EXPECT_EQ(f.mbthreshold, 0);
  EXPECT_STREQ(f.mbsuffix, "");
  parse_number_format(nullptr, f);
  EXPECT_EQ(f.units, 0);

  char out[128] = {};
  FILE* mem = fmemopen(out, sizeof out, "w");
  write_number_format(mem, builtin_number_format());
  std::fclose(mem);
  EXPECT_STREQ(out, "7,10,10,Mb,Kb,b");
}

// OPTION1 shows the count in place of the text. OPTION2 shows the size, in parentheses after a
// count or appended alone to the existing text. A zero count leaves the text untouched whatever
// the options.
TEST(CountAndSize, ShowsCountSizeOrBoth) {
  const NUMBERFORMAT builtin = builtin_number_format();
  struct Case {
    LONG count;
    ULONG flags;
    const char* before;
    const char* shown;
  } cases[] = {
      {3, CELL_OPTION1 | CELL_OPTION2, "old", "3 (12Kb)"},  // the count replaces the text
      {3, CELL_OPTION1, "old", "3"},
      {3, CELL_OPTION2, "", "12Kb"},
      {3, CELL_OPTION2, "old", "old12Kb"},  // the size alone is appended
      {3, 0, "old", "old"},
      {0, CELL_OPTION1 | CELL_OPTION2, "old", "old"},
  };
  for (const Case& c : cases) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s", c.before);
    format_count_and_size(buf, sizeof buf, c.count, 12 * 1024.0, c.flags, builtin, builtin);
    EXPECT_STREQ(buf, c.shown) << c.count << " " << c.flags;
  }
}

// Colour 0 is the default name and 16 is black. Lookup by name is case-sensitive. cell_color_value
// turns a colour index into a GPI colour, here with 15 as its second argument.
TEST(CellColors, DefaultAndNamesConvertBothWays) {
  EXPECT_EQ(cell_color_of_name("-default-"), 0);
  EXPECT_STREQ(cell_color_name(0), "-default-");
  EXPECT_EQ(cell_color_of_name("black"), 16);
  EXPECT_STREQ(cell_color_name(16), "black");
  EXPECT_EQ(cell_color_of_name("Black"), 1);  // names are case-sensitive: white
  EXPECT_EQ(cell_color_value(0, 15), CLR_BLACK);
  EXPECT_EQ(cell_color_value(4, 15), CLR_RED);
}

}  // namespace
}  // namespace tvx::pipe
