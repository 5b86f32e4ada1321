// Effective colours of a cell and its colour rules.
#include "pipe/core/cell_colors.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "pipe/core/numbers.h"

namespace tvx::pipe {

// The length comparison runs first, so "42" against a rule value of "100" gives have 2 < want 3,
// order -1, and a "<" rule matches without comparing any characters.
bool rule_matches(const COLORRULE& rule, const char* value) {
  if (rule.op == RULE_OFF) return false;
  const size_t have = std::strlen(value);
  const size_t want = strnlen(rule.value, kRuleValueSize);
  // rule.value may fill all kRuleValueSize bytes with no terminator; copying it into this
  // one-byte-longer zeroed buffer gives strcasecmp a terminated string.
  char bound[kRuleValueSize + 1] = {};
  std::memcpy(bound, rule.value, want);
  const int order = have != want ? (have < want ? -1 : 1) : strcasecmp(value, bound);
  switch (rule.op) {
    case RULE_LESS:
      return order < 0;
    case RULE_EQUAL:
      return order == 0;
    case RULE_GREATER:
      return order > 0;
    default:
      return false;
  }
}

CellColors effective_colors(const CELL& cell, int bar_text, int bar_cell) {
  LONG text = cell.textcolor;
  LONG back = cell.cellcolor;
  if (cell.text[0] != '\0') {
    const size_t shown = strnlen(cell.text, kTextSize);
    // Skips as many characters as the prefix has, capped at the text's length, so value never
    // points past the text's end.
    const size_t skip = std::min(strnlen(cell.prefix, kNameSize), shown);
    const char* value = cell.text + skip;
    // Rules are tried in order and the first match decides both colours; with no match the cell's
    // own colours stay.
    for (const COLORRULE& rule : cell.colorrules) {
      if (rule_matches(rule, value)) {
        text = rule.textcolor;
        back = rule.cellcolor;
        break;
      }
    }
  }
  return CellColors{cell_color_value(text, bar_text), cell_color_value(back, bar_cell)};
}

}  // namespace tvx::pipe
