// WC_BUTTON: push buttons, check boxes, radio buttons and user-drawn buttons. A press
// follows the pointer while button 1 is held (the button captures it); releasing over the
// button clicks it. Space clicks the focused button, Enter a focused push button.
#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"

const char* const WC_BUTTON = "#3";

namespace tvx::win::ctl {
namespace {

struct Button {
  USHORT checked = 0;
  bool hilited = false;   // drawn pressed
  bool tracking = false;  // button 1 went down on it and is still held
  bool is_default = false;
  ULONG drawn_state = 0;  // user buttons: the state of the last BN_PAINT
};

ULONG kind_of(HWND hwnd) { return style_of(hwnd) & BS_PRIMARYSTYLES; }

bool is_push(HWND hwnd) {
  const ULONG k = kind_of(hwnd);
  return k == BS_PUSHBUTTON || k == BS_USERBUTTON;
}

void set_check(HWND hwnd, Button& b, USHORT state) {
  if (b.checked == state) return;
  b.checked = state;
  redraw(hwnd);
}

// An auto radio button checked by the user or the program leaves its group with one check.
void check_radio(HWND hwnd) {
  for (HWND other : radio_group(hwnd)) {
    if (Button* ob = state<Button>(other)) set_check(other, *ob, other == hwnd ? 1 : 0);
  }
}

void click(HWND hwnd, Button& b) {
  switch (kind_of(hwnd)) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
      post_command(hwnd);
      return;
    case BS_AUTOCHECKBOX:
      set_check(hwnd, b, b.checked ? 0 : 1);
      break;
    case BS_AUTORADIOBUTTON:
      check_radio(hwnd);
      break;
    default:
      break;
  }
  notify(hwnd, BN_CLICKED, MPFROMHWND(hwnd));
}

void set_hilite(HWND hwnd, Button& b, bool on) {
  if (b.hilited == on) return;
  b.hilited = on;
  redraw(hwnd);
}

// Where the text of a check box or radio button goes, beside its box.
RECTL label_rect(const RECTL& r) { return RECTL{r.xLeft + style::kCheckSize + 4, r.yBottom, r.xRight, r.yTop}; }

void paint(HWND hwnd, Button& b, Paint& p) {
  const RECTL r = rect_of(hwnd);
  const ULONG kind = kind_of(hwnd);
  const bool disabled = !WinIsWindowEnabled(hwnd);
  if (kind == BS_USERBUTTON) {
    // The owner draws it, now, on this presentation space.
    ULONG state = (b.hilited ? BDS_HILITED : 0) | (disabled ? BDS_DISABLED : 0) | (b.is_default ? BDS_DEFAULT : 0);
    USERBUTTON ub{hwnd, p.hps, state, b.drawn_state};
    b.drawn_state = state;
    notify(hwnd, BN_PAINT, &ub);
    return;
  }
  const std::string text = text_of(hwnd);
  if (kind == BS_PUSHBUTTON) {
    style::push_button(p.hps, r, text, {b.hilited, b.is_default, has_focus(hwnd), disabled});
    return;
  }
  style::fill(p.hps, r, style::kFace);
  const LONG box_y = (r.yTop - style::kCheckSize) / 2;
  if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
    style::radio_button(p.hps, 0, box_y, b.checked, b.hilited, disabled);
  } else {
    style::check_box(p.hps, 0, box_y, b.checked, b.hilited, disabled);
  }
  const RECTL label = label_rect(r);
  style::text(p.hps, label, text, DT_LEFT | DT_VCENTER, style::kText, disabled);
  if (has_focus(hwnd) && !text.empty()) {
    const int w = style::text_width(style::parse_label(text).text);
    const LONG h = style::font().height;
    const LONG y0 = (r.yTop - h) / 2 - 1;
    style::focus_rect(p.hps, RECTL{label.xLeft - 2, std::max<LONG>(0, y0), std::min<LONG>(label.xLeft + w + 2, r.xRight),
                                   std::min<LONG>(r.yTop, y0 + h + 2)});
  }
}

bool create(HWND hwnd, Button& b) {
  b.is_default = style_of(hwnd) & BS_DEFAULT;
  return true;
}

void press(HWND hwnd, Button& b, POINTL, bool) {
  if (!(style_of(hwnd) & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
  b.tracking = true;
  WinSetCapture(HWND_DESKTOP, hwnd);
  set_hilite(hwnd, b, true);
}

// While held, the button looks pressed only with the pointer over it.
void move(HWND hwnd, Button& b, POINTL at) {
  if (b.tracking) set_hilite(hwnd, b, style::contains(rect_of(hwnd), at.x, at.y));
}

void release(HWND hwnd, Button& b, POINTL at, bool) {
  if (!b.tracking) return;
  b.tracking = false;
  set_hilite(hwnd, b, false);
  if (style::contains(rect_of(hwnd), at.x, at.y)) click(hwnd, b);
}

bool key(HWND hwnd, Button& b, const Key& k) {
  if (!(k.space() && !k.alt && !k.ctrl) && !(k.enter() && is_push(hwnd))) return false;
  click(hwnd, b);
  return true;
}

MRESULT set_check_message(HWND hwnd, Button& b, USHORT check) {
  const USHORT before = b.checked;
  if (kind_of(hwnd) == BS_AUTORADIOBUTTON && check) {
    check_radio(hwnd);
  } else {
    set_check(hwnd, b, check ? 1 : 0);
  }
  return MRFROMSHORT(before);
}

// The index of the checked button of the radio group, -1 for none.
MRESULT checked_index(HWND hwnd) {
  const std::vector<HWND> group = radio_group(hwnd);
  for (size_t i = 0; i < group.size(); ++i) {
    if (Button* gb = state<Button>(group[i]); gb && gb->checked) return MRFROMLONG(ULONG(i));
  }
  return MRFROMLONG(ULONG(-1));
}

MRESULT message(HWND hwnd, Button& b, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SETWINDOWPARAMS:
      redraw(hwnd);
      return nullptr;
    case BM_CLICK:
      click(hwnd, b);
      return nullptr;
    case BM_QUERYCHECK:
      return MRFROMSHORT(b.checked);
    case BM_SETCHECK:
      return set_check_message(hwnd, b, SHORT1FROMMP(mp1));
    case BM_QUERYCHECKINDEX:
      return checked_index(hwnd);
    case BM_QUERYHILITE:
      return MRFROMLONG(b.hilited ? TRUE : FALSE);
    case BM_SETHILITE: {
      const bool before = b.hilited;
      set_hilite(hwnd, b, SHORT1FROMMP(mp1) != 0);
      return MRFROMLONG(before ? TRUE : FALSE);
    }
    case BM_SETDEFAULT:
      if (b.is_default != (SHORT1FROMMP(mp1) != 0)) {
        b.is_default = SHORT1FROMMP(mp1) != 0;
        redraw(hwnd);
      }
      return MRFROMLONG(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

constexpr ControlClass<Button> kButton{.create = create, .paint = paint, .press = press, .move = move,
                                       .release = release, .key = key, .message = message};

}  // namespace

void register_button_class() { register_control<Button, kButton>(WC_BUTTON); }

// Whether a window is a push button that Enter presses (the dialog looks for these).
bool is_default_push_button(HWND hwnd) {
  if (!is_class(hwnd, WC_BUTTON) || kind_of(hwnd) != BS_PUSHBUTTON) return false;
  const Button* b = state<Button>(hwnd);
  return b && b->is_default;
}

}  // namespace tvx::win::ctl
