// The bar's pop-up menu 300 and the program's icon (icon_art.cpp): registering them, and
// showing the menu with the cell items enabled only when a cell is the target.
#include "pipe/core/icon_art.h"
#include "pipe/core/monitor.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/win/menus.h"
#include "platform/win/resources.h"

namespace tvx::pipe {

namespace {

using win::MenuEntry;

// Entries marked 1 (Hide cell, Remove cell) come right after Empty cell, and create_bar_menu looks
// for IDM_HIDECELL in Empty cell's submenu to make it the default choice.
constexpr MenuEntry kPopupEntries[] = {
    {0, IDM_PROPERTIES, "Propertie~s"}, {0, 0, nullptr, MIS_SEPARATOR},  {0, IDM_SETUPCELL, "Set~up cell"},
    {0, IDM_EMPTYCELL, "~Empty cell"},  {1, IDM_HIDECELL, "~Hide cell"}, {1, IDM_REMOVECELL, "~Remove cell"},
    {0, IDM_COPYCELL, "C~opy cell"},    {0, 0, nullptr, MIS_SEPARATOR},  {0, IDM_CLOSE, "~Close monitor"},
};
constexpr win::MenuTemplate kPopup{IDM_POPUP, kPopupEntries};

}  // namespace

// create_bar_menu loads IDM_POPUP from the same NULLHANDLE module, so this registration has to
// come first.
void register_bar_resources() {
  win::register_menus(NULLHANDLE, {&kPopup});
  win::register_icons(NULLHANDLE, &icon_art, 1);
}

// If loading fails, bar.menu stays null and the rest is skipped. Otherwise Empty cell becomes a
// conditional cascade whose default is Hide cell, so choosing Empty cell itself hides the cell.
void create_bar_menu(Monitor& m) {
  m.bar.menu = WinLoadMenu(m.client, NULLHANDLE, IDM_POPUP);
  if (!m.bar.menu) return;
  MENUITEM item{};
  if (WinSendMsg(m.bar.menu, MM_QUERYITEM, MPFROM2SHORT(IDM_EMPTYCELL, TRUE), &item) && item.hwndSubMenu) {
    WinSetWindowBits(item.hwndSubMenu, QWL_STYLE, MS_CONDITIONALCASCADE, MS_CONDITIONALCASCADE);
    WinSendMsg(item.hwndSubMenu, MM_SETDEFAULTITEMID, MPFROMSHORT(IDM_HIDECELL), nullptr);
  }
}

// Resetting the handle makes a second call do nothing.
void destroy_bar_menu(Monitor& m) {
  if (m.bar.menu) WinDestroyWindow(m.bar.menu);
  m.bar.menu = NULLHANDLE;
}

// Only Set up, Empty and Copy are greyed without a target. The Hide and Remove handlers check
// has_target themselves. menu_open makes hover_check keep the description hidden. WM_MENUEND
// clears it again, or the failure branch does if the popup never opens.
void show_bar_menu(Monitor& m, LONG x, LONG y) {
  const BOOL cell = m.bar.target >= 0 ? TRUE : FALSE;
  for (USHORT id : {IDM_SETUPCELL, IDM_EMPTYCELL, IDM_COPYCELL}) WinEnableMenuItem(m.bar.menu, id, cell);
  m.bar.menu_open = true;
  if (!WinPopupMenu(m.client, m.client, m.bar.menu, x, y, 0,
                    PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD)) {
    m.bar.menu_open = false;
  }
}

}  // namespace tvx::pipe
