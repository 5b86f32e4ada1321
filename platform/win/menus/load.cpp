// WinLoadMenu: a menu window (with a menu window per submenu) built from a menu template.
// Menus are hidden top-level pop-up windows owned by the window that loaded them, so they
// go when it goes.
#include <cstdio>

#include "platform/win/controls/internal.h"
#include "platform/win/core/internal.h"
#include "platform/win/menus/internal.h"
#include "platform/win/resources.h"

namespace tvx::win::menu {
namespace {

HWND new_menu_window(HWND owner, ULONG id, ULONG style) {
  const HWND h = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, style & ~WS_VISIBLE, 0, 0, 0, 0, owner, HWND_TOP, id,
                                 nullptr, nullptr);
  if (Window* w = find(h)) set_top_kind(w, TopKind::Popup);  // from the start: it never takes the focus
  return h;
}

void append(HWND menu, const MenuEntry& e, HWND submenu) {
  MENUITEM mi{};
  mi.iPosition = MIT_END;
  mi.afStyle = USHORT(e.style | (submenu ? MIS_SUBMENU : 0));
  mi.afAttribute = e.attributes;
  mi.id = e.id;
  mi.hwndSubMenu = submenu;
  // In a conditional cascade the checked item is the default, shown by its check mark.
  if (is_conditional(menu) && (e.attributes & MIA_CHECKED)) {
    mi.afAttribute = USHORT(e.attributes & ~MIA_CHECKED);
    WinSendMsg(menu, MM_SETDEFAULTITEMID, MPFROMSHORT(e.id), nullptr);
  }
  WinSendMsg(menu, MM_INSERTITEM, &mi, const_cast<char*>(e.text ? e.text : ""));
}

}  // namespace
}  // namespace tvx::win::menu

using namespace tvx::win;

HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id) {
  const MenuTemplate* t = find_menu_template(module, id);
  if (!t) {
    char why[64];
    std::snprintf(why, sizeof why, "Menu template %lu not found", (unsigned long)id);
    set_error(0x1030, why);
    return NULLHANDLE;
  }
  const HWND root = menu::new_menu_window(owner, id, 0);
  if (!root) return NULLHANDLE;
  std::vector<HWND> levels{root};  // the menu each level's items go into
  const auto& entries = t->entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    if (e.level < 0 || size_t(e.level) >= levels.size()) {
      set_error(0x1031, "Menu template: an item is nested deeper than the item before it");
      WinDestroyWindow(root);
      return NULLHANDLE;
    }
    levels.resize(size_t(e.level) + 1);
    const bool opens = i + 1 < entries.size() && entries[i + 1].level == e.level + 1;
    const HWND sub = opens ? menu::new_menu_window(levels.back(), e.id, e.submenu_style) : NULLHANDLE;
    menu::append(levels.back(), e, sub);
    if (sub) levels.push_back(sub);
  }
  return root;
}
