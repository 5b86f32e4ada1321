// WC_COMBOBOX: a field with a drop-down list. Made of an entry field (CBS_DROPDOWN; a
// CBS_DROPDOWNLIST shows the selected item itself), a button, and a list box that pops
// up below the field. A template gives the whole height with the list open; the window
// keeps only the field's height and the rest becomes the list's. While the list is open
// the box holds the pointer and hands what happens over the list to it.
#include <algorithm>

#include "platform/win/monitors.h"
#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/internal.h"

const char* const WC_COMBOBOX = "#2";

namespace tvx::win::ctl {
namespace {

constexpr LONG kButtonWidth = 16;
constexpr LONG kMinListRows = 4;

struct Combo {
  HWND entry = 0;
  HWND list = 0;
  LONG list_height = 0;
  bool open = false;
  bool opening_press = false;  // the press that opened the list is still held
};

LONG field_height() { return style::font().height + 8; }
bool editable(HWND hwnd) { return (style_of(hwnd) & CBS_DROPDOWNLIST) == 0; }

RECTL button_rect(HWND hwnd) {
  const RECTL r = rect_of(hwnd);
  return RECTL{r.xRight - 2 - kButtonWidth, 2, r.xRight - 2, r.yTop - 2};
}

LONG selection(Combo& c) { return SHORT(SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr))); }

std::string item_text(Combo& c, LONG index) {
  if (index < 0) return {};
  char buffer[512];
  WinSendMsg(c.list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), sizeof buffer), buffer);
  return buffer;
}

// The field of a drop-down list shows the selected item; a change is reported.
void show_selection(HWND hwnd, Combo& c) {
  const std::string text = item_text(c, selection(c));
  if (editable(hwnd)) {
    WinSetWindowText(c.entry, text.c_str());  // reported through the field's EN_CHANGE
    return;
  }
  if (text == text_of(hwnd)) return;
  store_text(hwnd, text);
  redraw(hwnd);
  notify(hwnd, CBN_EFCHANGE, MPFROMHWND(hwnd));
}

void close_list(HWND hwnd, Combo& c) {
  if (!c.open) return;
  c.open = false;
  c.opening_press = false;
  WinShowWindow(c.list, FALSE);
  if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  redraw(hwnd);
}

void open_list(HWND hwnd, Combo& c) {
  if (c.open) return;
  SWP me;
  WinQueryWindowPos(hwnd, &me);
  POINTL at{0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  const RECTL area = work_area_at(at);  // the monitor the box is on
  LONG y = at.y - c.list_height;
  if (y < area.yBottom && at.y + me.cy + c.list_height <= area.yTop) y = at.y + me.cy;  // no room below: above
  WinSetWindowPos(c.list, HWND_TOP, at.x, std::max<LONG>(area.yBottom, y), me.cx, c.list_height,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  c.open = true;
  WinSetCapture(HWND_DESKTOP, hwnd);
  redraw(hwnd);
  notify(hwnd, CBN_SHOWLIST, MPFROMHWND(hwnd));
}

void paint(HWND hwnd, Combo& c, Paint& p) {
  const RECTL r = rect_of(hwnd);
  const bool disabled = !WinIsWindowEnabled(hwnd);
  style::field(p.hps, r, disabled);
  const RECTL b = button_rect(hwnd);
  style::arrow_button(p.hps, b, style::Arrow::Down, c.open, disabled);
  if (editable(hwnd)) return;
  const RECTL area{4, 3, b.xLeft - 1, r.yTop - 3};
  const bool focused = has_focus(hwnd);
  if (focused) style::fill(p.hps, area, style::kSelection);
  style::text(p.hps, RECTL{area.xLeft + 1, area.yBottom, area.xRight, area.yTop}, text_of(hwnd), DT_LEFT | DT_VCENTER,
              focused ? style::kSelectionText : style::kText, disabled, false);
}

// Pointer messages while the list is open: over the list they are the list's.
void pointer_while_open(HWND hwnd, Combo& c, ULONG msg, POINTL p) {
  WinMapWindowPoints(hwnd, c.list, &p, 1);
  const RECTL lr = rect_of(c.list);
  if (style::contains(lr, p.x, p.y) || (msg == WM_BUTTON1UP && !c.opening_press)) {
    WinSendMsg(c.list, msg, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), nullptr);
    if (msg == WM_BUTTON1UP) c.opening_press = false;
    return;
  }
  if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK || msg == WM_BUTTON2DOWN) {
    close_list(hwnd, c);
  } else if (msg == WM_BUTTON1UP) {
    c.opening_press = false;
  }
}

