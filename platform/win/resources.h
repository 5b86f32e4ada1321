// Dialog and menu templates: the resources a module (the program, NULLHANDLE, or the tavix
// library) registers at start-up and WinLoadDlg, WinDlgBox and WinLoadMenu look up by
// module and id, and icons (pixel art that WinLoadPointer turns into a pointer handle).
// Plain bitmaps are registered with tvx::gpi::register_bitmaps (platform/gpi/resources.h).
//
// A dialog template is one table per dialog, written where its owner lives:
//
//   const tvx::win::DlgItem kGeneralItems[] = {
//       {WC_STATIC, 104, "Display on top", 4, 52, 80, 46, SS_GROUPBOX | WS_VISIBLE},
//       {WC_BUTTON, 120, "~No", 10, 76, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
//       ...
//   };
//   const tvx::win::DlgTemplate kGeneral{ID_GENERAL, "Tavix Clock settings", 0, 0, 172, 90,
//                                        WS_VISIBLE, 0, "8.Helv", kGeneralItems};
//   tvx::win::register_dialogs(NULLHANDLE, {&kGeneral, &kAbout});   // at start-up
//
// Positions and sizes are dialog units with the origin at the lower-left corner of the
// dialog's inside: one unit is a quarter of the font's average character width across and
// an eighth of its height up. Templates are kept by pointer: they must live for good.
// (The tables use WC_* names defined in another library, so they are initialised at run
// time: register them from main, or from a static object defined after them in one file.)
//
// Implementation: core/resources.cpp.
#pragma once

#include <initializer_list>
#include <span>

#include "platform/gpi/resources.h"
#include "platform/win/menus.h"
#include "platform/win/win.h"

namespace tvx::win {

// One control: class (WC_* or a registered class name), id, text, position and size in
// dialog units, style (WS_* plus the class's own bits).
struct DlgItem {
  const char* cls;
  ULONG id;
  const char* text;
  SHORT x, y, cx, cy;
  ULONG style;
};

struct DlgTemplate {
  ULONG id;
  const char* title;
  SHORT x, y, cx, cy;  // the dialog's inside; x, y from its owner's lower-left corner
                       // (a top-level dialog is then kept on the screen)
  ULONG style;         // WS_VISIBLE, WS_CLIPSIBLINGS, FS_NOMOVEWITHOWNER, FS_SCREENALIGN ...
  ULONG frame_flags;   // FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON; 0 for pages
  const char* font;    // "8.Helv" ("size.face")
  std::span<const DlgItem> items;
};

// One menu item. `level` nests: items of level n + 1 right after an item of level n form
// that item's submenu (it gets MIS_SUBMENU). Separators: {level, 0, nullptr, MIS_SEPARATOR}.
// submenu_style applies to the submenu this item opens (MS_CONDITIONALCASCADE); in a
// conditional cascade the item marked MIA_CHECKED is the default.
struct MenuEntry {
  int level = 0;
  USHORT id = 0;
  const char* text = nullptr;
  USHORT style = MIS_TEXT;
  USHORT attributes = 0;
  ULONG submenu_style = 0;
};

struct MenuTemplate {
  ULONG id;
  std::span<const MenuEntry> entries;
};

// Registers templates of a module (replacing any of the same id).
void register_dialogs(HMODULE module, std::initializer_list<const DlgTemplate*> dialogs);
void register_menus(HMODULE module, std::initializer_list<const MenuTemplate*> menus);
// Registers icon art under each entry's icon id, the id WinLoadPointer and SS_ICON "#id" take.
void register_icons(HMODULE module, const gpi::BitmapResource* icons, int count);

// The registered template, or null.
const DlgTemplate* find_dialog_template(HMODULE module, ULONG id);
const MenuTemplate* find_menu_template(HMODULE module, ULONG id);

}  // namespace tvx::win
