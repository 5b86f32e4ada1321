// Open pop-up menus: WinPopupMenu shows a menu and holds the pointer; the root menu then
// gets every pointer message and hands it to whichever open menu lies under the pointer.
// Choosing an item ends the session: WM_MENUEND is sent to the owner, then WM_COMMAND (or
// WM_SYSCOMMAND) is posted to it. A click outside every open menu ends it without a choice.
#include <algorithm>
#include <cctype>

#include "platform/win/monitors.h"
#include "platform/win/controls/internal.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/internal.h"
#include "platform/win/menus/internal.h"

namespace tvx::win::menu {

// WinPopupMenu allocates the session with new, and only the root's Menu::session points to it.
// Submenus reach it through parent_menu links. end_session or menu_destroyed deletes it, after
// which no caller may touch it.
struct Session {
  HWND root = 0;
  HWND owner = 0;
  ULONG options = 0;
  HWND focus_before = 0;
  std::vector<HWND> open;  // the root, then each submenu opened from the one before
  // Indexed by button number 1 to 3; slot 0 is never set.
  bool pressed[4] = {};    // a button went down while the menu was open
  // Lets a release choose an item even when its button went down before the menu opened (press,
  // drag, release).
  bool moved = false;      // the pointer has been over an item
};

namespace {

// Walks parent_menu up to the menu holding the session. A closed submenu has parent_menu 0, so it
// finds none.
Session* session_of(HWND hwnd) {
  for (HWND h = hwnd; h;) {
    Menu* m = menu_of(h);
    if (!m) return nullptr;
    if (m->session) return m->session;
    h = m->parent_menu;
  }
  return nullptr;
}

// Redraws only when the highlight actually moves.
void set_hot(HWND hwnd, LONG position) {
  Menu* m = menu_of(hwnd);
  if (!m || m->hot == position) return;
  m->hot = position;
  ctl::redraw(hwnd);
}

// Closes the submenus opened from `menu` (and theirs).
void close_below(Session* s, HWND menu) {
  // Pops the open stack until `menu` is on top. If `menu` is not in the stack, every open menu is
  // hidden. Each popped menu's highlight and links are reset.
  while (!s->open.empty() && s->open.back() != menu) {
    const HWND sub = s->open.back();
    s->open.pop_back();
    if (Menu* sm = menu_of(sub)) {
      sm->hot = -1;
      sm->parent_menu = 0;
      sm->open_sub = 0;
    }
    WinShowWindow(sub, FALSE);
  }
  if (Menu* m = menu_of(menu); m && m->open_sub) {
    m->open_sub = 0;
    ctl::redraw(menu);
  }
}

// Nothing happens for a disabled item, a non-submenu item or an already-open submenu. The caller
// must pass a position inside the menu's items.
void open_submenu(Session* s, HWND menu, LONG position) {
  Menu* m = menu_of(menu);
  if (!m || position < 0) return;
  const Item& it = m->items[size_t(position)];
  if (!it.submenu || m->open_sub == it.submenu || (it.attributes & MIA_DISABLED)) return;
  close_below(s, menu);
  Menu* sm = menu_of(it.submenu);
  if (!sm) return;
  SWP at;
  WinQueryWindowPos(menu, &at);
  const RECTL ir = item_rect(m, position, at.cy);
  const SIZEL size = menu_size(sm);
  // Beside the menu on its monitor: to the right, else to the left.
  const RECTL area = work_area_at(POINTL{at.x, at.y});
  // The submenu overlaps the menu's right edge by 4. Example: a menu at x=100, 120 wide, a submenu
  // 90 wide, work area right edge 300: 216+90 > 300, so it goes left at max(left edge, 100-90+4 =
  // 14).
  LONG x = at.x + at.cx - 4;
  if (x + size.cx > area.xRight) x = std::max<LONG>(area.xLeft, at.x - size.cx + 4);
  // This puts the submenu's first row level with the item's top. The clamp then keeps the
  // submenu's top inside the area, and the area's bottom wins when the submenu is taller than the
  // area.
  LONG y = at.y + ir.yTop + kBorder - size.cy;
  y = std::clamp<LONG>(y, area.yBottom, std::max<LONG>(area.yBottom, area.yTop - size.cy));
  sm->parent_menu = menu;
  sm->hot = -1;
  sm->open_sub = 0;
  m->open_sub = it.submenu;
  s->open.push_back(it.submenu);
  WinSetWindowPos(it.submenu, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  ctl::redraw(menu);
}

// Chooses an item; false when that ended the session (and freed s).
bool choose(Session* s, HWND menu, LONG position, bool by_pointer);

// A conditional cascade's item itself stands for the submenu's default item.
bool choose_default(Session* s, HWND menu, LONG position, bool by_pointer) {
  // The submenu's first item with the nonzero default id is chosen without the submenu being
  // shown.
  const HWND sub = menu_of(menu)->items[size_t(position)].submenu;
  Menu* sm = menu_of(sub);
  for (LONG i = 0; sm && i < LONG(sm->items.size()); ++i) {
    if (sm->items[size_t(i)].id == sm->default_id && sm->default_id) return choose(s, sub, i, by_pointer);
  }
  open_submenu(s, menu, position);  // no default: show what there is
  return true;
}

bool choose(Session* s, HWND menu, LONG position, bool by_pointer) {
  Menu* m = menu_of(menu);
  if (!m || position < 0 || position >= LONG(m->items.size())) return true;
  // The item is copied so its id and style stay readable after end_session.
  const Item it = m->items[size_t(position)];
  if (it.submenu) {
    if (is_conditional(it.submenu) && menu_of(it.submenu) != nullptr && !(it.attributes & MIA_DISABLED)) {
      return choose_default(s, menu, position, by_pointer);
    }
    open_submenu(s, menu, position);
    return true;
  }
  // Out-of-range, disabled, separator and heading items return true, and the session goes on.
  if (!selectable(it)) return true;
  // The owner is read before end_session deletes s. WM_MENUEND is sent inside end_session, so the
  // owner gets it before the WM_COMMAND posted after it.
  const HWND owner = s->owner;
  end_session(s->root);
  const ULONG msg = (it.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
  WinPostMsg(owner, msg, MPFROMSHORT(it.id), MPFROM2SHORT(CMDSRC_MENU, by_pointer ? TRUE : FALSE));
  return false;
}

// menu 0 means the point is outside every open menu. position -1 means it is inside a menu but on
// no item, such as on the border.
struct Hit {
  HWND menu = 0;
  LONG position = -1;
  bool cascade_button = false;
};

// Searches from the newest submenu back to the root, so a submenu overlapping its parent wins.
Hit hit(const Session* s, POINTL screen) {
  for (auto it = s->open.rbegin(); it != s->open.rend(); ++it) {
    SWP at;
    if (!WinQueryWindowPos(*it, &at)) continue;
    const LONG x = screen.x - at.x, y = screen.y - at.y;
    if (x < 0 || y < 0 || x >= at.cx || y >= at.cy) continue;
    Hit h{*it, item_at(menu_of(*it), x, y, at.cy), false};
    if (h.position >= 0) {
      const Item& item = menu_of(*it)->items[size_t(h.position)];
      h.cascade_button = item.submenu && is_conditional(item.submenu) &&
                         style::contains(cascade_button_rect(item_rect(menu_of(*it), h.position, at.cy)), x, y);
    }
    return h;
  }
  return {};
}

int button_of(ULONG msg) {
  switch (msg) {
    case WM_BUTTON1DOWN: case WM_BUTTON1UP: case WM_BUTTON1DBLCLK: return 1;
    case WM_BUTTON2DOWN: case WM_BUTTON2UP: case WM_BUTTON2DBLCLK: return 2;
    case WM_BUTTON3DOWN: case WM_BUTTON3UP: case WM_BUTTON3DBLCLK: return 3;
    default: return 0;
  }
}

// With no PU_MOUSEBUTTON bits set, only button 1 chooses. Otherwise button n's flag is taken as
// PU_MOUSEBUTTON1 shifted left n-1 places.
bool button_allowed(const Session* s, int button) {
  const ULONG all = PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3;
  if (!(s->options & all)) return button == 1;
  return s->options & (PU_MOUSEBUTTON1 << (button - 1));
}

void track(Session* s, const Hit& h) {
  if (!h.menu) {
    // Off every menu: the highlight stays only where it leads to an open submenu.
    if (Menu* last = menu_of(s->open.back()); last && !last->open_sub) set_hot(s->open.back(), -1);
    return;
  }
  const Item* item = h.position >= 0 ? &menu_of(h.menu)->items[size_t(h.position)] : nullptr;
  const bool over = item && pointable(*item);
  set_hot(h.menu, over ? h.position : -1);
  if (over) s->moved = true;
  Menu* m = menu_of(h.menu);
  // Hovering opens ordinary submenus only. A conditional cascade opens through its button or falls
  // back from choose_default. Hovering any other item closes the submenu open from this menu.
  if (over && item->submenu && !is_conditional(item->submenu)) {
    open_submenu(s, h.menu, h.position);
  } else if (m->open_sub && (!item || item->submenu != m->open_sub)) {
    close_below(s, h.menu);
  }
}

void pointer(HWND root, Session* s, ULONG msg, MPARAM mp1) {
  POINTL p = ctl::pointer_at(mp1);
  // The root holds the capture, so mp1 is in root coordinates. It is mapped to the screen so that
  // any open menu can be hit.
  WinMapWindowPoints(root, HWND_DESKTOP, &p, 1);
  const Hit h = hit(s, p);
  const int button = button_of(msg);
  if (msg == WM_MOUSEMOVE) {
    track(s, h);
    return;
  }
  if (!button) return;
  // Double-clicks count as presses.
  const bool down = msg == WM_BUTTON1DOWN || msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN ||
                    msg == WM_BUTTON1DBLCLK || msg == WM_BUTTON2DBLCLK || msg == WM_BUTTON3DBLCLK;
  if (down) {
    if (!h.menu) {
      // end_session still sends WM_MENUEND here, with no command after it.
      end_session(root);  // a click elsewhere closes the menu
      return;
    }
    s->pressed[button] = true;
    track(s, h);
    // A press on the cascade button toggles that item's submenu.
    if (h.cascade_button) {
      if (menu_of(h.menu)->open_sub) {
        close_below(s, h.menu);
      } else {
        open_submenu(s, h.menu, h.position);
      }
    }
    return;
  }
  // A release chooses only if this button went down inside a menu or the pointer has been over an
  // item. Example: a menu opened by a button-2 press elsewhere, released without moving over an
  // item, is ignored. A release on a cascade button never chooses.
  const bool armed = s->pressed[button] || s->moved;
  s->pressed[button] = false;
  if (!h.menu || h.position < 0 || !armed || !button_allowed(s, button) || h.cascade_button) return;
  choose(s, h.menu, h.position, true);
}

// Up and Down move among the items a person can point at (separators and headings skipped).
void step(HWND menu, int direction) {
  // Wraps around, and with no highlight it starts at the first item (Down) or the last (Up).
  // Example: n=3, hot=2, Down gives 0. At most n tries are made, so a menu with nothing pointable,
  // or an empty one, keeps its highlight.
  Menu* m = menu_of(menu);
  const LONG n = LONG(m->items.size());
  LONG j = m->hot;
  for (LONG i = 0; i < n; ++i) {
    j = j < 0 ? (direction > 0 ? 0 : n - 1) : (j + direction + n) % n;
    if (pointable(m->items[size_t(j)])) {
      set_hot(menu, j);
      return;
    }
  }
}

// Escape and Left work even without PU_KEYBOARD. Both close the deepest submenu. At the root, Left
// does nothing and Escape ends the session.
void key(HWND root, Session* s, const ctl::Key& k) {
  const HWND active = s->open.back();
  Menu* m = menu_of(active);
  if (k.escape() || k.vk == VK_LEFT) {
    if (active != root) {
      close_below(s, menu_of(active)->parent_menu);
    } else if (k.escape()) {
      end_session(root);
    }
    return;
  }
  if (!(s->options & PU_KEYBOARD)) return;
  if (k.vk == VK_UP || k.vk == VK_DOWN) {
    step(active, k.vk == VK_DOWN ? 1 : -1);
  } else if (k.vk == VK_RIGHT) {
    // Right opens the highlighted item's submenu and highlights that submenu's first pointable
    // item.
    if (m->hot >= 0 && m->items[size_t(m->hot)].submenu) {
      open_submenu(s, active, m->hot);
      if (s->open.back() != active) step(s->open.back(), 1);
    }
  } else if (k.enter() || k.space()) {
    // With no highlight, hot is -1 and choose ignores it.
    choose(s, active, m->hot, false);
  } else if (k.ch && !k.ctrl) {
    // The first item in order whose mnemonic equals the lowercased key is taken. Headings are
    // skipped.
    const char wanted = char(std::tolower(static_cast<unsigned char>(k.ch)));
    for (LONG i = 0; i < LONG(m->items.size()); ++i) {
      if (style::mnemonic_of(m->items[size_t(i)].text) == wanted && !(m->items[size_t(i)].style & MIS_STATIC)) {
        set_hot(active, i);
        // A chosen item ends the session and frees s; only a submenu opened steps on.
        if (choose(s, active, i, false) && s->open.back() != active) step(s->open.back(), 1);
        return;
      }
    }
  }
}

}  // namespace

// Only the root, which holds the session, acts on input. Submenus, and menus with no session,
// swallow pointer and key messages. Single-click and context-menu messages are swallowed as well.
MRESULT popup_input(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Menu* m = menu_of(hwnd);
  Session* s = m ? m->session : nullptr;
  if (!s) {
    // Open submenus see no input of their own (the root holds the pointer and the keys).
    if (msg == WM_CHAR || (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3CLICK) || msg == WM_CONTEXTMENU) {
      return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  if (msg == WM_CHAR) {
    const ctl::Key k = ctl::decode_key(mp1, mp2);
    if (!k.up) key(hwnd, s, k);
    return MRFROMLONG(TRUE);
  }
  if (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) {
    pointer(hwnd, s, msg, mp1);
    return MRFROMLONG(TRUE);
  }
  if (msg == WM_BUTTON1CLICK || msg == WM_BUTTON2CLICK || msg == WM_BUTTON3CLICK || msg == WM_CONTEXTMENU) {
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Submenus close, the root is hidden and loses capture, and focus returns to the window that had
// it before, if that window still exists. s is deleted, and only then is WM_MENUEND sent, with the
// root's id.
void end_session(HWND any_menu_of_it) {
  Session* s = session_of(any_menu_of_it);
  if (!s) return;
  const HWND root = s->root;
  close_below(s, root);
  Menu* rm = menu_of(root);
  rm->session = nullptr;
  rm->hot = -1;
  WinShowWindow(root, FALSE);
  if (WinQueryCapture(HWND_DESKTOP) == root) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  if (WinQueryFocus(HWND_DESKTOP) == root) {
    WinSetFocus(HWND_DESKTOP, WinIsWindow(0, s->focus_before) ? s->focus_before : NULLHANDLE);
  }
  const HWND owner = s->owner;
  delete s;
  WinSendMsg(owner, WM_MENUEND, MPFROMSHORT(USHORT(ctl::id_of(root))), MPFROMHWND(root));
}

// Destroying the root frees the session without hiding its submenus and without WM_MENUEND.
// Clearing their parent_menu leaves session_of finding nothing from them. An open submenu being
// destroyed closes itself and those below it.
void menu_destroyed(HWND hwnd) {
  Menu* m = menu_of(hwnd);
  if (!m) return;
  if (m->session) {
    Session* s = m->session;
    m->session = nullptr;
    for (HWND h : s->open) {
      if (Menu* om = menu_of(h)) om->parent_menu = 0;
    }
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    if (WinQueryFocus(HWND_DESKTOP) == hwnd) WinSetFocus(HWND_DESKTOP, NULLHANDLE);
    delete s;
  } else if (Session* s = session_of(hwnd)) {
    close_below(s, m->parent_menu);
  }
}

}  // namespace tvx::win::menu

using namespace tvx::win;

// Fails unless hwnd is a menu and owner is a known window. Any earlier session of this menu ends
// first, and x and y are taken in parent's coordinates, or the desktop's when parent is 0.
BOOL WinPopupMenu(HWND parent, HWND owner, HWND hwnd, LONG x, LONG y, LONG item_id, ULONG options) {
  menu::Menu* m = menu::menu_of(hwnd);
  if (!m || !find(owner)) return FALSE;
  menu::end_session(hwnd);
  POINTL p{x, y};
  WinMapWindowPoints(parent ? parent : HWND_DESKTOP, HWND_DESKTOP, &p, 1);
  const SIZEL size = menu::menu_size(m);
  LONG hot = -1;
  // The loop does not break, so the last item with item_id is highlighted. An item_id of 0
  // highlights none.
  for (LONG i = 0; item_id && i < LONG(m->items.size()); ++i) {
    if (m->items[size_t(i)].id == item_id) hot = i;
  }
  if ((options & PU_POSITIONONITEM) && hot >= 0) {
    const RECTL ir = menu::item_rect(m, hot, size.cy);
    // Centres that item on the point. Example: an item centred at (60,40) and a point at (300,200)
    // put the menu at (240,160).
    p.x -= (ir.xLeft + ir.xRight) / 2;
    p.y -= (ir.yBottom + ir.yTop) / 2;
  }
  const RECTL area = work_area_at(p);  // the monitor the menu opens on
  // When the menu is wider than the area, max keeps it at the area's left edge. The vertical case
  // likewise keeps it at the bottom edge.
  if (options & PU_HCONSTRAIN) p.x = std::clamp<LONG>(p.x, area.xLeft, std::max<LONG>(area.xLeft, area.xRight - size.cx));
  if (options & PU_VCONSTRAIN) p.y = std::clamp<LONG>(p.y, area.yBottom, std::max<LONG>(area.yBottom, area.yTop - size.cy));

  auto* s = new menu::Session;
  s->root = hwnd;
  s->owner = owner;
  s->options = options;
  s->focus_before = WinQueryFocus(HWND_DESKTOP);
  s->open.push_back(hwnd);
  m->session = s;
  m->parent_menu = 0;
  m->open_sub = 0;
  m->hot = hot;
  WinSetWindowPos(hwnd, HWND_TOP, p.x, p.y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  // The pointer is always captured, but focus, and so key input, comes only with PU_KEYBOARD.
  WinSetCapture(HWND_DESKTOP, hwnd);
  if (options & PU_KEYBOARD) WinSetFocus(HWND_DESKTOP, hwnd);
  return TRUE;
}
