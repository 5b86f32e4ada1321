// WC_COMBOBOX: a field with a drop-down list. Made of an entry field (CBS_DROPDOWN; a
// CBS_DROPDOWNLIST shows the selected item itself), a button, and a list box that pops
// up below the field. A template gives the whole height with the list open; the window
// keeps only the field's height and the rest becomes the list's. While the list is open
// the box holds the pointer and hands what happens over the list to it.
#include <algorithm>

#include "platform/win/controls/internal.h"
#include "platform/win/core/internal.h"
#include "platform/win/controls/style_painter.h"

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

LONG selection(Combo* c) { return SHORT(SHORT1FROMMR(WinSendMsg(c->list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr))); }

std::string item_text(Combo* c, LONG index) {
  if (index < 0) return {};
  char buffer[512];
  WinSendMsg(c->list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), sizeof buffer), buffer);
  return buffer;
}

// The field of a drop-down list shows the selected item; a change is reported.
void show_selection(HWND hwnd, Combo* c) {
  const std::string text = item_text(c, selection(c));
  if (editable(hwnd)) {
    WinSetWindowText(c->entry, text.c_str());  // reported through the field's EN_CHANGE
    return;
  }
  if (text == text_of(hwnd)) return;
  store_text(hwnd, text);
  redraw(hwnd);
  notify(hwnd, CBN_EFCHANGE, MPFROMHWND(hwnd));
}

void close_list(HWND hwnd, Combo* c) {
  if (!c->open) return;
  c->open = false;
  c->opening_press = false;
  WinShowWindow(c->list, FALSE);
  if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  redraw(hwnd);
}

void open_list(HWND hwnd, Combo* c) {
  if (c->open) return;
  SWP me;
  WinQueryWindowPos(hwnd, &me);
  POINTL at{0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  const SIZEL screen = backend().screen_size();
  LONG y = at.y - c->list_height;
  if (y < 0 && at.y + me.cy + c->list_height <= screen.cy) y = at.y + me.cy;  // no room below: above
  WinSetWindowPos(c->list, HWND_TOP, at.x, std::max<LONG>(0, y), me.cx, c->list_height,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  c->open = true;
  WinSetCapture(HWND_DESKTOP, hwnd);
  redraw(hwnd);
  notify(hwnd, CBN_SHOWLIST, MPFROMHWND(hwnd));
}

void paint(HWND hwnd, Combo* c) {
  Paint p(hwnd);
  const RECTL r = rect_of(hwnd);
  const bool disabled = !WinIsWindowEnabled(hwnd);
  style::field(p.hps, r, disabled);
  const RECTL b = button_rect(hwnd);
  style::arrow_button(p.hps, b, style::Arrow::Down, c->open, disabled);
  if (editable(hwnd)) return;
  const RECTL area{4, 3, b.xLeft - 1, r.yTop - 3};
  const bool focused = has_focus(hwnd);
  if (focused) style::fill(p.hps, area, style::kSelection);
  style::text(p.hps, RECTL{area.xLeft + 1, area.yBottom, area.xRight, area.yTop}, text_of(hwnd), DT_LEFT | DT_VCENTER,
              focused ? style::kSelectionText : style::kText, disabled, false);
}

// Pointer messages while the list is open: over the list they are the list's.
void pointer_while_open(HWND hwnd, Combo* c, ULONG msg, MPARAM mp1) {
  POINTL p = pointer_at(mp1);
  WinMapWindowPoints(hwnd, c->list, &p, 1);
  const RECTL lr = rect_of(c->list);
  if (style::contains(lr, p.x, p.y) || (msg == WM_BUTTON1UP && !c->opening_press)) {
    WinSendMsg(c->list, msg, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), nullptr);
    if (msg == WM_BUTTON1UP) c->opening_press = false;
    return;
  }
  if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK || msg == WM_BUTTON2DOWN) {
    close_list(hwnd, c);
  } else if (msg == WM_BUTTON1UP) {
    c->opening_press = false;
  }
}

bool key(HWND hwnd, Combo* c, const Key& k) {
  if ((k.alt && (k.vk == VK_DOWN || k.vk == VK_UP)) || k.vk == VK_F1 + 3) {
    if (c->open) {
      close_list(hwnd, c);
    } else {
      open_list(hwnd, c);
    }
    return true;
  }
  if (c->open && (k.enter() || k.escape())) {
    close_list(hwnd, c);
    return true;
  }
  const bool moves = k.vk == VK_UP || k.vk == VK_DOWN || k.vk == VK_PAGEUP || k.vk == VK_PAGEDOWN ||
                     (!editable(hwnd) && (k.vk == VK_HOME || k.vk == VK_END));
  const bool letter = !editable(hwnd) && k.ch && !k.alt && !k.ctrl && static_cast<unsigned char>(k.ch) > 32;
  if (moves || letter) {
    WinSendMsg(c->list, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | (k.ch ? KC_CHAR : 0), 1), MPFROM2SHORT(USHORT(k.ch), k.vk));
    return true;
  }
  return false;
}