bool key(HWND hwnd, Combo& c, const Key& k) {
  if ((k.alt && (k.vk == VK_DOWN || k.vk == VK_UP)) || k.vk == VK_F1 + 3) {
    if (c.open) {
      close_list(hwnd, c);
    } else {
      open_list(hwnd, c);
    }
    return true;
  }
  if (c.open && (k.enter() || k.escape())) {
    close_list(hwnd, c);
    return true;
  }
  const bool moves = k.vk == VK_UP || k.vk == VK_DOWN || k.vk == VK_PAGEUP || k.vk == VK_PAGEDOWN ||
                     (!editable(hwnd) && (k.vk == VK_HOME || k.vk == VK_END));
  const bool letter = !editable(hwnd) && k.ch && !k.alt && !k.ctrl && static_cast<unsigned char>(k.ch) > 32;
  if (moves || letter) {
    WinSendMsg(c.list, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | (k.ch ? KC_CHAR : 0), 1), MPFROM2SHORT(USHORT(k.ch), k.vk));
    return true;
  }
  return false;
}

// The window keeps the field's height; the rest of a template's height is the list's.
bool create(HWND hwnd, Combo& c) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  const LONG field = field_height();
  const LONG rows_height = kMinListRows * (style::font().height + 2) + 2;
  c.list_height = std::max(swp.cy - field, rows_height);
  WinSetWindowPos(hwnd, NULLHANDLE, swp.x, swp.y + swp.cy - field, swp.cx, field, SWP_MOVE | SWP_SIZE);
  c.list = WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, nullptr, kListInPopup, 0, 0, swp.cx, c.list_height, hwnd,
                           HWND_TOP, id_of(hwnd), nullptr, nullptr);
  if (Window* lw = find(c.list)) set_top_kind(lw, TopKind::Popup);
  if (editable(hwnd)) {
    const RECTL b = button_rect(hwnd);
    c.entry = WinCreateWindow(hwnd, WC_ENTRYFIELD, text_of(hwnd).c_str(), WS_VISIBLE, 3, 3, b.xLeft - 4, field - 6,
                              hwnd, HWND_TOP, id_of(hwnd), nullptr, nullptr);
  }
  return c.list != NULLHANDLE;
}

void destroy(HWND, Combo& c) {
  if (c.list) WinDestroyWindow(c.list);
}

void size(HWND hwnd, Combo& c) {
  if (!c.entry) return;
  const RECTL b = button_rect(hwnd);
  WinSetWindowPos(c.entry, NULLHANDLE, 3, 3, b.xLeft - 4, rect_of(hwnd).yTop - 6, SWP_MOVE | SWP_SIZE);
}

// The list closes when the box is hidden or disabled.
void shown_or_enabled(HWND hwnd, Combo& c, bool on) {
  if (!on) close_list(hwnd, c);
}

// The focus goes on to the field; the list closes once the focus left the box and its field.
void focus(HWND hwnd, Combo& c, bool gained) {
  if (gained && c.entry) {
    WinSetFocus(HWND_DESKTOP, c.entry);
  } else if (!gained && !focus_within(hwnd)) {
    close_list(hwnd, c);
  }
  redraw(hwnd);
}

