// WC_LISTBOX: a scrolling list of text items with one selection. Selecting (by the user
// or LM_SELECTITEM) reports LN_SELECT when the selection changed; a double click or Enter
// reports LN_ENTER. With kListInPopup it serves as a combination box's drop-down list.
#include <algorithm>
#include <strings.h>

#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/internal.h"

// Keeps the items, the selected index, the first row shown and the hot item in a List attached to
// the window, and turns pointer, key, focus and LM_* messages into changes of that state. Every
// change of selection goes through select, which keeps the item in view, redraws and sends
// LN_SELECT to the owner only when the index really changed. Row geometry is worked out on each
// call from the window rectangle and font height, so top is clamped again after inserts, deletes
// and resizes. In a drop-down list the hot item, not the selection, is highlighted, and a release
// over an item chooses it.
const char* const WC_LISTBOX = "#7";

namespace tvx::win::ctl {
namespace {

// An entry: its text and the value stored by LM_SETITEMHANDLE, 0 until set.
struct Item {
  std::string text;
  ULONG handle = 0;
};

// selected and hot are item indexes or LIT_NONE; top is the first row shown, kept by clamp_top
// within 0..count-rows.
struct List {
  std::vector<Item> items;
  LONG selected = LIT_NONE;
  LONG top = 0;
  LONG hot = LIT_NONE;     // drop-down lists: the item under the pointer
  int pressed_arrow = 0;   // -1 up, 1 down while held
  bool dragging = false;
};

bool in_popup(HWND hwnd) { return style_of(hwnd) & kListInPopup; }
// Font height plus 2 pixels; every row rectangle, hit test and page step uses this.
LONG item_height() { return style::font().height + 2; }
LONG count(const List& l) { return LONG(l.items.size()); }

// A drop-down list has only a 1-pixel outline, a normal list the 2-pixel field frame.
RECTL inner_of(HWND hwnd) { return style::inset(rect_of(hwnd), in_popup(hwnd) ? 1 : 2); }
// At least 1, so paging and clamping still work in a box shorter than one row; 50 pixels inside
// with 14-pixel rows give 3 rows.
LONG rows_of(HWND hwnd) {
  const RECTL in = inner_of(hwnd);
  return std::max<LONG>(1, (in.yTop - in.yBottom) / item_height());
}
bool scrolls(HWND hwnd, const List& l) { return count(l) > rows_of(hwnd); }

RECTL scroll_rect(HWND hwnd) {
  const RECTL in = inner_of(hwnd);
  return RECTL{in.xRight - style::kScrollWidth, in.yBottom, in.xRight, in.yTop};
}

// The rows lose the scroll bar's width only when there are more items than rows.
RECTL items_rect(HWND hwnd, const List& l) {
  RECTL in = inner_of(hwnd);
  if (scrolls(hwnd, l)) in.xRight -= style::kScrollWidth;
  return in;
}

// Window y grows upward, so rows stack down from the top edge: with yTop 100, 14-pixel rows and
// index top+1, the row spans y 72 to 86.
RECTL row_rect(HWND hwnd, const List& l, LONG index) {
  const RECTL a = items_rect(hwnd, l);
  const LONG v = index - l.top;
  return RECTL{a.xLeft, a.yTop - (v + 1) * item_height(), a.xRight, a.yTop - v * item_height()};
}

// Keeps the last page full: 10 items and 4 rows allow top 0 to 6; with no more items than rows top
// is 0.
void clamp_top(HWND hwnd, List& l) { l.top = std::clamp<LONG>(l.top, 0, std::max<LONG>(0, count(l) - rows_of(hwnd))); }

// LIT_NONE leaves the view alone. Scrolls only as far as needed: with 4 rows, top 0 and index 6,
// top becomes 3 and the item is the bottom row.
void ensure_visible(HWND hwnd, List& l, LONG index) {
  if (index < 0) return;
  if (index < l.top) l.top = index;
  if (index >= l.top + rows_of(hwnd)) l.top = index - rows_of(hwnd) + 1;
  clamp_top(hwnd, l);
}

// Accepts LIT_NONE to clear the selection and ignores other out-of-range indexes. An unchanged
// index returns before any redraw, so LN_SELECT marks real changes only; hot follows so a
// drop-down list marks the new item.
void select(HWND hwnd, List& l, LONG index) {
  if (index < LIT_NONE || index >= count(l)) return;
  if (index == l.selected) return;
  l.selected = index;
  l.hot = index;
  ensure_visible(hwnd, l, index);
  redraw(hwnd);
  notify(hwnd, LN_SELECT, MPFROMHWND(hwnd));
}

void paint(HWND hwnd, List& l, Paint& p) {
  const RECTL r = rect_of(hwnd);
  const bool disabled = !WinIsWindowEnabled(hwnd);
  if (in_popup(hwnd)) {
    style::outline(p.hps, r, style::kOutline);
    style::fill(p.hps, style::inset(r, 1), style::kField);
  } else {
    style::field(p.hps, r, disabled);
  }
  // A drop-down list highlights the item under the pointer, a normal list the selection; the focus
  // rectangle follows the selection in both.
  const LONG mark = in_popup(hwnd) ? l.hot : l.selected;
  for (LONG i = l.top; i < count(l) && i < l.top + rows_of(hwnd); ++i) {
    const RECTL row = row_rect(hwnd, l, i);
    const bool selected = i == mark && !disabled;
    if (selected) style::fill(p.hps, row, style::kSelection);
    const RECTL text{row.xLeft + 2, row.yBottom, row.xRight - 1, row.yTop};
    style::text(p.hps, text, l.items[size_t(i)].text, DT_LEFT | DT_VCENTER,
                selected ? style::kSelectionText : (disabled ? style::kShadow : style::kText), false, false);
    if (i == l.selected && has_focus(hwnd)) style::focus_rect(p.hps, row);
  }
  if (scrolls(hwnd, l)) style::scroll_bar(p.hps, scroll_rect(hwnd), l.top, rows_of(hwnd), count(l), l.pressed_arrow);
}

// LIT_NONE outside the item area or below the last item: with yTop 100 and 14-pixel rows, y 86 is
// the top row and y 85 the next.
LONG row_at(HWND hwnd, const List& l, LONG y) {
  const RECTL a = items_rect(hwnd, l);
  if (y >= a.yTop || y < a.yBottom) return LIT_NONE;
  const LONG i = l.top + (a.yTop - 1 - y) / item_height();
  return i < count(l) ? i : LIT_NONE;
}

// Redraws only when clamping left top moved, so scrolling past either end draws nothing.
void scroll_by(HWND hwnd, List& l, LONG lines) {
  const LONG before = l.top;
  l.top += lines;
  clamp_top(hwnd, l);
  if (l.top != before) redraw(hwnd);
}

// A press on the scroll bar: arrows step, the track pages.
void press_scroll(HWND hwnd, List& l, const POINTL& p) {
  const style::ScrollParts parts = style::scroll_parts(scroll_rect(hwnd), l.top, rows_of(hwnd), count(l));
  if (const LONG lines = style::scroll_press(parts, p.x, p.y, rows_of(hwnd), l.pressed_arrow)) scroll_by(hwnd, l, lines);
  redraw(hwnd);
}

// Returns false for keys left to the owner or dialog: anything with Alt or Ctrl, Enter with no
// selection, and keys not handled here.
bool key(HWND hwnd, List& l, const Key& k) {
  if (k.alt || k.ctrl) return false;
  const LONG n = count(l), page = rows_of(hwnd);
  // With no items the arrow keys are still consumed but change nothing.
  if (n == 0) return k.vk == VK_UP || k.vk == VK_DOWN;
  const LONG at = l.selected;
  switch (k.vk) {
    // From no selection (at is LIT_NONE), Up, Down and Page Up select item 0 and Page Down item
    // page-1; every target is clamped into 0..n-1.
    case VK_UP: select(hwnd, l, std::max<LONG>(0, at - 1)); return true;
    case VK_DOWN: select(hwnd, l, std::min<LONG>(n - 1, at + 1)); return true;
    case VK_PAGEUP: select(hwnd, l, std::max<LONG>(0, at - page)); return true;
    case VK_PAGEDOWN: select(hwnd, l, std::min<LONG>(n - 1, at < 0 ? page - 1 : at + page)); return true;
    case VK_HOME: select(hwnd, l, 0); return true;
    case VK_END: select(hwnd, l, n - 1); return true;
    default: break;
  }
  if (k.enter()) {
    if (at >= 0) notify(hwnd, LN_ENTER, MPFROMHWND(hwnd));
    return at >= 0;
  }
  if (k.ch && static_cast<unsigned char>(k.ch) > 32) {
    // The next item starting with the letter typed.
    for (LONG i = 1; i <= n; ++i) {
      // Searches after the current item and wraps round to it: n 5 and at 3 try 4, 0, 1, 2, 3;
      // with no selection the search starts at 0. Case is ignored.
      const LONG j = (std::max<LONG>(at, -1) + i) % n;
      const std::string& t = l.items[size_t(j)].text;
      if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(static_cast<unsigned char>(k.ch))) {
        select(hwnd, l, j);
        return true;
      }
    }
    // A printable character is consumed even when no item matches.
    return true;
  }
  return false;
}

// Sorted inserts go before the first item comparing greater (ascending) or smaller (descending),
// ignoring case, so equal texts land after existing ones: banana into apple, Cherry gives 1. Other
// negative values and indexes past the end append.
LONG insert_position(const List& l, SHORT where, const char* text) {
  if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
    const auto it = std::find_if(l.items.begin(), l.items.end(), [&](const Item& i) {
      const int c = strcasecmp(i.text.c_str(), text);
      return where == LIT_SORTASCENDING ? c > 0 : c < 0;
    });
    return LONG(it - l.items.begin());
  }
  if (where < 0 || where > count(l)) return count(l);
  return where;
}

