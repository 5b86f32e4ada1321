// The displayed text from a source's value, and the colours a cell's rules choose for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "pipe/core/cell_colors.h"
#include "pipe/core/compose.h"
#include "pipe/core/config_io.h"
#include "platform/gpi/gpi.h"

namespace tvx::pipe {
namespace {

TEST(ComposeText, FirstLineBehindThePrefixOrTheEmptyText) {
  // 63 + 64 = 127: however long the value, prefix and value together are cut to 127 characters.
  const std::string long_prefix(63, 'p');
  const std::string long_value(127, 'v');
  struct Case {
    std::string prefix, empty, value, shown;
    // value is true only when the value gave a first line; real is false only where the empty text
    // stands in, and with no empty text nothing is shown, not even the prefix.
    bool value_logged, real;
  } cases[] = {
      {"CPU: ", "", "12%\r\nmore", "CPU: 12%", true, true},
      {"", "", "abc   \r\n", "abc", true, true},
      {"", "", "   ", " ", true, true},  // never the first character
      {"Mail: ", "no mail", "", "Mail: no mail", false, false},
      {"Mail: ", "no mail", "\r\n", "Mail: no mail", false, false},
      {"Mail: ", "", "", "", false, true},
      {long_prefix, "", long_value, long_prefix + std::string(64, 'v'), true, true},
  };
  for (const Case& c : cases) {
    const ComposedText t = compose_cell_text(c.prefix.c_str(), c.empty.c_str(), c.value.c_str());
    EXPECT_EQ(t.text, c.shown) << c.value;
    EXPECT_EQ(t.value, c.value_logged) << c.value;
    EXPECT_EQ(t.real, c.real) << c.value;
  }
}

// Colours left at 0 mean the bar default; the value is cut to fit its field.
COLORRULE rule(SHORT op, const char* value, LONG text = 0, LONG cell = 0) {
  COLORRULE r{};
  r.op = op;
  std::snprintf(r.value, sizeof r.value, "%s", value);
  r.textcolor = text;
  r.cellcolor = cell;
  return r;
}

TEST(ColorRules, LengthFirstThenCaseInsensitive) {
  struct Case {
    COLORRULE rule;
    const char* value;
    bool matches;
  } cases[] = {
      {rule(RULE_GREATER, "10"), "9", false},   {rule(RULE_GREATER, "10"), "100", true},
      {rule(RULE_GREATER, "10"), "11", true},   {rule(RULE_LESS, "10"), "9", true},
      {rule(RULE_LESS, "10"), "10", false},     {rule(RULE_EQUAL, "ABC"), "abc", true},
      {rule(RULE_EQUAL, "ABC"), "abcd", false}, {rule(RULE_OFF, "x"), "x", false},
      {rule(RULE_LESS, ""), "", false},
  };
  // Values compare by length first, so 9 is below 10 and 100 above it; only equal lengths compare
  // characters, ignoring case. An off rule never matches, and an empty value equals an empty rule
  // value.
  for (const Case& c : cases) EXPECT_EQ(rule_matches(c.rule, c.value), c.matches) << c.rule.value << " " << c.value;
}

TEST(ColorRules, FirstMatchWinsAndZeroMeansTheBarDefault) {
  CELL cell;
  cell.textcolor = 8;   // yellow
  cell.cellcolor = 10;  // darkblue
  std::snprintf(cell.prefix, sizeof cell.prefix, "CPU: ");
  cell.colorrules[0] = rule(RULE_GREATER, "80", 4, 3);  // red on blue
  cell.colorrules[1] = rule(RULE_GREATER, "50");        // bar defaults
  struct Case {
    const char* text;
    LONG fore, back;
  } cases[] = {
      {"CPU: 90", CLR_RED, CLR_BLUE},        {"CPU: 60", CLR_WHITE, CLR_BLACK},  // bar-wide white on black
      {"CPU: 05", CLR_YELLOW, CLR_DARKBLUE}, {"", CLR_YELLOW, CLR_DARKBLUE},
      {"CPU", CLR_YELLOW, CLR_DARKBLUE},  // shorter than its prefix: the value is empty
  };
  for (const Case& c : cases) {
    std::snprintf(cell.text, sizeof cell.text, "%s", c.text);
    // The bar-wide colours are passed as list places, not one above as a cell stores them: 0 is
    // white and 15 black. At CPU: 90 rule 0 matches first; at CPU: 60 rule 1 matches and its zeros
    // take the bar colours; 05 is below both 80 and 50, so the cell's own colours stay.
    const CellColors colors = effective_colors(cell, 0, 15);
    EXPECT_EQ(colors.text, c.fore) << c.text;
    EXPECT_EQ(colors.back, c.back) << c.text;
  }
}

// Every colour rule of the demo file, against the texts its cells really show: the rule
// values are written as the texts are ("80%", not "80"), or length-first comparison turns
// 1 % red.
TEST(ColorRules, TheDemoColoursItsCellsAsMeant) {
  Settings settings = builtin_settings();
  const std::string demo = std::string(std::getenv("TVX_SOURCE_DIR")) + "/pipe/demo/demo.cfg";
  const std::vector<CELL> cells = load_configuration(demo.c_str(), settings, true);
  ASSERT_EQ(cells.size(), 11u);
  struct Case {
    size_t cell;
    const char* text;
    LONG fore, back;
  } cases[] = {
      {3, "CPU: 01%", CLR_WHITE, CLR_DARKGRAY},   {3, "CPU: 50%", CLR_WHITE, CLR_DARKGRAY},
      {3, "CPU: 51%", CLR_BLACK, CLR_YELLOW},     {3, "CPU: 80%", CLR_BLACK, CLR_YELLOW},
      {3, "CPU: 81%", CLR_WHITE, CLR_RED},        {3, "CPU: 100%", CLR_WHITE, CLR_RED},
      {3, "CPU: n/a", CLR_WHITE, CLR_DARKGRAY},   {6, "Mail: no mail", CLR_WHITE, CLR_DARKGRAY},
      {6, "Mail: 1", CLR_YELLOW, CLR_DARKRED},    {6, "Mail: 12", CLR_YELLOW, CLR_DARKRED},
  };
  std::set<size_t> checked;
  for (const Case& c : cases) {
    // A fresh cell built from the loaded cell's configured part, then given the case's text.
    CELL cell(static_cast<const CELLCONFIG&>(cells[c.cell]));
    std::snprintf(cell.text, sizeof cell.text, "%s", c.text);
    const CellColors colors = effective_colors(cell, settings.textcolor, settings.cellcolor);
    EXPECT_EQ(colors.text, c.fore) << c.text;
    EXPECT_EQ(colors.back, c.back) << c.text;
    checked.insert(c.cell);
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    // Every cell with a rule that is not off must be among the cases above, and every checked cell
    // must have one, so a new rule in the demo file fails here until a case covers it.
    const bool has_rules = std::any_of(std::begin(cells[i].colorrules), std::end(cells[i].colorrules),
                                       [](const COLORRULE& r) { return r.op != RULE_OFF; });
    EXPECT_EQ(has_rules, checked.count(i) == 1) << "cell " << i << " has rules nothing here checks";
  }
}

}  // namespace
}  // namespace tvx::pipe
