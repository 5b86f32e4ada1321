// WC_SPINBUTTON: a value shown in a field with up and down arrows beside it: a number
// within limits (never beyond them) or an index into an array of texts. The arrows, the
// Up and Down keys and (unless read-only) typing change it; SPBN_CHANGE reports a change.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"

const char* const WC_SPINBUTTON = "#32";

namespace tvx::win::ctl {
namespace {

constexpr LONG kArrowWidth = 13;

struct Spin {
  LONG lower = 0, upper = 0;
  LONG value = 0;
  std::vector<std::string> array;
  bool has_array = false;
  std::string typed;    // what the user is typing, shown instead of the value
  bool typing = false;
  size_t text_limit = 16;
  int pressed = 0;      // 1 up arrow, -1 down arrow, while held
};

RECTL field_rect(HWND hwnd) {
  RECTL r = rect_of(hwnd);
  r.xRight -= kArrowWidth;
  return r;
}
RECTL up_rect(HWND hwnd) {
  const RECTL r = rect_of(hwnd);
  return RECTL{r.xRight - kArrowWidth, (r.yTop + 1) / 2, r.xRight, r.yTop};
}
RECTL down_rect(HWND hwnd) {
  const RECTL r = rect_of(hwnd);
  return RECTL{r.xRight - kArrowWidth, 0, r.xRight, (r.yTop + 1) / 2};
}

LONG low(const Spin& s) { return s.has_array ? 0 : s.lower; }
LONG high(const Spin& s) { return s.has_array ? std::max<LONG>(0, LONG(s.array.size()) - 1) : s.upper; }

std::string value_text(const Spin& s) {
  if (s.has_array) return size_t(s.value) < s.array.size() ? s.array[size_t(s.value)] : std::string();
  return std::to_string(s.value);
}

// The one setter: clamps, and reports only a change unless told to report anyway.
void set_value(HWND hwnd, Spin& s, LONG v, bool report_always) {
  v = std::clamp(v, low(s), high(s));
  const bool moved = v != s.value;
  s.value = v;
  redraw(hwnd);
  if (moved || report_always) notify(hwnd, SPBN_CHANGE, MPFROMHWND(hwnd));
}

void spin(HWND hwnd, Spin& s, LONG steps) {
  s.typing = false;
  s.typed.clear();
  notify(hwnd, steps > 0 ? SPBN_UPARROW : SPBN_DOWNARROW, MPFROMHWND(hwnd));
  set_value(hwnd, s, s.value + steps, false);
}

// A typed number takes effect as soon as it is one within the limits.
bool parse_typed(const Spin& s, LONG* out) {
  if (s.typed.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.typed.c_str(), &end, 10);
  if (!end || *end) return false;
  *out = LONG(v);
  return v >= s.lower && v <= s.upper;
}

void type(HWND hwnd, Spin& s, char ch) {
  const bool numeric = !s.has_array;  // over an array, letters pick an entry
  if (!s.typing) {
    s.typing = true;
    s.typed.clear();
  }
  if (ch == 8) {
    if (!s.typed.empty()) s.typed.pop_back();
  } else if (s.typed.size() < s.text_limit && (!numeric || std::isdigit(static_cast<unsigned char>(ch)) ||
                                                   (ch == '-' && s.typed.empty() && s.lower < 0))) {
    s.typed += ch;
  }
  redraw(hwnd);
  LONG v;
  if (numeric && parse_typed(s, &v)) {
    set_value(hwnd, s, v, false);
  } else if (!numeric) {
    // Over an array, typing picks the first entry that starts with the text.
    for (size_t i = 0; i < s.array.size(); ++i) {
      if (!strncasecmp(s.array[i].c_str(), s.typed.c_str(), s.typed.size())) {
        set_value(hwnd, s, LONG(i), false);
        break;
      }
    }
  }
}

void paint(HWND hwnd, Spin& s, Paint& p) {
  const bool disabled = !WinIsWindowEnabled(hwnd);
  const RECTL in = style::field(p.hps, field_rect(hwnd), disabled);
  const std::string text = s.typing ? s.typed : value_text(s);
  const ULONG st = style_of(hwnd);
  const ULONG just = st & SPBS_JUSTCENTER;
  ULONG flags = DT_VCENTER | DT_LEFT;
  if (just == SPBS_JUSTCENTER) {
    flags = DT_VCENTER | DT_CENTER;
  } else if (just == SPBS_JUSTRIGHT || (!s.has_array && just == 0)) {
    flags = DT_VCENTER | DT_RIGHT;
  }
  const RECTL area{in.xLeft + 2, in.yBottom, in.xRight - 2, in.yTop};
  const bool focused = has_focus(hwnd);
  if (focused && !s.typing) {
    const int w = std::min<int>(style::text_width(text), area.xRight - area.xLeft);
    LONG x0 = area.xLeft;
    if (flags & DT_RIGHT) x0 = area.xRight - w;
    if (flags & DT_CENTER) x0 = area.xLeft + (area.xRight - area.xLeft - w) / 2;
    style::fill(p.hps, RECTL{x0 - 1, in.yBottom + 1, x0 + w + 1, in.yTop - 1}, style::kSelection);
  }
  style::text(p.hps, area, text, flags, focused && !s.typing ? style::kSelectionText : style::kText, disabled, false);
  if (focused && s.typing) {
    const LONG x = (flags & DT_RIGHT) ? area.xRight : area.xLeft + style::text_width(text);
    const LONG base = style::centred_baseline(area);
    style::fill(p.hps, RECTL{x, base - style::font().descender, x + 1, base + style::font().ascender}, style::kText);
  }
  style::arrow_button(p.hps, up_rect(hwnd), style::Arrow::Up, s.pressed > 0, disabled || s.value >= high(s));
  style::arrow_button(p.hps, down_rect(hwnd), style::Arrow::Down, s.pressed < 0, disabled || s.value <= low(s));
}

MRESULT query_value(HWND hwnd, Spin& s, MPARAM mp1, MPARAM mp2) {
  const USHORT size = SHORT1FROMMP(mp2);
  const USHORT how = SHORT2FROMMP(mp2);
  bool valid = true;
  if (s.typing && how != SPBQ_DONOTUPDATE && !s.has_array) {
    LONG v;
    const bool ok = parse_typed(s, &v);
    if (ok || how == SPBQ_ALWAYSUPDATE) {
      if (!ok) v = std::strtol(s.typed.c_str(), nullptr, 10);
      s.typing = false;
      set_value(hwnd, s, v, false);
    } else {
      valid = false;
    }
  }
  if (size == 0) {
    if (LONG* out = static_cast<LONG*>(mp1)) *out = s.value;
  } else if (char* buffer = static_cast<char*>(mp1)) {
    std::snprintf(buffer, size, "%s", value_text(s).c_str());
  }
  return MRFROMLONG(valid ? TRUE : FALSE);
}

// Losing the focus drops what was typed and not taken.
void focus(HWND hwnd, Spin& s, bool gained) {
  if (!gained && s.typing) {
    s.typing = false;
    s.typed.clear();
  }
  redraw(hwnd);
  notify(hwnd, gained ? SPBN_SETFOCUS : SPBN_KILLFOCUS, MPFROMHWND(hwnd));
}

// An arrow spins once per press and shows pressed while held.
void press(HWND hwnd, Spin& s, POINTL at, bool) {
  if (!has_focus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  if (style::contains(up_rect(hwnd), at.x, at.y)) {
    s.pressed = 1;
    spin(hwnd, s, 1);
  } else if (style::contains(down_rect(hwnd), at.x, at.y)) {
    s.pressed = -1;
    spin(hwnd, s, -1);
  }
  if (s.pressed) WinSetCapture(HWND_DESKTOP, hwnd);
}

void release(HWND hwnd, Spin& s, POINTL, bool) {
  if (!s.pressed) return;
  s.pressed = 0;
  redraw(hwnd);
}

bool key(HWND hwnd, Spin& s, const Key& k) {
  if (k.vk == VK_UP || k.vk == VK_DOWN || k.vk == VK_PAGEUP || k.vk == VK_PAGEDOWN) {
    spin(hwnd, s, (k.vk == VK_UP || k.vk == VK_PAGEUP ? 1 : -1) * (k.vk == VK_PAGEUP || k.vk == VK_PAGEDOWN ? 10 : 1));
    return true;
  }
  const bool readonly = style_of(hwnd) & SPBS_READONLY;
  const char ch = k.vk == VK_BACKSPACE ? 8 : k.ch;
  if (readonly || k.alt || k.ctrl || !ch || (ch != 8 && static_cast<unsigned char>(ch) < 32)) return false;
  type(hwnd, s, ch);
  return true;
}

void set_limits(HWND hwnd, Spin& s, LONG upper, LONG lower) {
  s.has_array = false;
  s.array.clear();
  s.upper = upper;
  s.lower = lower;
  if (s.lower > s.upper) std::swap(s.lower, s.upper);
  s.value = std::clamp(s.value, s.lower, s.upper);
  redraw(hwnd);
}

void set_array(HWND hwnd, Spin& s, const char* const* texts, ULONG n) {
  s.array.clear();
  for (ULONG i = 0; texts && i < n; ++i) s.array.emplace_back(texts[i] ? texts[i] : "");
  s.has_array = true;
  s.value = 0;
  s.typing = false;
  redraw(hwnd);
}

MRESULT message(HWND hwnd, Spin& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const LONG steps = std::max<LONG>(1, LONG(LONGFROMMP(mp1)));
  switch (msg) {
    case SPBM_SETLIMITS: set_limits(hwnd, s, LONG(LONGFROMMP(mp1)), LONG(LONGFROMMP(mp2))); break;
    case SPBM_QUERYLIMITS:
      if (LONG* u = static_cast<LONG*>(mp1)) *u = high(s);
      if (LONG* l = static_cast<LONG*>(mp2)) *l = low(s);
      break;
    case SPBM_SETARRAY: set_array(hwnd, s, static_cast<const char* const*>(mp1), LONGFROMMP(mp2)); break;
    case SPBM_SETCURRENTVALUE:
      s.typing = false;
      set_value(hwnd, s, LONG(LONGFROMMP(mp1)), true);
      break;
    case SPBM_QUERYVALUE: return query_value(hwnd, s, mp1, mp2);
    case SPBM_SPINUP: spin(hwnd, s, steps); break;
    case SPBM_SPINDOWN: spin(hwnd, s, -steps); break;
    case SPBM_SETTEXTLIMIT: s.text_limit = std::max<size_t>(1, SHORT1FROMMP(mp1)); break;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  return MRFROMLONG(TRUE);
}

constexpr ControlClass<Spin> kSpin{.paint = paint, .focus = focus, .press = press, .release = release, .key = key,
                                   .message = message};

}  // namespace

void register_spinbutton_class() { register_control<Spin, kSpin>(WC_SPINBUTTON); }

}  // namespace tvx::win::ctl
