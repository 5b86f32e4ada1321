// The displayed text from a source's value, and the colours a cell's rules choose for it.
#include <gtest/gtest.h>

#include <string>

#include "pipe/core/cell_colors.h"
#include "pipe/core/compose.h"
#include "platform/gpi/gpi.h"

namespace tvx::pipe {
namespace {

TEST(ComposeText, FirstLineBehindThePrefixOrTheEmptyText) {
  const std::string long_prefix(63, 'p');
  const std::string long_value(127, 'v');
  struct Case {
    std::string prefix, empty, value, shown;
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
    const CellColors colors = effective_colors(cell, 0, 15);
    EXPECT_EQ(colors.text, c.fore) << c.text;
    EXPECT_EQ(colors.back, c.back) << c.text;
  }
}

}  // namespace
}  // namespace tvx::pipe
