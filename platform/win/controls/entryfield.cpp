// WC_ENTRYFIELD: one line of editable text with a cursor and a selection, a text limit
// (typing stops there and reports EN_OVERFLOW), read-only and masked (ES_UNREADABLE)
// fields. The text lives in the window text; every change is reported as EN_CHANGE.
#include <algorithm>

#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"

const char* const WC_ENTRYFIELD = "#6";

namespace tvx::win::ctl {
namespace {

// Used until a longer template text or EM_SETTEXTLIMIT sets another limit.
constexpr size_t kDefaultLimit = 32;
constexpr LONG kMargin = 3;

// `cursor` and `anchor` are byte offsets into the window text. The selection lies between them in
// either order, and equal values mean nothing is selected.
struct Entry {
  size_t limit = kDefaultLimit;
  size_t cursor = 0;
  size_t anchor = 0;
  int scroll = 0;  // pixels of text scrolled out at the left
  bool readonly = false;
  // Set by every edit and cleared when EM_QUERYCHANGED reads it.
  bool changed = false;
  // True from a single click's press until button 1 is released.
  bool dragging = false;
};

size_t sel_begin(const Entry& e) { return std::min(e.cursor, e.anchor); }
size_t sel_end(const Entry& e) { return std::max(e.cursor, e.anchor); }

// A masked text shows one '*' per byte, so widths and hits are measured on the stars while offsets
// still index the real text.
std::string shown(HWND hwnd, const std::string& text) {
  return (style_of(hwnd) & ES_UNREADABLE) ? std::string(text.size(), '*') : text;
}

// Text runs 2 pixels in from each side, after another 2-pixel inset when ES_MARGIN draws a field
// frame.
RECTL text_area(HWND hwnd) {
  RECTL r = rect_of(hwnd);
  if (style_of(hwnd) & ES_MARGIN) r = style::inset(r, 2);
  return RECTL{r.xLeft + 2, r.yBottom, r.xRight - 2, r.yTop};
}

// Left edge of the text: scrolled when it is too long, aligned when it fits.
LONG text_origin(HWND hwnd, const Entry& e, const std::string& s) {
  const RECTL a = text_area(hwnd);
  const int w = style::text_width(s);
  const LONG room = a.xRight - a.xLeft;
  // Example: a room of 100 and a text of 60 put the text at xLeft + 20 with ES_CENTER and at xLeft
  // + 40 with ES_RIGHT. The scroll is ignored while the text fits.
  if (w < room) {
    if (style_of(hwnd) & ES_CENTER) return a.xLeft + (room - w) / 2;
    if (style_of(hwnd) & ES_RIGHT) return a.xRight - w;
    return a.xLeft;
  }
  return a.xLeft - e.scroll;
}

// The scroll changes only when the cursor's x leaves the window [scroll, scroll + room - 1].
// Example: room 100, text 300 wide, cursor at 250, scroll 0: the scroll becomes 151 and the cursor
// is drawn at xLeft + 99.
void keep_cursor_visible(HWND hwnd, Entry& e) {
  const std::string s = shown(hwnd, text_of(hwnd));
  const RECTL a = text_area(hwnd);
  const int room = int(a.xRight - a.xLeft);
  const int x = style::text_width(std::string_view(s).substr(0, e.cursor));
  if (style::text_width(s) < room) {
    e.scroll = 0;
  } else if (x < e.scroll) {
    e.scroll = x;
  } else if (x - e.scroll > room - 1) {
    e.scroll = x - room + 1;
  }
}

// Measures from the text's origin, so alignment and scrolling are both accounted for.
size_t hit(HWND hwnd, const Entry& e, LONG x) {
  const std::string s = shown(hwnd, text_of(hwnd));
  return offset_at(s, x - text_origin(hwnd, e, s));
}

void paint(HWND hwnd, Entry& e, Paint& p) {
  const RECTL r = rect_of(hwnd);
  const bool disabled = !WinIsWindowEnabled(hwnd);
  if (style_of(hwnd) & ES_MARGIN) {
    style::field(p.hps, r, disabled);
  } else {
    style::fill(p.hps, r, disabled ? style::kFace : style::kField);
  }
  const RECTL a = text_area(hwnd);
  const std::string s = shown(hwnd, text_of(hwnd));
  const LONG origin = text_origin(hwnd, e, s);
  const LONG baseline = style::centred_baseline(a);
  const bool focused = has_focus(hwnd);
  const LONG color = disabled ? style::kShadow : style::kText;
  // An unfocused field shows no selection: both ends are 0, so the whole text is drawn in the
  // third run in the normal colour.
  const size_t b = focused ? sel_begin(e) : 0, en = focused ? sel_end(e) : 0;
  const std::string_view v(s);
  const LONG xb = origin + style::text_width(v.substr(0, b));
  const LONG xe = origin + style::text_width(v.substr(0, en));
  style::text_at(p.hps, origin, baseline, v.substr(0, b), color, a);
  if (en > b) {
    const auto& f = style::font();
    // The band is clamped to the text area, so a partly scrolled-out selection does not paint over
    // the margins.
    const RECTL band{std::max(xb, a.xLeft), baseline - f.descender, std::min(xe, a.xRight), baseline + f.ascender};
    style::fill(p.hps, band, style::kSelection);
    style::text_at(p.hps, xb, baseline, v.substr(b, en - b), style::kSelectionText, a);
  }
  style::text_at(p.hps, xe, baseline, v.substr(en), color, a);
  if (focused) {
    const auto& f = style::font();
    const LONG x = origin + style::text_width(v.substr(0, e.cursor));
    // The one-pixel cursor is drawn only while it lies within the text area; it may sit on xRight
    // itself.
    if (x >= a.xLeft && x < a.xRight + 1) {
      style::fill(p.hps, RECTL{x, baseline - f.descender, x + 1, baseline + f.ascender}, style::kText);
    }
  }
}

// Every edit ends here: the scroll follows the cursor and a repaint is asked for before EN_CHANGE
// is sent.
void changed(HWND hwnd, Entry& e) {
  e.changed = true;
  keep_cursor_visible(hwnd, e);
  redraw(hwnd);
  notify(hwnd, EN_CHANGE, MPFROMHWND(hwnd));
}

// Replaces the selection with `insert`, as much of it as the limit lets in.
void replace_selection(HWND hwnd, Entry& e, std::string_view insert) {
  if (e.readonly) return;
  std::string t = text_of(hwnd);
  const size_t b = sel_begin(e), en = sel_end(e);
  // The number of characters that fit once the selection is removed. Example: limit 10, text 8, 3
  // selected: 10 - 5 = 5. It is 0 when the rest already fills or passes the limit.
  const size_t room = e.limit > t.size() - (en - b) ? e.limit - (t.size() - (en - b)) : 0;
  const bool overflow = insert.size() > room;
  if (overflow) insert = insert.substr(0, room);
  // Nothing to insert and nothing selected, as when typing into a full field: the text stays and
  // only the overflow is reported.
  if (insert.empty() && b == en) {
    if (overflow) notify(hwnd, EN_OVERFLOW, MPFROMHWND(hwnd));
    return;
  }
  t.replace(b, en - b, insert);
  // With kEntryAsksOwner the owner receives the proposed text through kEntryAccept. A zero answer
  // drops the edit entirely, leaving text, cursor and selection as they were.
  if ((style_of(hwnd) & kEntryAsksOwner) && !LONGFROMMR(notify(hwnd, kEntryAccept, &t))) return;
  store_text(hwnd, t);
  e.cursor = e.anchor = b + insert.size();
  changed(hwnd, e);
  // Sent after EN_CHANGE, so the owner already finds the cut text stored.
  if (overflow) notify(hwnd, EN_OVERFLOW, MPFROMHWND(hwnd));
}

// Both ends are clamped to the text length, so an end of 0xFFFF from EM_SETSEL means the end of
// the text.
void set_selection(HWND hwnd, Entry& e, size_t anchor, size_t cursor) {
  const size_t len = text_of(hwnd).size();
  e.anchor = std::min(anchor, len);
  e.cursor = std::min(cursor, len);
  keep_cursor_visible(hwnd, e);
  redraw(hwnd);
}

// With `extend` the anchor stays, so Shift with a movement key grows the selection.
void move_cursor(HWND hwnd, Entry& e, size_t to, bool extend) {
  e.cursor = std::min(to, text_of(hwnd).size());
  if (!extend) e.anchor = e.cursor;
  keep_cursor_visible(hwnd, e);
  redraw(hwnd);
}

void copy_selection(HWND hwnd, const Entry& e) {
  if (style_of(hwnd) & ES_UNREADABLE) return;  // a masked text stays where it is
  const std::string t = text_of(hwnd);
  const std::string part = t.substr(sel_begin(e), sel_end(e) - sel_begin(e));
  const HAB hab = WinQueryAnchorBlock(hwnd);
  // An empty selection leaves the clipboard as it was.
  if (part.empty() || !WinOpenClipbrd(hab)) return;
  WinEmptyClipbrd(hab);
  WinSetClipbrdText(hab, part.c_str());
  WinCloseClipbrd(hab);
}

void paste(HWND hwnd, Entry& e) {
  const HAB hab = WinQueryAnchorBlock(hwnd);
  if (!WinOpenClipbrd(hab)) return;
  const auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
  std::string line = text ? text : "";
  WinCloseClipbrd(hab);
  // Only the first line is pasted; with no line break, npos keeps the whole text.
  line = line.substr(0, line.find_first_of("\r\n"));
  replace_selection(hwnd, e, line);
}

bool key(HWND hwnd, Entry& e, const Key& k) {
  const size_t len = text_of(hwnd).size();
  if (k.ctrl && !k.alt && k.ch) {
    // ORing in 0x20 folds upper-case letters to lower case, so Ctrl+A and Ctrl+Shift+A match.
    // Other Ctrl characters return false and go on to the owner.
    switch (k.ch | 0x20) {
      case 'a': e.anchor = 0; move_cursor(hwnd, e, len, true); return true;
      case 'c': copy_selection(hwnd, e); return true;
      // In a masked field a cut neither copies nor deletes.
      case 'x': copy_selection(hwnd, e); if (!(style_of(hwnd) & ES_UNREADABLE)) replace_selection(hwnd, e, ""); return true;
      case 'v': paste(hwnd, e); return true;
      default: return false;
    }
  }
  switch (k.vk) {
    case VK_LEFT: move_cursor(hwnd, e, e.cursor > 0 ? e.cursor - 1 : 0, k.shift); return true;
    case VK_RIGHT: move_cursor(hwnd, e, e.cursor + 1, k.shift); return true;
    case VK_HOME: move_cursor(hwnd, e, 0, k.shift); return true;
    case VK_END: move_cursor(hwnd, e, len, k.shift); return true;
    case VK_BACKSPACE:
      // Without a selection, Backspace selects the character before the cursor and deletes it. At
      // offset 0 the selection stays empty and nothing changes.
      if (e.cursor == e.anchor && e.cursor > 0) e.anchor = e.cursor - 1;
      replace_selection(hwnd, e, "");
      return true;
    case VK_DELETE:
      if (e.cursor == e.anchor && e.cursor < len) e.anchor = e.cursor + 1;
      replace_selection(hwnd, e, "");
      return true;
    default:
      break;
  }
  if (k.ch == 8) {  // a backspace that came as a character
    if (e.cursor == e.anchor && e.cursor > 0) e.anchor = e.cursor - 1;
    replace_selection(hwnd, e, "");
    return true;
  }
  // Bytes 32 to 255 except 127 are typed. A key with no character has `ch` 0 and fails the test.
  if (static_cast<unsigned char>(k.ch) >= 32 && k.ch != 127 && !k.alt && !k.ctrl) {
    replace_selection(hwnd, e, std::string_view(&k.ch, 1));
    return true;
  }
  return false;
}

bool create(HWND hwnd, Entry& e) {
  e.readonly = style_of(hwnd) & ES_READONLY;
  if (style_of(hwnd) & ES_MARGIN) {
    // The margin lies around the text line a template gives, not inside it.
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    // Example: a template 100 by 12 at (10, 20) becomes 106 by 18 at (7, 17).
    WinSetWindowPos(hwnd, NULLHANDLE, swp.x - kMargin, swp.y - kMargin, swp.cx + 2 * kMargin, swp.cy + 2 * kMargin,
                    SWP_MOVE | SWP_SIZE);
  }
  const std::string t = text_of(hwnd);
  // A template text longer than the limit raises the limit to its length, up to kMaxEntryLimit.
  if (t.size() > e.limit) e.limit = std::min(t.size(), kMaxEntryLimit);
  return true;
}

void size(HWND hwnd, Entry& e) { keep_cursor_visible(hwnd, e); }

// Gaining the focus selects the whole text, so that typing replaces it.
void focus(HWND hwnd, Entry& e, bool gained) {
  if (gained) {
    e.anchor = 0;
    e.cursor = text_of(hwnd).size();
    keep_cursor_visible(hwnd, e);
  }
  redraw(hwnd);
  notify(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS, MPFROMHWND(hwnd));
}

// A click places the cursor and starts a selection by dragging; a double click selects all.
void press(HWND hwnd, Entry& e, POINTL at, bool twice) {
  if (!has_focus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  if (twice) {
    e.anchor = 0;
    move_cursor(hwnd, e, text_of(hwnd).size(), true);
    return;
  }
  move_cursor(hwnd, e, hit(hwnd, e, at.x), false);
  e.dragging = true;
  WinSetCapture(HWND_DESKTOP, hwnd);
}

void move(HWND hwnd, Entry& e, POINTL at) {
  if (e.dragging) move_cursor(hwnd, e, hit(hwnd, e, at.x), true);
}

void release(HWND, Entry& e, POINTL, bool) { e.dragging = false; }

MRESULT message(HWND hwnd, Entry& e, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SETWINDOWPARAMS:
      // The new text is cut to the limit and the cursor goes to its end with nothing selected.
      e.cursor = e.anchor = text_within(hwnd, e.limit);
      changed(hwnd, e);
      return MRFROMLONG(TRUE);
    case EM_SETTEXTLIMIT:
      // Text already longer than the new limit stays; `room` then comes out 0, so only deleting
      // works.
      e.limit = std::min<size_t>(SHORT1FROMMP(mp1), kMaxEntryLimit);
      return MRFROMLONG(TRUE);
    case EM_QUERYSEL:
      // Start of the selection in the low 16 bits, end in the high 16 bits.
      return MRFROMLONG(ULONG(sel_begin(e)) | (ULONG(sel_end(e)) << 16));
    case EM_SETSEL:
      set_selection(hwnd, e, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return MRFROMLONG(TRUE);
    case EM_QUERYREADONLY:
      return MRFROMLONG(e.readonly ? TRUE : FALSE);
    case EM_SETREADONLY: {
      const bool before = e.readonly;
      e.readonly = SHORT1FROMMP(mp1) != 0;
      return MRFROMLONG(before ? TRUE : FALSE);
    }
    case EM_QUERYCHANGED: {
      const bool was = e.changed;
      // Reading the flag clears it, so each query reports only the edits made since the last one.
      e.changed = false;
      return MRFROMLONG(was ? TRUE : FALSE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

constexpr ControlClass<Entry> kEntry{.create = create, .paint = paint, .size = size, .focus = focus,
                                     .press = press, .move = move, .release = release, .key = key,
                                     .message = message};

}  // namespace

void register_entryfield_class() { register_control<Entry, kEntry>(WC_ENTRYFIELD); }

}  // namespace tvx::win::ctl
