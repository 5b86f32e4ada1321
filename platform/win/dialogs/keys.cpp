// The keyboard of dialogs: keys a control did not use travel up to its dialog, which moves
// the focus (Tab, BackTab, arrows within a group), presses the default push button (Enter),
// cancels (Escape) and follows "~" mnemonics. Navigation spans the outermost dialog, so Tab
// walks from a notebook into the controls of its shown page and on.
#include <algorithm>
#include <cctype>

#include "platform/win/controls/internal.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/internal.h"
#include "platform/win/dialogs.h"
#include "platform/win/dialogs/internal.h"

namespace tvx::win::dlg {
namespace {

bool usable(HWND hwnd) { return WinIsWindowVisible(hwnd) && WinIsWindowEnabled(hwnd); }

// Shown and enabled as far as the dialog goes: a dialog not yet shown has its tab stops too.
void walk(HWND hwnd, std::vector<HWND>& out, bool (*take)(HWND)) {
  for (HWND c : ctl::children_of(hwnd)) {
    const ULONG st = ctl::style_of(c);
    if (!(st & WS_VISIBLE) || (st & WS_DISABLED)) continue;
    if (take(c)) out.push_back(c);
    walk(c, out, take);
  }
}

bool takes_tab(HWND hwnd) { return ctl::style_of(hwnd) & WS_TABSTOP; }
bool any_window(HWND) { return true; }

// Index of the entry that is hwnd, else of the innermost entry that contains it.
long position_of(const std::vector<HWND>& list, HWND hwnd) {
  long inside = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == hwnd) return long(i);
    if (hwnd && WinIsChild(hwnd, list[i])) inside = long(i);
  }
  return inside;
}

void step_tab(HWND root, bool back) {
  const std::vector<HWND> stops = tab_stops(root);
  if (stops.empty()) return;
  const long n = long(stops.size());
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  long at = -1;
  if (ctl::is_radio(focus)) {
    // A radio button without a tab stop of its own stands where its group's stop is.
    for (HWND member : ctl::radio_group(focus)) {
      const auto it = std::find(stops.begin(), stops.end(), member);
      if (it != stops.end()) {
        at = long(it - stops.begin());
        break;
      }
    }
  }
  if (at < 0) at = position_of(stops, focus);
  long next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
  // A radio group is one stop: skip the other buttons of the group being left.
  if (at >= 0 && ctl::is_radio(stops[at])) {
    const std::vector<HWND> group = ctl::radio_group(stops[at]);
    for (long guard = 0; guard < n && std::find(group.begin(), group.end(), stops[next]) != group.end(); ++guard) {
      next = (next + (back ? n - 1 : 1)) % n;
    }
  }
  focus_control(stops[next]);
}

// The controls an arrow key moves among: the radio group, else the WS_GROUP group.
std::vector<HWND> arrow_group(HWND control) {
  if (ctl::is_radio(control)) return ctl::radio_group(control);
  const std::vector<HWND> sibs = ctl::children_of(ctl::parent_of(control));
  size_t at = 0;
  while (at < sibs.size() && sibs[at] != control) ++at;
  if (at == sibs.size()) return {};
  size_t first = at;
  while (first > 0 && !(ctl::style_of(sibs[first]) & WS_GROUP)) --first;
  std::vector<HWND> group{sibs[first]};
  for (size_t i = first + 1; i < sibs.size() && !(ctl::style_of(sibs[i]) & WS_GROUP); ++i) group.push_back(sibs[i]);
  return group;
}

