// WC_SPINBUTTON: a value shown in a field with up and down arrows beside it: a number
// within limits (never beyond them) or an index into an array of texts. The field is an
// entry field of its own, so typing edits like in any other field; the arrows, the Up and
// Down keys and (unless read-only) typing change the value; SPBN_CHANGE reports a change.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"

const char* const WC_SPINBUTTON = "#32";

namespace tvx::win::ctl {
namespace {

constexpr LONG kArrowWidth = 13;

struct Spin {
  HWND field = 0;  // the entry field that shows the value and takes what is typed
  LONG lower = 0, upper = 0;
  LONG value = 0;
  std::vector<std::string> array;
  bool has_array = false;
  bool typing = false;   // the field holds what the user typed, not the value
  bool showing = false;  // the field's text is being set to the value (not typing)
  size_t text_limit = 16;
  int pressed = 0;  // 1 up arrow, -1 down arrow, while held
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

// Numbers keep to the right unless the style places them; texts of an array to the left.
ULONG field_alignment(HWND hwnd, const Spin& s) {
  const ULONG just = style_of(hwnd) & SPBS_JUSTCENTER;
  if (just == SPBS_JUSTCENTER) return ES_CENTER;
  return just == SPBS_JUSTRIGHT || (!s.has_array && just == 0) ? ES_RIGHT : ES_LEFT;
}

// The field shows the value, all of it selected, so that typing starts afresh.
void show_value(HWND hwnd, Spin& s) {
  s.typing = false;
  s.showing = true;
  WinSetWindowBits(s.field, QWL_STYLE, field_alignment(hwnd, s), ES_CENTER | ES_RIGHT);
  const std::string text = value_text(s);
  WinSetWindowText(s.field, text.c_str());
  WinSendMsg(s.field, EM_SETSEL, MPFROM2SHORT(0, USHORT(text.size())), nullptr);
  s.showing = false;
}

// The one setter: clamps, and reports only a change unless told to report anyway.
void set_value(HWND hwnd, Spin& s, LONG v, bool report_always) {
  v = std::clamp(v, low(s), high(s));
  const bool moved = v != s.value;
  s.value = v;
  if (!s.typing) show_value(hwnd, s);
  redraw(hwnd);
  if (moved || report_always) notify(hwnd, SPBN_CHANGE, MPFROMHWND(hwnd));
}

void spin(HWND hwnd, Spin& s, LONG steps) {
  s.typing = false;
  notify(hwnd, steps > 0 ? SPBN_UPARROW : SPBN_DOWNARROW, MPFROMHWND(hwnd));
  set_value(hwnd, s, s.value + steps, false);
}

// A typed number takes effect as soon as it is one within the limits.
bool parse_typed(const Spin& s, LONG* out) {
  const std::string typed = text_of(s.field);
  if (typed.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(typed.c_str(), &end, 10);
  if (!end || *end) return false;
  *out = LONG(v);
  return v >= s.lower && v <= s.upper;
}

// What the field may hold while typing: nothing when read-only, at most the text limit,
// and for a number only digits (after a minus sign when the limits go below zero).
bool acceptable(HWND hwnd, const Spin& s, const std::string& text) {
  if ((style_of(hwnd) & SPBS_READONLY) || text.size() > s.text_limit) return false;
  if (s.has_array) return true;  // over an array, letters pick an entry
  const size_t digits = s.lower < 0 && !text.empty() && text[0] == '-' ? 1 : 0;
  return std::all_of(text.begin() + long(digits), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Over an array, typing picks the first entry that starts with the text.
void typed(HWND hwnd, Spin& s) {
  s.typing = true;
  LONG v;
  if (!s.has_array) {
    if (parse_typed(s, &v)) set_value(hwnd, s, v, false);
    return;
  }
  const std::string text = text_of(s.field);
  for (size_t i = 0; i < s.array.size(); ++i) {
    if (!strncasecmp(s.array[i].c_str(), text.c_str(), text.size())) return set_value(hwnd, s, LONG(i), false);
  }
}

MRESULT field_reported(HWND hwnd, Spin& s, USHORT code, MPARAM data) {
  switch (code) {
    case kEntryAccept:
      return MRFROMLONG(acceptable(hwnd, s, *static_cast<const std::string*>(data)) ? TRUE : FALSE);
    case EN_CHANGE:
      if (!s.showing) typed(hwnd, s);
      break;
    case EN_SETFOCUS:
      notify(hwnd, SPBN_SETFOCUS, MPFROMHWND(hwnd));
      break;
    case EN_KILLFOCUS:
      if (s.typing) show_value(hwnd, s);  // what was typed and not taken is dropped
      notify(hwnd, SPBN_KILLFOCUS, MPFROMHWND(hwnd));
      break;
    default:
      break;
  }
  return nullptr;
}

bool create(HWND hwnd, Spin& s) {
  const RECTL in = style::inset(field_rect(hwnd), 2);
  s.field = WinCreateWindow(hwnd, WC_ENTRYFIELD, "", WS_VISIBLE | kEntryAsksOwner, in.xLeft, in.yBottom,
                            in.xRight - in.xLeft, in.yTop - in.yBottom, hwnd, HWND_TOP, id_of(hwnd), nullptr, nullptr);
  if (!s.field) return false;
  WinSendMsg(s.field, EM_SETTEXTLIMIT, MPFROMSHORT(USHORT(kMaxEntryLimit)), nullptr);  // the spin keeps its own limit
  show_value(hwnd, s);
  return true;
}

void size(HWND hwnd, Spin& s) {
  const RECTL in = style::inset(field_rect(hwnd), 2);
  WinSetWindowPos(s.field, NULLHANDLE, in.xLeft, in.yBottom, in.xRight - in.xLeft, in.yTop - in.yBottom,
                  SWP_MOVE | SWP_SIZE);
}

void enable(HWND, Spin& s, bool enabled) { WinEnableWindow(s.field, enabled); }

// The frame around the field, and the arrows; the field draws itself.
void paint(HWND hwnd, Spin& s, Paint& p) {
  const bool disabled = !WinIsWindowEnabled(hwnd);
  style::field(p.hps, field_rect(hwnd), disabled);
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
      if (!ok) v = std::strtol(text_of(s.field).c_str(), nullptr, 10);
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

// The focus goes on to the field.
void focus(HWND, Spin& s, bool gained) {
  if (gained) WinSetFocus(HWND_DESKTOP, s.field);
}

// An arrow spins once per press and shows pressed while held.
void press(HWND hwnd, Spin& s, POINTL at, bool) {
  if (!focus_within(hwnd)) WinSetFocus(HWND_DESKTOP, s.field);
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

// The arrow keys the field leaves alone come up to the spin button.
bool key(HWND hwnd, Spin& s, const Key& k) {
  if (k.vk != VK_UP && k.vk != VK_DOWN && k.vk != VK_PAGEUP && k.vk != VK_PAGEDOWN) return false;
  spin(hwnd, s, (k.vk == VK_UP || k.vk == VK_PAGEUP ? 1 : -1) * (k.vk == VK_PAGEUP || k.vk == VK_PAGEDOWN ? 10 : 1));
  return true;
}

void set_limits(HWND hwnd, Spin& s, LONG upper, LONG lower) {
  s.has_array = false;
  s.array.clear();
  s.upper = upper;
  s.lower = lower;
  if (s.lower > s.upper) std::swap(s.lower, s.upper);
  s.value = std::clamp(s.value, s.lower, s.upper);
  show_value(hwnd, s);
  redraw(hwnd);
}

void set_array(HWND hwnd, Spin& s, const char* const* texts, ULONG n) {
  s.array.clear();
  for (ULONG i = 0; texts && i < n; ++i) s.array.emplace_back(texts[i] ? texts[i] : "");
  s.has_array = true;
  s.value = 0;
  show_value(hwnd, s);
  redraw(hwnd);
}

MRESULT message(HWND hwnd, Spin& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const LONG steps = std::max<LONG>(1, LONG(LONGFROMMP(mp1)));
  switch (msg) {
    case WM_CONTROL:  // from the field, its only child
      return field_reported(hwnd, s, SHORT2FROMMP(mp1), mp2);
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

constexpr ControlClass<Spin> kSpin{.create = create, .paint = paint, .size = size, .enable = enable, .focus = focus,
                                   .press = press, .release = release, .key = key, .message = message};

}  // namespace

void register_spinbutton_class() { register_control<Spin, kSpin>(WC_SPINBUTTON); }

}  // namespace tvx::win::ctl
