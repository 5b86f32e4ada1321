// WC_MENU: a menu window's items and the MM_* messages that query and change them
// (searching submenus when asked). Start at menu_proc(). Pop-up behaviour is in
// popup.cpp, the look in look.cpp.

#include "platform/win/controls/internal.h"
#include "platform/win/core/internal.h"
#include "platform/win/menus/internal.h"

// menu_of compares a window's class with this name, so it both registers the class and identifies
// menu windows.
const char* const WC_MENU = "#4";

namespace tvx::win::menu {
namespace {

// Found.m is null when nothing matched. Found.menu is the window whose items hold the match, which
// may be a submenu. item() indexes by position, so it is only good until that menu's items change.
struct Found {
  HWND menu = 0;
  Menu* m = nullptr;
  LONG position = -1;
  Item* item() const { return m ? &m->items[size_t(position)] : nullptr; }
};

// This menu's own items are searched first, so a direct item wins over one with the same id deeper
// down. Only then, when asked, are the submenus searched depth-first in item order, and the first
// match is returned.
Found find_item(HWND hwnd, USHORT id, bool include_submenus) {
  Menu* m = menu_of(hwnd);
  if (!m) return {};
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (m->items[i].id == id) return Found{hwnd, m, LONG(i)};
  }
  if (!include_submenus) return {};
  for (const Item& it : m->items) {
    if (it.submenu) {
      if (Found f = find_item(it.submenu, id, true); f.m) return f;
    }
  }
  return {};
}

// Text is kept only for MIS_TEXT or MIS_STATIC items. A negative position, or one past the end,
// appends. The reply is the index where the item went.
MRESULT insert_item(HWND hwnd, Menu* m, const MENUITEM* mi, const char* text) {
  if (!mi) return MRFROMLONG(ULONG(LONG(MIT_ERROR)));
  Item it;
  it.style = mi->afStyle;
  it.attributes = mi->afAttribute;
  it.id = mi->id;
  it.submenu = mi->hwndSubMenu;
  it.handle = mi->hItem;
  if (text && (mi->afStyle & (MIS_TEXT | MIS_STATIC))) it.text = text;
  // Re-owning the submenu to this menu ties its life to this menu.
  if (it.submenu) WinSetOwner(it.submenu, hwnd);  // it goes when this menu goes
  LONG at = mi->iPosition;
  if (at < 0 || at > LONG(m->items.size())) at = LONG(m->items.size());
  m->items.insert(m->items.begin() + at, std::move(it));
  ctl::redraw(hwnd);
  return MRFROMLONG(ULONG(at));
}

// On a match, the reply is the item count left in the menu that held the item. With no match, it
// is the count of hwnd's own menu, or 0 for a window that is not a menu. If the item leads to the
// submenu open from its menu, the whole session ends first. The submenu window is destroyed only
// when destroy_submenu is set, that is, for MM_DELETEITEM.
MRESULT remove_item(USHORT id, bool include, bool destroy_submenu, HWND hwnd) {
  Found f = find_item(hwnd, id, include);
  if (!f.m) return MRFROMLONG(ULONG(menu_of(hwnd) ? menu_of(hwnd)->items.size() : 0));
  const HWND sub = f.item()->submenu;
  if (f.m->open_sub && f.m->open_sub == sub) end_session(hwnd);
  f.m->items.erase(f.m->items.begin() + f.position);
  if (f.m->hot >= LONG(f.m->items.size())) f.m->hot = -1;
  if (destroy_submenu && sub) WinDestroyWindow(sub);
  ctl::redraw(f.menu);
  return MRFROMLONG(ULONG(f.m->items.size()));
}

// iPosition is the index within the holding menu, which may be a submenu. The text is not copied.
void fill_record(const Found& f, MENUITEM* mi) {
  const Item& it = *f.item();
  mi->iPosition = SHORT(f.position);
  mi->afStyle = it.style;
  mi->afAttribute = it.attributes;
  mi->id = it.id;
  mi->hwndSubMenu = it.submenu;
  mi->hItem = it.handle;
}

// The item is found by mi->id, so the id and the text cannot change here. Style, attributes,
// submenu and handle are replaced as given.
bool set_item(HWND hwnd, const MENUITEM* mi, bool include) {
  Found f = mi ? find_item(hwnd, mi->id, include) : Found{};
  if (!f.m) return false;
  Item& it = *f.item();
  it.style = mi->afStyle;
  it.attributes = mi->afAttribute;
  it.submenu = mi->hwndSubMenu;
  it.handle = mi->hItem;
  ctl::redraw(f.menu);
  return true;
}

// The search always includes submenus. An unknown id copies an empty string. The reply is whatever
// copy_text returns.
ULONG query_item_text(HWND hwnd, USHORT id, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  const Found f = find_item(hwnd, id, true);
  return ULONG(copy_text(f.m ? std::string_view(f.item()->text) : std::string_view(), buffer, size));
}

bool set_item_text(HWND hwnd, USHORT id, const char* text) {
  Found f = find_item(hwnd, id, true);
  if (!f.m) return false;
  f.item()->text = text ? text : "";
  ctl::redraw(f.menu);
  return true;
}

// Only the bits in mask change. Example: mask MIA_CHECKED with data 0 clears the check and leaves
// MIA_DISABLED as it was.
bool set_item_attributes(HWND hwnd, USHORT id, bool include, USHORT mask, USHORT data) {
  Found f = find_item(hwnd, id, include);
  if (!f.m) return false;
  f.item()->attributes = USHORT((f.item()->attributes & ~mask) | (data & mask));
  ctl::redraw(f.menu);
  return true;
}

MRESULT item_id_at(const Menu* m, LONG at) {
  if (at < 0 || at >= LONG(m->items.size())) return MRFROMLONG(ULONG(LONG(MIT_ERROR)));
  return MRFROMLONG(m->items[size_t(at)].id);
}

// The MM_* messages: items found by id (in submenus too when mp1's second half says so).
MRESULT item_message(HWND hwnd, Menu* m, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // For MM_INSERTITEM, mp1 is the MENUITEM pointer, so the id, flag and lookup decoded here go
  // unused by that case.
  const USHORT id = SHORT1FROMMP(mp1);
  const bool include = SHORT2FROMMP(mp1) != 0;
  const Found f = find_item(hwnd, id, include);
  const auto answer = [](bool ok) { return MRFROMLONG(ok ? TRUE : FALSE); };
  switch (msg) {
    case MM_INSERTITEM: return insert_item(hwnd, m, static_cast<const MENUITEM*>(mp1), static_cast<const char*>(mp2));
    case MM_DELETEITEM: return remove_item(id, include, true, hwnd);
    case MM_REMOVEITEM: return remove_item(id, include, false, hwnd);
    case MM_QUERYITEM:
      if (f.m && mp2) fill_record(f, static_cast<MENUITEM*>(mp2));
      return answer(f.m && mp2);
    case MM_SETITEM: return answer(set_item(hwnd, static_cast<const MENUITEM*>(mp2), include));
    case MM_QUERYITEMCOUNT: return MRFROMLONG(ULONG(m->items.size()));
    // Here mp1's second half is the buffer size, not the include flag.
    case MM_QUERYITEMTEXT: return MRFROMLONG(query_item_text(hwnd, id, static_cast<char*>(mp2), SHORT2FROMMP(mp1)));
    case MM_QUERYITEMTEXTLENGTH: {
      // The length lookup always searches submenus, whatever mp1's second half says.
      const Found any = find_item(hwnd, id, true);
      return MRFROMLONG(any.m ? ULONG(any.item()->text.size()) : 0);
    }
    case MM_SETITEMTEXT: return answer(set_item_text(hwnd, id, static_cast<const char*>(mp2)));
    case MM_ITEMPOSITIONFROMID: return MRFROMLONG(ULONG(f.m ? f.position : LONG(MIT_NONE)));
    // The position is read as a signed SHORT, so a negative one gets MIT_ERROR from item_id_at.
    case MM_ITEMIDFROMPOSITION: return item_id_at(m, SHORT(SHORT1FROMMP(mp1)));
    // The reply holds only the attribute bits named in mp2's first half.
    case MM_QUERYITEMATTR: return MRFROMLONG(f.m ? ULONG(f.item()->attributes & SHORT1FROMMP(mp2)) : 0);
    case MM_SETITEMATTR: return answer(set_item_attributes(hwnd, id, include, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
    case MM_ISITEMVALID: return answer(f.m && selectable(*f.item()));
    // The default id belongs to this menu alone. Submenus keep their own.
    case MM_QUERYDEFAULTITEMID: return MRFROMLONG(m->default_id);
    case MM_SETDEFAULTITEMID:
      m->default_id = id;
      ctl::redraw(hwnd);
      return MRFROMLONG(TRUE);
    case MM_ENDMENUMODE:
      end_session(hwnd);
      return MRFROMLONG(TRUE);
    // MM_* messages this switch does not handle go on to the pop-up input handling.
    default:
      return popup_input(hwnd, msg, mp1, mp2);
  }
}

// Until WM_CREATE attaches the Menu state, and after WM_DESTROY detaches it, every message goes to
// WinDefWindowProc.
MRESULT menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Menu* m = menu_of(hwnd);
  if (!m && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CREATE:
      ctl::attach<Menu>(hwnd);
      return nullptr;
    case WM_DESTROY:
      // menu_destroyed runs before the state is detached, because it reads this menu's session and
      // parent_menu.
      menu_destroyed(hwnd);
      ctl::detach<Menu>(hwnd);
      return nullptr;
    case WM_PAINT: {
      ctl::Paint p(hwnd);
      paint_menu(hwnd, m, p.hps);
      return nullptr;
    }
    default:
      if (msg >= MM_INSERTITEM && msg <= MM_ENDMENUMODE) return item_message(hwnd, m, msg, mp1, mp2);
      return popup_input(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

// Returns null for any window not of this class, so callers use it as the class check.
Menu* menu_of(HWND hwnd) { return ctl::is_class(hwnd, WC_MENU) ? ctl::state<Menu>(hwnd) : nullptr; }
bool is_conditional(HWND submenu) { return submenu && (ctl::style_of(submenu) & MS_CONDITIONALCASCADE); }

// Separators and static headings cannot be pointed at. A selectable item must also not be
// disabled.
bool pointable(const Item& item) { return !(item.style & (MIS_SEPARATOR | MIS_STATIC)); }
bool selectable(const Item& item) { return pointable(item) && !(item.attributes & MIA_DISABLED); }

}  // namespace tvx::win::menu

namespace tvx::win::ctl {
void register_menu_class() { WinRegisterClass(0, WC_MENU, menu::menu_proc, CS_SAVEBITS, kClassWords); }
}  // namespace tvx::win::ctl
