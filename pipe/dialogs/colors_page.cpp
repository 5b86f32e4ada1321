// The Colours page (dialog 600). For the bar: its text and cell colour, each change
// repainting the whole bar at once. For a cell in the set-up: its own colours ("-default-"
// first: the bar's) and its three colour rules, stored in the record as they change; the
// controls of a rule that is "off" are disabled.
#include <algorithm>
#include <cstdio>

#include "library/tavix.h"
#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/dialogs/pages.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

constexpr int kRules = 3;
constexpr const char* kComparisons[] = {"off", "<", "=", ">"};

LONG selection(HWND page, ULONG id) {
  return LONG(LONGFROMMR(WinSendDlgItemMsg(page, id, LM_QUERYSELECTION, MPFROMLONG(ULONG(LIT_FIRST)), nullptr)));
}

// "-default-" and the colour names, with `value` (0: default, else index + 1) selected.
void fill_cell_colors(HWND page, ULONG id, LONG value) {
  WinSendDlgItemMsg(page, id, LM_INSERTITEM, MPFROMLONG(ULONG(LIT_END)), MPFROMP("-default-"));
  // The names follow "-default-", so the value is the position of its entry.
  TVX_FILLCOLORLIST(page, id, value > 0 && value <= TVX_COLORCOUNT() ? int(value) : 0);
}

void enable_rule(HWND page, int k, bool on) {
  enable_items(page, IDC_RULE_VALUE + 4 * k, IDC_RULE_CELL + 4 * k, on);
}

void fill_for_bar(HWND page, const Monitor& m) {
  for (ULONG id = IDC_RULES_GROUP; id <= IDC_RULE_LAST; ++id) show_item(page, id, false);
  TVX_FILLCOLORLIST(page, IDC_TEXT_COLOR, m.settings.textcolor);
  TVX_FILLCOLORLIST(page, IDC_CELL_COLOR, m.settings.cellcolor);
}

void fill_for_cell(HWND page, const CELL& cell) {
  fill_cell_colors(page, IDC_TEXT_COLOR, cell.textcolor);
  fill_cell_colors(page, IDC_CELL_COLOR, cell.cellcolor);
  for (int k = 0; k < kRules; ++k) {
    const COLORRULE& rule = cell.colorrules[k];
    WinSendDlgItemMsg(page, IDC_RULE_OP + 4 * k, SPBM_SETARRAY, MPFROMP(kComparisons), MPFROMLONG(4));
    const LONG op = rule.op >= RULE_OFF && rule.op <= RULE_GREATER ? LONG(rule.op) : LONG(RULE_OFF);
    WinSendDlgItemMsg(page, IDC_RULE_OP + 4 * k, SPBM_SETCURRENTVALUE, MPFROMLONG(ULONG(op)), nullptr);
    char value[kRuleValueSize];
    std::snprintf(value, sizeof value, "%.*s", int(sizeof value - 1), rule.value);
    fill_entry(page, IDC_RULE_VALUE + 4 * k, value, kRuleValueSize - 1);
    fill_cell_colors(page, IDC_RULE_TEXT + 4 * k, rule.textcolor);
    fill_cell_colors(page, IDC_RULE_CELL + 4 * k, rule.cellcolor);
    enable_rule(page, k, op != RULE_OFF);
  }
}

void bar_color_changed(HWND page, Monitor& m, ULONG id) {
  const LONG index = selection(page, id);
  if (index < 0 || index >= TVX_COLORCOUNT()) return;
  (id == IDC_TEXT_COLOR ? m.settings.textcolor : m.settings.cellcolor) = int(index);
  if (m.client) WinInvalidateRect(m.client, nullptr, FALSE);
}

// Stores what control id now shows; false when it is no control of the record.
bool store_cell_control(HWND page, CELL& cell, ULONG id, USHORT code) {
  if (id == IDC_TEXT_COLOR || id == IDC_CELL_COLOR) {
    if (code != CBN_LBSELECT) return false;
    (id == IDC_TEXT_COLOR ? cell.textcolor : cell.cellcolor) = std::max<LONG>(0, selection(page, id));
    return true;
  }
  if (id < IDC_RULE_OP || id > IDC_RULE_LAST) return false;
  const int k = int(id - IDC_RULE_OP) / 4;
  COLORRULE& rule = cell.colorrules[k];
  switch ((id - IDC_RULE_OP) % 4) {
    case 0:
      if (code != SPBN_CHANGE) return false;
      rule.op = SHORT(spin_value(page, id));
      enable_rule(page, k, rule.op != RULE_OFF);
      return true;
    case 1:
      if (code != EN_CHANGE) return false;
      read_item(page, id, rule.value);
      return true;
    case 2:
    case 3:
      if (code != CBN_LBSELECT) return false;
      ((id - IDC_RULE_OP) % 4 == 2 ? rule.textcolor : rule.cellcolor) = std::max<LONG>(0, selection(page, id));
      return true;
    default:
      return false;
  }
}

}  // namespace

MRESULT colors_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PageTarget* target = page_data<PageTarget>(page);
  switch (msg) {
    case WM_INITDLG:
      target = static_cast<PageTarget*>(mp2);
      if (target->cell) {
        fill_for_cell(page, target->cell->record());
      } else {
        fill_for_bar(page, *target->m);
      }
      // Stored last: what the filling itself reported is no change.
      WinSetWindowPtr(page, QWL_USER, target);
      return MRFROMLONG(FALSE);
    case WM_CONTROL: {
      if (!target) break;
      const ULONG id = SHORT1FROMMP(mp1);
      if (!target->cell) {
        if ((id == IDC_TEXT_COLOR || id == IDC_CELL_COLOR) && SHORT2FROMMP(mp1) == CBN_LBSELECT) {
          bar_color_changed(page, *target->m, id);
        }
      } else if (store_cell_control(page, target->cell->record(), id, SHORT2FROMMP(mp1))) {
        target->cell->changed();
        target->cell->repaint_bar();
      }
      return nullptr;
    }
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::pipe