LONG insert_item(HWND hwnd, List& l, SHORT where, const char* text) {
  if (!text) text = "";
  const LONG at = insert_position(l, where, text);
  l.items.insert(l.items.begin() + at, Item{text, 0});
  // Shifts the selection when the new item lands at or before it, so it keeps naming the same
  // item; LIT_NONE stays.
  if (l.selected >= at) ++l.selected;
  clamp_top(hwnd, l);
  redraw(hwnd);
  return at;
}

// The caller has checked the index. Deleting the selected item clears the selection without
// sending LN_SELECT.
void delete_item(HWND hwnd, List& l, LONG index) {
  l.items.erase(l.items.begin() + index);
  if (l.selected == index) {
    l.selected = LIT_NONE;
  } else if (l.selected > index) {
    --l.selected;
  }
  if (l.hot >= count(l)) l.hot = l.selected;
  clamp_top(hwnd, l);
  redraw(hwnd);
}

// Sends no LN_SELECT even when an item was selected.
void delete_all(HWND hwnd, List& l) {
  l.items.clear();
  l.selected = l.hot = LIT_NONE;
  l.top = 0;
  redraw(hwnd);
}

// LM_SELECTITEM: selecting needs a valid item; deselecting takes LIT_NONE or the selected one.
bool select_item(HWND hwnd, List& l, SHORT index, bool on) {
  if (on) {
    if (index < 0 || index >= count(l)) return false;
    select(hwnd, l, index);
  } else if (index == LIT_NONE || index == l.selected) {
    select(hwnd, l, LIT_NONE);
  }
  return true;
}