MRESULT combo_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Combo* c = state<Combo>(hwnd);
  if (!c && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CREATE: {
      c = attach<Combo>(hwnd);
      SWP swp;
      WinQueryWindowPos(hwnd, &swp);
      const LONG field = field_height();
      const LONG rows_height = kMinListRows * (style::font().height + 2) + 2;
      c->list_height = std::max(swp.cy - field, rows_height);
      WinSetWindowPos(hwnd, NULLHANDLE, swp.x, swp.y + swp.cy - field, swp.cx, field, SWP_MOVE | SWP_SIZE);
      c->list = WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, nullptr, kListInPopup, 0, 0, swp.cx, c->list_height, hwnd,
                                HWND_TOP, id_of(hwnd), nullptr, nullptr);
      if (Window* lw = find(c->list)) set_top_kind(lw, TopKind::Popup);
      if (editable(hwnd)) {
        const RECTL b = button_rect(hwnd);
        c->entry = WinCreateWindow(hwnd, WC_ENTRYFIELD, text_of(hwnd).c_str(), WS_VISIBLE, 3, 3, b.xLeft - 4, field - 6,
                                   hwnd, HWND_TOP, id_of(hwnd), nullptr, nullptr);
      }
      return c->list ? nullptr : MRFROMLONG(TRUE);
    }
    case WM_DESTROY:
      if (c->list) WinDestroyWindow(c->list);
      detach<Combo>(hwnd);
      return nullptr;
    case WM_PAINT:
      paint(hwnd, c);
      return nullptr;
    case WM_SIZE:
      if (c->entry) {
        const RECTL b = button_rect(hwnd);
        WinSetWindowPos(c->entry, NULLHANDLE, 3, 3, b.xLeft - 4, rect_of(hwnd).yTop - 6, SWP_MOVE | SWP_SIZE);
      }
      return nullptr;
    case WM_SETFOCUS:
      if (SHORT1FROMMP(mp2) && c->entry) {
        WinSetFocus(HWND_DESKTOP, c->entry);
      } else if (!SHORT1FROMMP(mp2) && !focus_within(hwnd)) {
        close_list(hwnd, c);
      }
      redraw(hwnd);
      return nullptr;
    case WM_ENABLE:
    case WM_SHOW:
      if (!LONGFROMMP(mp1)) close_list(hwnd, c);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
      if (c->open) {
        pointer_while_open(hwnd, c, msg, mp1);
        return MRFROMLONG(TRUE);
      }
      const POINTL p = pointer_at(mp1);
      if (!focus_within(hwnd)) WinSetFocus(HWND_DESKTOP, c->entry ? c->entry : hwnd);
      if (!editable(hwnd) || style::contains(button_rect(hwnd), p.x, p.y)) {
        open_list(hwnd, c);
        c->opening_press = true;
      }
      return MRFROMLONG(TRUE);
    }
    case WM_BUTTON2DOWN:
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
      if (c->open) pointer_while_open(hwnd, c, msg, mp1);
      return MRFROMLONG(TRUE);
    case WM_CHAR: {
      const Key k = decode_key(mp1, mp2);
      if (k.up) return MRFROMLONG(TRUE);
      if (key(hwnd, c, k)) return MRFROMLONG(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_CONTROL:
      if (HWNDFROMMP(mp2) == c->list) {
        if (SHORT2FROMMP(mp1) == LN_SELECT) {
          show_selection(hwnd, c);
          notify(hwnd, CBN_LBSELECT, MPFROMHWND(hwnd));
        } else if (SHORT2FROMMP(mp1) == LN_ENTER) {
          close_list(hwnd, c);
          notify(hwnd, CBN_ENTER, MPFROMHWND(hwnd));
        }
      } else if (HWNDFROMMP(mp2) == c->entry && SHORT2FROMMP(mp1) == EN_CHANGE) {
        notify(hwnd, CBN_EFCHANGE, MPFROMHWND(hwnd));
      }
      return nullptr;
    case WM_SETWINDOWPARAMS:
      if (c->entry) {
        WinSetWindowText(c->entry, text_of(hwnd).c_str());
      } else {
        redraw(hwnd);
        notify(hwnd, CBN_EFCHANGE, MPFROMHWND(hwnd));
      }
      return MRFROMLONG(TRUE);
    case WM_QUERYWINDOWPARAMS:
      if (c->entry) store_text(hwnd, text_of(c->entry));
      return MRFROMLONG(TRUE);
    case EM_SETTEXTLIMIT:
    case EM_QUERYSEL:
    case EM_SETSEL:
    case EM_QUERYCHANGED:
      return c->entry ? WinSendMsg(c->entry, msg, mp1, mp2) : MRFROMLONG(FALSE);
    case CBM_SHOWLIST:
      if (LONGFROMMP(mp1)) {
        open_list(hwnd, c);
      } else {
        close_list(hwnd, c);
      }
      return MRFROMLONG(TRUE);
    case CBM_ISLISTSHOWING:
      return MRFROMLONG(c->open ? TRUE : FALSE);
    default:
      if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) {
        const MRESULT r = WinSendMsg(c->list, msg, mp1, mp2);
        // A drop-down list's field follows its selection through every change of the list.
        if (!editable(hwnd) && msg != LM_SELECTITEM) show_selection(hwnd, c);
        return r;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void register_combobox_class() { WinRegisterClass(0, WC_COMBOBOX, combo_proc, 0, kClassWords); }

}  // namespace tvx::win::ctl
