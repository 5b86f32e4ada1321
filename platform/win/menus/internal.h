// What the menu files share: a menu window's items, its open state while it pops up, and
// where its items lie. menu.cpp keeps the items (MM_* messages), look.cpp lays them
// out and draws them, popup.cpp works an open menu, load.cpp builds menus from
// templates.
#pragma once

#include <string>
#include <vector>

#include "platform/win/menus.h"

namespace tvx::win::menu {

struct Item {
  USHORT style = MIS_TEXT;
  USHORT attributes = 0;
  USHORT id = 0;
  std::string text;
  HWND submenu = 0;
  ULONG handle = 0;
};

struct Session;

struct Menu {
  std::vector<Item> items;
  USHORT default_id = 0;  // conditional cascades: the item chosen by clicking the parent item
  LONG hot = -1;          // the highlighted position while open
  HWND parent_menu = 0;   // while open as a submenu: the menu it was opened from
  HWND open_sub = 0;      // the submenu this menu has open
  Session* session = nullptr;  // the root menu of an open pop-up owns it
};

Menu* menu_of(HWND hwnd);
bool is_conditional(HWND submenu);
// An item the pointer and the arrow keys can rest on (not a separator or heading).
bool pointable(const Item& item);
// An item that can be chosen: pointable and not disabled.
bool selectable(const Item& item);

// Geometry (menu window coordinates).
constexpr LONG kBorder = 2;
SIZEL menu_size(const Menu* m);
RECTL item_rect(const Menu* m, LONG position, LONG menu_height);
RECTL cascade_button_rect(const RECTL& item);
LONG item_at(const Menu* m, LONG x, LONG y, LONG menu_height);
void paint_menu(HWND hwnd, const Menu* m, HPS hps);

// Pop-up behaviour (popup.cpp): pointer and keys of an open menu, and closing it.
MRESULT popup_input(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void end_session(HWND any_menu_of_it);
// Called when a menu window goes away.
void menu_destroyed(HWND hwnd);

}  // namespace tvx::win::menu