void press(HWND hwnd, Combo& c, POINTL at, bool twice) {
  if (c.open) return pointer_while_open(hwnd, c, twice ? WM_BUTTON1DBLCLK : WM_BUTTON1DOWN, at);
  if (!focus_within(hwnd)) WinSetFocus(HWND_DESKTOP, c.entry ? c.entry : hwnd);
  if (!editable(hwnd) || style::contains(button_rect(hwnd), at.x, at.y)) {
    open_list(hwnd, c);
    c.opening_press = true;
  }
}

void move(HWND hwnd, Combo& c, POINTL at) {
  if (c.open) pointer_while_open(hwnd, c, WM_MOUSEMOVE, at);
}
void release(HWND hwnd, Combo& c, POINTL at, bool) {
  if (c.open) pointer_while_open(hwnd, c, WM_BUTTON1UP, at);
}

// What the list and the field report becomes the box's own report.
void part_reported(HWND hwnd, Combo& c, HWND part, USHORT code) {
  if (part == c.list && code == LN_SELECT) {
    show_selection(hwnd, c);
    notify(hwnd, CBN_LBSELECT, MPFROMHWND(hwnd));
  } else if (part == c.list && code == LN_ENTER) {
    close_list(hwnd, c);
    notify(hwnd, CBN_ENTER, MPFROMHWND(hwnd));
  } else if (part == c.entry && code == EN_CHANGE) {
    notify(hwnd, CBN_EFCHANGE, MPFROMHWND(hwnd));
  }
}

void text_set(HWND hwnd, Combo& c) {
  if (c.entry) {
    WinSetWindowText(c.entry, text_of(hwnd).c_str());
  } else {
    redraw(hwnd);
    notify(hwnd, CBN_EFCHANGE, MPFROMHWND(hwnd));
  }
}

// List messages go to the list; a drop-down list's field follows its selection through
// every change of the list.
MRESULT list_message(HWND hwnd, Combo& c, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT r = WinSendMsg(c.list, msg, mp1, mp2);
  if (!editable(hwnd) && msg != LM_SELECTITEM) show_selection(hwnd, c);
  return r;
}

MRESULT message(HWND hwnd, Combo& c, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_BUTTON2DOWN:
      if (c.open) pointer_while_open(hwnd, c, msg, pointer_at(mp1));
      return MRFROMLONG(TRUE);
    case WM_CONTROL:
      part_reported(hwnd, c, HWNDFROMMP(mp2), SHORT2FROMMP(mp1));
      return nullptr;
    case WM_SETWINDOWPARAMS:
      text_set(hwnd, c);
      return MRFROMLONG(TRUE);
    case WM_QUERYWINDOWPARAMS:
      if (c.entry) store_text(hwnd, text_of(c.entry));
      return MRFROMLONG(TRUE);
    case EM_SETTEXTLIMIT:
    case EM_QUERYSEL:
    case EM_SETSEL:
    case EM_QUERYCHANGED:
      return c.entry ? WinSendMsg(c.entry, msg, mp1, mp2) : MRFROMLONG(FALSE);
    case CBM_SHOWLIST:
      LONGFROMMP(mp1) ? open_list(hwnd, c) : close_list(hwnd, c);
      return MRFROMLONG(TRUE);
    case CBM_ISLISTSHOWING:
      return MRFROMLONG(c.open ? TRUE : FALSE);
    default:
      if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) return list_message(hwnd, c, msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// While the list is open the box holds the pointer past a button's release.
constexpr ControlClass<Combo> kCombo{.create = create, .destroy = destroy, .paint = paint, .size = size,
                                     .show = shown_or_enabled, .enable = shown_or_enabled, .focus = focus, .press = press, .move = move,
                                     .release = release, .key = key, .message = message, .keeps_pointer = true};

}  // namespace

void register_combobox_class() { register_control<Combo, kCombo>(WC_COMBOBOX); }

}  // namespace tvx::win::ctl