bool step_arrow(bool back) {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (!focus) return false;
  const std::vector<HWND> group = arrow_group(focus);
  const long n = long(group.size());
  long at = position_of(group, focus);
  if (n < 2 || at < 0) return false;
  for (long i = 1; i < n; ++i) {
    const HWND next = group[(at + (back ? n - i : i)) % n];
    if (!usable(next)) continue;
    WinSetFocus(HWND_DESKTOP, next);
    // Moving within radio buttons chooses the one reached.
    if (ctl::is_radio(next) && (ctl::style_of(next) & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON) {
      WinSendMsg(next, BM_CLICK, nullptr, nullptr);
    }
    return true;
  }
  return false;
}

bool press_default(HWND dlg) {
  std::vector<HWND> all;
  walk(dlg, all, any_window);
  for (HWND c : all) {
    if (ctl::is_default_push_button(c)) {
      WinSendMsg(c, BM_CLICK, nullptr, nullptr);
      return true;
    }
  }
  return false;
}

void cancel(HWND root) {
  const HWND button = WinWindowFromID(root, DID_CANCEL);
  if (button && ctl::is_class(button, WC_BUTTON) && usable(button)) {
    WinSendMsg(button, BM_CLICK, nullptr, nullptr);
  } else {
    WinPostMsg(root, WM_CLOSE, nullptr, nullptr);
  }
}

char mnemonic_of_control(HWND c) {
  if (ctl::is_class(c, WC_BUTTON)) {
    if ((ctl::style_of(c) & BS_PRIMARYSTYLES) == BS_USERBUTTON) return 0;
    return style::mnemonic_of(ctl::text_of(c));
  }
  if (ctl::is_class(c, WC_STATIC)) {
    const ULONG st = ctl::style_of(c);
    if ((st & 0x7F) == SS_GROUPBOX || ((st & 0x7F) == SS_TEXT && (st & DT_MNEMONIC))) {
      return style::mnemonic_of(ctl::text_of(c));
    }
  }
  return 0;
}

bool follow_mnemonic(HWND root, char ch) {
  const char wanted = char(std::tolower(static_cast<unsigned char>(ch)));
  std::vector<HWND> all;
  walk(root, all, any_window);
  for (size_t i = 0; i < all.size(); ++i) {
    if (mnemonic_of_control(all[i]) != wanted) continue;
    const HWND c = all[i];
    if (ctl::is_class(c, WC_BUTTON)) {
      if (!(ctl::style_of(c) & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, c);
      WinSendMsg(c, BM_CLICK, nullptr, nullptr);
      return true;
    }
    // A label: on to the control after it.
    for (size_t j = i + 1; j < all.size(); ++j) {
      if (takes_tab(all[j])) {
        focus_control(all[j]);
        return true;
      }
    }
    return false;
  }
  return false;
}

}  // namespace

std::vector<HWND> tab_stops(HWND root) {
  std::vector<HWND> out;
  walk(root, out, takes_tab);
  return out;
}

HWND navigation_root(HWND hwnd) {
  HWND root = hwnd;
  for (HWND h = hwnd; h && h != HWND_DESKTOP && h != HWND_OBJECT; h = ctl::parent_of(h)) {
    if (is_dialog(h)) root = h;
  }
  return root;
}

void focus_control(HWND hwnd) {
  if (ctl::is_radio(hwnd)) {
    for (HWND r : ctl::radio_group(hwnd)) {
      if (usable(r) && LONGFROMMR(WinSendMsg(r, BM_QUERYCHECK, nullptr, nullptr))) {
        hwnd = r;
        break;
      }
    }
  }
  WinSetFocus(HWND_DESKTOP, hwnd);
}

MRESULT dialog_key(HWND dlg, MPARAM mp1, MPARAM mp2) {
  const ctl::Key k = ctl::decode_key(mp1, mp2);
  if (k.up) return MRFROMLONG(FALSE);
  const HWND root = navigation_root(dlg);
  bool used = false;
  if (k.tab() && !k.alt && !k.ctrl) {
    step_tab(root, k.vk == VK_BACKTAB || k.shift);
    used = true;
  } else if (k.vk == VK_UP || k.vk == VK_LEFT || k.vk == VK_DOWN || k.vk == VK_RIGHT) {
    used = step_arrow(k.vk == VK_UP || k.vk == VK_LEFT);
  } else if (k.enter()) {
    used = press_default(dlg);
  } else if (k.escape()) {
    if (find(root) && find(root)->is_top()) cancel(root);
    used = true;
  } else if (k.ch && !k.ctrl && std::isalnum(static_cast<unsigned char>(k.ch))) {
    used = follow_mnemonic(root, k.ch);
  }
  if (used) return MRFROMLONG(TRUE);
  // A page hands what it could not use to the notebook and the dialog around it.
  Window* w = find(dlg);
  if (w && !w->is_top()) return WinDefWindowProc(dlg, WM_CHAR, mp1, mp2);
  return MRFROMLONG(FALSE);
}

}  // namespace tvx::win::dlg
