// WC_MLE: the multi-line entry field. Lines end with "\n" and wrap at blanks with
// MLS_WORDWRAP; a scroll bar (MLS_VSCROLL) moves through them. The text lives in the
// window text; setting it puts the cursor at its end so the newest lines show.
#include <algorithm>

#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"

// Keeps the cursor and anchor offsets, the first line shown and a table of display lines in an Mle
// attached to the window, while the text itself stays in the window text, read with text_of and
// written with store_text. Every text change goes through changed, which lays the lines out again,
// scrolls the cursor into view, redraws and sends MLN_CHANGE. Cursor, anchor and line starts are
// offsets into that text, the selection lying between cursor and anchor. After any change of text
// or width, lay_out must rebuild the lines before line_of, hit or vertical use them.
const char* const WC_MLE = "#10";

namespace tvx::win::ctl {
namespace {

// Offset and length in the window text, without the "\n"; a wrapped line includes the blank after
// its last word.
struct Line {
  size_t start = 0, length = 0;
};

// cursor and anchor are equal when nothing is selected; limit caps the text length for edits.
struct Mle {
  size_t limit = 65535;
  size_t cursor = 0, anchor = 0;
  LONG first = 0;  // first line shown
  bool readonly = false;
  bool dragging = false;
  int pressed_arrow = 0;
  std::vector<Line> lines;
};

LONG line_height() { return style::font().height; }

RECTL inner_of(HWND hwnd) {
  return (style_of(hwnd) & MLS_BORDER) ? style::inset(rect_of(hwnd), 2) : rect_of(hwnd);
}
RECTL scroll_rect(HWND hwnd) {
  const RECTL in = inner_of(hwnd);
  return RECTL{in.xRight - style::kScrollWidth, in.yBottom, in.xRight, in.yTop};
}
RECTL text_rect(HWND hwnd) {
  RECTL r = inner_of(hwnd);
  if (style_of(hwnd) & MLS_VSCROLL) r.xRight -= style::kScrollWidth;
  // A margin of 2 pixels at the sides and 1 at top and bottom, inside the border and scroll bar.
  return RECTL{r.xLeft + 2, r.yBottom + 1, r.xRight - 2, r.yTop - 1};
}
// At least 1, so paging and clamping still work in a window shorter than a line.
LONG rows_of(HWND hwnd) {
  const RECTL t = text_rect(hwnd);
  return std::max<LONG>(1, (t.yTop - t.yBottom) / line_height());
}

// Splits one paragraph into lines that fit `width`, breaking after blanks when it can.
void wrap_paragraph(const std::string& t, size_t from, size_t to, int width, std::vector<Line>& out) {
  // An empty paragraph still gets one empty line, so blank lines take a row.
  if (from == to) {
    out.push_back(Line{from, 0});
    return;
  }
  const std::string_view v(t);
  size_t start = from;
  while (start < to) {
    // Whole words (with the blank after each) while they fit, the blank not counted.
    size_t fit = start;
    while (fit < to) {
      const size_t blank = t.find(' ', fit);
      const size_t end = blank == std::string::npos || blank >= to ? to : blank + 1;
      // The trailing blank is not measured: in "aa bb cc" where "aa bb" fits but the whole does
      // not, the first line is offsets 0 to 6 with its blank, and "cc" starts the next.
      const size_t visible = end > start && t[end - 1] == ' ' ? end - 1 : end;
      if (style::text_width(v.substr(start, visible - start)) > width) break;
      fit = end;
    }
    if (fit == start) {
      // One word wider than the line: as many characters as fit, at least one.
      size_t n = 1;
      while (start + n < to && style::text_width(v.substr(start, n + 1)) <= width) ++n;
      // At least one character, so the loop always advances even when none fits.
      fit = start + n;
    }
    out.push_back(Line{start, fit - start});
    start = fit;
  }
}

void lay_out(HWND hwnd, Mle& m) {
  const std::string t = text_of(hwnd);
  const RECTL r = text_rect(hwnd);
  // A floor of 8 pixels keeps wrapping going in a very narrow window.
  const int width = std::max<int>(8, r.xRight - r.xLeft);
  const bool wrap = style_of(hwnd) & MLS_WORDWRAP;
  m.lines.clear();
  size_t start = 0;
  for (;;) {
    // The last paragraph runs to the end; a text ending in "\n" and an empty text each end with an
    // empty line, so lines is never left empty.
    const size_t nl = std::min(t.find('\n', start), t.size());
    if (wrap) {
      wrap_paragraph(t, start, nl, width, m.lines);
    } else {
      m.lines.push_back(Line{start, nl - start});
    }
    if (nl >= t.size()) break;
    start = nl + 1;
  }
}

LONG line_of(const Mle& m, size_t offset) {
  LONG found = 0;
  for (size_t i = 0; i < m.lines.size(); ++i) {
    if (m.lines[i].start <= offset) found = LONG(i);
  }
  return found;
}

void clamp_first(HWND hwnd, Mle& m) {
  m.first = std::clamp<LONG>(m.first, 0, std::max<LONG>(0, LONG(m.lines.size()) - rows_of(hwnd)));
}

// Scrolls only as far as needed to bring the cursor's line into the rows shown, then clamps so the
// last page stays full.
void keep_cursor_visible(HWND hwnd, Mle& m) {
  const LONG line = line_of(m, m.cursor);
  if (line < m.first) m.first = line;
  if (line >= m.first + rows_of(hwnd)) m.first = line - rows_of(hwnd) + 1;
  clamp_first(hwnd, m);
}

// Points above the text count as the first row shown and points below the last line as the last
// line; offset_at then picks the place nearest x.
size_t hit(HWND hwnd, const Mle& m, const POINTL& p) {
  const RECTL r = text_rect(hwnd);
  const LONG row = std::max<LONG>(0, (r.yTop - 1 - p.y) / line_height());
  const size_t index = std::min<size_t>(size_t(m.first + row), m.lines.size() - 1);
  const Line& l = m.lines[index];
  const std::string t = text_of(hwnd);
  return l.start + offset_at(std::string_view(t).substr(l.start, l.length), p.x - r.xLeft);
}

void paint(HWND hwnd, Mle& m, Paint& p) {
  const bool disabled = !WinIsWindowEnabled(hwnd);
  const RECTL whole = rect_of(hwnd);
  if (style_of(hwnd) & MLS_BORDER) {
    style::field(p.hps, whole, disabled);
  } else {
    style::fill(p.hps, whole, disabled ? style::kFace : style::kField);
  }
  const RECTL r = text_rect(hwnd);
  const std::string t = text_of(hwnd);
  const std::string_view v(t);
  const bool focused = has_focus(hwnd);
  // Without the focus both ends are 0, so no selection is drawn.
  const size_t sb = focused ? std::min(m.cursor, m.anchor) : 0, se = focused ? std::max(m.cursor, m.anchor) : 0;
  const auto& f = style::font();
  for (LONG row = 0; row < rows_of(hwnd) && size_t(m.first + row) < m.lines.size(); ++row) {
    const Line& l = m.lines[size_t(m.first + row)];
    const LONG top = r.yTop - row * line_height();
    const LONG base = top - f.ascender;
    // The selection is clamped to this line, giving three pieces drawn in turn: before, selected
    // and after; when it misses the line one or two pieces are empty.
    const size_t b = std::clamp(sb, l.start, l.start + l.length), e = std::clamp(se, l.start, l.start + l.length);
    const LONG xb = r.xLeft + style::text_width(v.substr(l.start, b - l.start));
    const LONG xe = r.xLeft + style::text_width(v.substr(l.start, e - l.start));
    const LONG color = disabled ? style::kShadow : style::kText;
    style::text_at(p.hps, r.xLeft, base, v.substr(l.start, b - l.start), color, r);
    if (e > b) {
      // The highlight is cut at the text area's right edge.
      style::fill(p.hps, RECTL{xb, top - line_height(), std::min(xe, r.xRight), top}, style::kSelection);
      style::text_at(p.hps, xb, base, v.substr(b, e - b), style::kSelectionText, r);
    }
    style::text_at(p.hps, xe, base, v.substr(e, l.start + l.length - e), color, r);
    // The cursor is a 1-pixel bar, drawn only with the focus and on the line line_of gives it.
    if (focused && line_of(m, m.cursor) == m.first + row) {
      const LONG x = r.xLeft + style::text_width(v.substr(l.start, m.cursor - l.start));
      style::fill(p.hps, RECTL{x, top - line_height(), x + 1, top}, style::kText);
    }
  }
  if (style_of(hwnd) & MLS_VSCROLL) {
    style::scroll_bar(p.hps, scroll_rect(hwnd), m.first, rows_of(hwnd), LONG(m.lines.size()), m.pressed_arrow);
  }
}

void changed(HWND hwnd, Mle& m) {
  lay_out(hwnd, m);
  keep_cursor_visible(hwnd, m);
  redraw(hwnd);
  notify(hwnd, MLN_CHANGE, MPFROMHWND(hwnd));
}

size_t replace_selection(HWND hwnd, Mle& m, std::string_view insert) {
  std::string t = text_of(hwnd);
  const size_t b = std::min(m.cursor, m.anchor), e = std::max(m.cursor, m.anchor);
  // Room is the limit less the text that stays: limit 10 and 8 characters with 2 selected leave 4,
  // so a 6-character insert keeps its first 4 and reports MLN_OVERFLOW.
  const size_t kept = t.size() - (e - b);
  const size_t room = m.limit > kept ? m.limit - kept : 0;
  const bool overflow = insert.size() > room;
  if (overflow) insert = insert.substr(0, room);
  // An empty insert with no selection changes nothing and sends no MLN_CHANGE; otherwise the
  // cursor ends after the inserted text with nothing selected.
  if (!insert.empty() || e > b) {
    t.replace(b, e - b, insert);
    store_text(hwnd, t);
    m.cursor = m.anchor = b + insert.size();
    changed(hwnd, m);
  }
  if (overflow) notify(hwnd, MLN_OVERFLOW, MPFROMHWND(hwnd));
  // How many characters went in.
  return insert.size();
}

// With extend the anchor stays, so the selection grows from it.
void move_to(HWND hwnd, Mle& m, size_t to, bool extend) {
  m.cursor = std::min(to, text_of(hwnd).size());
  if (!extend) m.anchor = m.cursor;
  keep_cursor_visible(hwnd, m);
  redraw(hwnd);
}

// The offset on another line at about the same x.
size_t vertical(HWND hwnd, const Mle& m, LONG lines) {
  const LONG from = line_of(m, m.cursor);
  const LONG to = std::clamp<LONG>(from + lines, 0, LONG(m.lines.size()) - 1);
  const std::string t = text_of(hwnd);
  // x is the width before the cursor; the result is the last place on the target line not past it,
  // so the cursor lands at or left of x. The target line is clamped, so Up on the first line stays
  // there.
  const LONG x = style::text_width(std::string_view(t).substr(m.lines[size_t(from)].start, m.cursor - m.lines[size_t(from)].start));
  const Line& l = m.lines[size_t(to)];
  size_t best = 0;
  for (size_t i = 0; i <= l.length; ++i) {
    if (style::text_width(std::string_view(t).substr(l.start, i)) <= x) best = i;
  }
  return l.start + best;
}

bool key(HWND hwnd, Mle& m, const Key& k) {
  if (k.tab() || k.escape()) return false;  // the dialog's
  const size_t len = text_of(hwnd).size();
  const Line& line = m.lines[size_t(line_of(m, m.cursor))];
  switch (k.vk) {
    // Moving keys work in a read-only field too; Shift extends the selection and Ctrl with Home or
    // End goes to the ends of the text.
    case VK_LEFT: move_to(hwnd, m, m.cursor > 0 ? m.cursor - 1 : 0, k.shift); return true;
    case VK_RIGHT: move_to(hwnd, m, m.cursor + 1, k.shift); return true;
    case VK_UP: move_to(hwnd, m, vertical(hwnd, m, -1), k.shift); return true;
    case VK_DOWN: move_to(hwnd, m, vertical(hwnd, m, 1), k.shift); return true;
    case VK_PAGEUP: move_to(hwnd, m, vertical(hwnd, m, -rows_of(hwnd)), k.shift); return true;
    case VK_PAGEDOWN: move_to(hwnd, m, vertical(hwnd, m, rows_of(hwnd)), k.shift); return true;
    case VK_HOME: move_to(hwnd, m, k.ctrl ? 0 : line.start, k.shift); return true;
    case VK_END: move_to(hwnd, m, k.ctrl ? len : line.start + line.length, k.shift); return true;
    default: break;
  }
  // A read-only field leaves editing keys unhandled.
  if (m.readonly) return false;
  if (k.vk == VK_BACKSPACE || k.ch == 8) {
    // With no selection Backspace selects the character before the cursor and deletes it through
    // replace_selection; at offset 0 the deletion is empty and nothing changes.
    if (m.cursor == m.anchor && m.cursor > 0) m.anchor = m.cursor - 1;
    replace_selection(hwnd, m, "");
    return true;
  }
  if (k.vk == VK_DELETE) {
    // Delete likewise takes the character after the cursor, nothing at the end of the text.
    if (m.cursor == m.anchor && m.cursor < len) m.anchor = m.cursor + 1;
    replace_selection(hwnd, m, "");
    return true;
  }
  if (k.enter()) {
    replace_selection(hwnd, m, "\n");
    return true;
  }
  // Only printable characters without Alt or Ctrl are typed; control characters and 127 are left
  // unhandled.
  if (static_cast<unsigned char>(k.ch) >= 32 && k.ch != 127 && !k.alt && !k.ctrl) {
    replace_selection(hwnd, m, std::string_view(&k.ch, 1));
    return true;
  }
  return false;
}

void press_scroll(HWND hwnd, Mle& m, const POINTL& p) {
  const style::ScrollParts parts = style::scroll_parts(scroll_rect(hwnd), m.first, rows_of(hwnd), LONG(m.lines.size()));
  // Applies the lines the press returns, then clamps the view.
  m.first += style::scroll_press(parts, p.x, p.y, rows_of(hwnd), m.pressed_arrow);
  clamp_first(hwnd, m);
  redraw(hwnd);
}

bool create(HWND hwnd, Mle& m) {
  // Laying out at once gives key and hit at least one line even for an empty text.
  m.readonly = style_of(hwnd) & MLS_READONLY;
  lay_out(hwnd, m);
  return true;
}

// A new width changes wrapping and a new height the rows, so both are redone.
void size(HWND hwnd, Mle& m) {
  lay_out(hwnd, m);
  keep_cursor_visible(hwnd, m);
}

void focus(HWND hwnd, Mle&, bool gained) {
  // Redraws because the selection and cursor are drawn only while focused.
  redraw(hwnd);
  notify(hwnd, gained ? MLN_SETFOCUS : MLN_KILLFOCUS, MPFROMHWND(hwnd));
}

// A press on the scroll bar scrolls; in the text it places the cursor and starts dragging.
void press(HWND hwnd, Mle& m, POINTL at, bool) {
  if (!has_focus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  if ((style_of(hwnd) & MLS_VSCROLL) && style::contains(scroll_rect(hwnd), at.x, at.y)) {
    press_scroll(hwnd, m, at);
  } else {
    move_to(hwnd, m, hit(hwnd, m, at), false);
    m.dragging = true;
  }
  // Captures on both kinds of press so the release comes here even outside the window.
  WinSetCapture(HWND_DESKTOP, hwnd);
}

void move(HWND hwnd, Mle& m, POINTL at) {
  // Extends the selection from where the press left the anchor.
  if (m.dragging) move_to(hwnd, m, hit(hwnd, m, at), true);
}

void release(HWND hwnd, Mle& m, POINTL, bool held) {
  // Nothing to end unless a drag or an arrow press was under way or held is set.
  if (!m.dragging && !m.pressed_arrow && !held) return;
  m.dragging = false;
  m.pressed_arrow = 0;
  redraw(hwnd);
}

// Both offsets are clamped to the text length; the anchor is set first and move_to extends, so it
// is kept.
MRESULT set_selection(HWND hwnd, Mle& m, size_t anchor, size_t cursor) {
  const size_t len = text_of(hwnd).size();
  m.anchor = std::min(anchor, len);
  move_to(hwnd, m, std::min(cursor, len), true);
  return MRFROMLONG(TRUE);
}

MRESULT message(HWND hwnd, Mle& m, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SETWINDOWPARAMS:
      // New window text is cut to limit and the cursor put at its end; changed then scrolls it
      // into view.
      m.cursor = m.anchor = text_within(hwnd, m.limit);
      changed(hwnd, m);
      return MRFROMLONG(TRUE);
    case MLM_SETTEXTLIMIT:
      // Bounds later edits and new window text; text already longer is not cut here.
      m.limit = LONGFROMMP(mp1);
      return MRFROMLONG(TRUE);
    case MLM_QUERYTEXTLENGTH:
      return MRFROMLONG(ULONG(text_of(hwnd).size()));
    case MLM_SETREADONLY: {
      const bool before = m.readonly;
      m.readonly = LONGFROMMP(mp1) != 0;
      // Answers the previous state.
      return MRFROMLONG(before ? TRUE : FALSE);
    }
    case MLM_QUERYREADONLY:
      return MRFROMLONG(m.readonly ? TRUE : FALSE);
    case MLM_SETSEL:
      return set_selection(hwnd, m, LONGFROMMP(mp1), LONGFROMMP(mp2));
    case MLM_QUERYSEL:
      // Nonzero mp1 asks for the cursor, zero for the anchor.
      return MRFROMLONG(ULONG(LONGFROMMP(mp1) ? m.cursor : m.anchor));
    case MLM_INSERT:
      // Replaces the selection with the text, so a null pointer only deletes the selection;
      // answers the count inserted.
      return MRFROMLONG(ULONG(replace_selection(hwnd, m, mp1 ? static_cast<const char*>(mp1) : "")));
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

constexpr ControlClass<Mle> kMle{.create = create, .paint = paint, .size = size, .focus = focus, .press = press,
                                 .move = move, .release = release, .key = key, .message = message};

}  // namespace

void register_mle_class() { register_control<Mle, kMle>(WC_MLE); }

}  // namespace tvx::win::ctl