// An invalid index copies an empty text; the caller passes the buffer size from the high word of
// mp1.
ULONG query_item_text(const List& l, LONG index, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  const bool valid = index >= 0 && index < count(l);
  return ULONG(copy_text(valid ? std::string_view(l.items[size_t(index)].text) : std::string_view(), buffer, size));
}

void set_top(HWND hwnd, List& l, LONG index) {
  l.top = index;
  clamp_top(hwnd, l);
  redraw(hwnd);
}

MRESULT message(HWND hwnd, List& l, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // For most LM_* messages the low word of mp1 is the item index; item is null when it is out of
  // range, and each case answers its own error.
  const SHORT index = SHORT(SHORT1FROMMP(mp1));
  Item* item = index >= 0 && index < count(l) ? &l.items[size_t(index)] : nullptr;
  switch (msg) {
    case LM_QUERYITEMCOUNT: return MRFROMLONG(ULONG(count(l)));
    case LM_INSERTITEM: return MRFROMLONG(ULONG(insert_item(hwnd, l, index, static_cast<const char*>(mp2))));
    case LM_DELETEITEM:
      if (item) delete_item(hwnd, l, index);
      // Answers the remaining count whether or not anything was deleted.
      return MRFROMLONG(ULONG(count(l)));
    case LM_DELETEALL: delete_all(hwnd, l); return MRFROMLONG(TRUE);
    case LM_SELECTITEM: return MRFROMLONG(select_item(hwnd, l, index, LONGFROMMP(mp2) != 0) ? TRUE : FALSE);
    case LM_QUERYSELECTION: return MRFROMLONG(ULONG(l.selected));
    case LM_SETITEMTEXT:
      if (!item) return MRFROMLONG(FALSE);
      item->text = mp2 ? static_cast<const char*>(mp2) : "";
      redraw(hwnd);
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMTEXTLENGTH: return MRFROMLONG(item ? ULONG(item->text.size()) : ULONG(LIT_ERROR));
    case LM_QUERYITEMTEXT: return MRFROMLONG(query_item_text(l, index, static_cast<char*>(mp2), SHORT2FROMMP(mp1)));
    case LM_SETITEMHANDLE:
      if (!item) return MRFROMLONG(FALSE);
      item->handle = LONGFROMMP(mp2);
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMHANDLE: return MRFROMLONG(item ? item->handle : 0);
    // The index is clamped, so a value past the end shows the last page.
    case LM_SETTOPINDEX: set_top(hwnd, l, index); return MRFROMLONG(TRUE);
    case LM_QUERYTOPINDEX: return MRFROMLONG(ULONG(l.top));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// A resize changes rows_of, so top is clamped again.
void size(HWND hwnd, List& l) { clamp_top(hwnd, l); }

// A drop-down list opens with its selection marked and in view.
void show(HWND hwnd, List& l, bool shown) {
  if (!shown) return;
  l.hot = l.selected;
  ensure_visible(hwnd, l, l.selected);
}

void focus(HWND hwnd, List&, bool gained) {
  // Redraws to add or remove the focus rectangle, then tells the owner.
  redraw(hwnd);
  notify(hwnd, gained ? LN_SETFOCUS : LN_KILLFOCUS, MPFROMHWND(hwnd));
}

// A press selects (a double click also enters) and drags the selection along; on the scroll
// bar it scrolls. A drop-down list only marks the item under the pointer: its box holds the
// pointer and the release chooses.
void press(HWND hwnd, List& l, POINTL at, bool twice) {
  // A drop-down list never takes the focus; a normal list takes it on any press.
  if (!in_popup(hwnd) && !has_focus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  if (scrolls(hwnd, l) && style::contains(scroll_rect(hwnd), at.x, at.y)) {
    press_scroll(hwnd, l, at);
    if (!in_popup(hwnd)) WinSetCapture(HWND_DESKTOP, hwnd);
    return;
  }
  const LONG row = row_at(hwnd, l, at.y);
  if (in_popup(hwnd)) {
    l.hot = row;
    redraw(hwnd);
    return;
  }
  // A press below the last item selects nothing but still starts a drag, so moving onto a row
  // selects it; a double click on an item reports LN_ENTER instead of dragging.
  if (row != LIT_NONE) select(hwnd, l, row);
  if (twice && row != LIT_NONE) {
    notify(hwnd, LN_ENTER, MPFROMHWND(hwnd));
  } else {
    l.dragging = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
  }
}

void move(HWND hwnd, List& l, POINTL at) {
  const LONG row = row_at(hwnd, l, at.y);
  // The hot item changes only while the pointer is over the items, so leaving them keeps the last
  // one marked; a drag outside them gets LIT_NONE and keeps the selection.
  if (in_popup(hwnd) && row != l.hot && style::contains(items_rect(hwnd, l), at.x, at.y)) {
    l.hot = row;
    redraw(hwnd);
  } else if (l.dragging && row != LIT_NONE) {
    select(hwnd, l, row);
  }
}

void release(HWND hwnd, List& l, POINTL at, bool) {
  // Read before pressed_arrow is reset, so a release ending a scroll-bar press never chooses.
  const bool was_scrolling = l.pressed_arrow != 0;
  if (l.dragging || was_scrolling) redraw(hwnd);
  l.pressed_arrow = 0;
  l.dragging = false;
  // Only a drop-down list chooses on release, and only over its items; LN_ENTER is sent even when
  // the item was already selected and select sent nothing.
  if (!in_popup(hwnd) || was_scrolling || !style::contains(items_rect(hwnd, l), at.x, at.y)) return;
  const LONG row = row_at(hwnd, l, at.y);
  if (row == LIT_NONE) return;
  select(hwnd, l, row);
  notify(hwnd, LN_ENTER, MPFROMHWND(hwnd));
}

constexpr ControlClass<List> kList{.paint = paint, .size = size, .show = show, .focus = focus, .press = press,
                                   .move = move, .release = release, .key = key, .message = message};

}  // namespace

void register_listbox_class() { register_control<List, kList>(WC_LISTBOX); }

}  // namespace tvx::win::ctl
