// Menus: pop-up menus loaded from menu templates (resources.h), their items and submenus,
// and WinPopupMenu. A menu is a window of class WC_MENU; each submenu is a menu window of
// its own, reached through its item's hwndSubMenu.
//
// When an item is chosen, the menu posts WM_COMMAND (mp1: item id; mp2: CMDSRC_MENU, TRUE)
// to its owner, or WM_SYSCOMMAND for MIS_SYSCOMMAND items, after sending WM_MENUEND
// (mp1: menu id, mp2: menu window) when the menu closes.
//
// A submenu with the style MS_CONDITIONALCASCADE opens only through the small cascade
// button at the right of its item (or the Right key); clicking the item itself chooses the
// submenu's default item (MM_SETDEFAULTITEMID, or the item a template marks MIA_CHECKED).
//
// Implementation: menus/: menu.cpp (items, MM_* messages), look.cpp, popup.cpp
// (WinPopupMenu, pointer and keyboard), load.cpp (WinLoadMenu).
#pragma once

#include "platform/win/win.h"

// Item styles.
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_BITMAP = 0x0002;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_OWNERDRAW = 0x0008;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_SYSCOMMAND = 0x0040;  // chosen: WM_SYSCOMMAND instead of WM_COMMAND
constexpr USHORT MIS_HELP = 0x0080;
constexpr USHORT MIS_STATIC = 0x0100;      // a heading: shown, never chosen

// Item attributes.
constexpr USHORT MIA_NODISMISS = 0x0020;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
constexpr USHORT MIA_HILITED = 0x8000;

// Menu window style.
constexpr ULONG MS_CONDITIONALCASCADE = 0x0040;

// Positions.
constexpr SHORT MIT_END = -1;
constexpr SHORT MIT_NONE = -1;
constexpr SHORT MIT_ERROR = -1;
constexpr SHORT MIT_FIRST = -2;
constexpr SHORT MIT_LAST = -3;

struct MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem;
};

// Messages to a menu window. "include submenus" (TRUE) searches the submenus for the id too.
constexpr ULONG MM_INSERTITEM = 0x0180;         // mp1: MENUITEM* (iPosition, MIT_END appends), mp2: text; answer: position or MIT_ERROR
constexpr ULONG MM_DELETEITEM = 0x0181;         // mp1: MPFROM2SHORT(id, include submenus); also destroys its submenu; answer: items left
constexpr ULONG MM_QUERYITEM = 0x0182;          // mp1: MPFROM2SHORT(id, include submenus), mp2: MENUITEM* to fill; answer: TRUE when found
constexpr ULONG MM_SETITEM = 0x0183;            // mp1: MPFROM2SHORT(0, include submenus), mp2: MENUITEM* (found by id)
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;     // answer: items of this menu
constexpr ULONG MM_REMOVEITEM = 0x0185;         // mp1: MPFROM2SHORT(id, include submenus); keeps its submenu window; answer: items left
constexpr ULONG MM_QUERYITEMTEXT = 0x0186;      // mp1: MPFROM2SHORT(id, buffer size), mp2: buffer; answer: length
constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x0187;// mp1: id
constexpr ULONG MM_SETITEMTEXT = 0x0188;        // mp1: id, mp2: text
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x0189; // mp1: MPFROM2SHORT(id, include submenus); answer: position or MIT_NONE
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x018A; // mp1: position; answer: id or MIT_ERROR
constexpr ULONG MM_QUERYITEMATTR = 0x018B;      // mp1: MPFROM2SHORT(id, include submenus), mp2: mask; answer: attributes & mask
constexpr ULONG MM_SETITEMATTR = 0x018C;        // mp1: MPFROM2SHORT(id, include submenus), mp2: MPFROM2SHORT(mask, data)
constexpr ULONG MM_ISITEMVALID = 0x018D;        // mp1: MPFROM2SHORT(id, include submenus); answer: TRUE when it can be chosen
constexpr ULONG MM_QUERYDEFAULTITEMID = 0x018E;
constexpr ULONG MM_SETDEFAULTITEMID = 0x018F;   // mp1: id (conditional cascades)
constexpr ULONG MM_ENDMENUMODE = 0x0190;        // closes an open menu without a choice

// WinPopupMenu options.
constexpr ULONG PU_POSITIONONITEM = 0x0001;  // the item id passed lies under (x, y)
constexpr ULONG PU_HCONSTRAIN = 0x0002;      // keep the menu on the screen horizontally
constexpr ULONG PU_VCONSTRAIN = 0x0004;      // and vertically
constexpr ULONG PU_NONE = 0x0000;
constexpr ULONG PU_MOUSEBUTTON1 = 0x0040;    // these buttons may choose items
constexpr ULONG PU_MOUSEBUTTON2 = 0x0080;
constexpr ULONG PU_MOUSEBUTTON3 = 0x0100;
constexpr ULONG PU_KEYBOARD = 0x0200;        // the keyboard works the menu

// Creates the menu of template id (module NULLHANDLE: the program's) owned by owner, hidden.
HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id);
// Shows menu at (x, y) of parent's coordinates (the menu's lower-left corner) and returns at
// once; the choice arrives later as WM_COMMAND to owner. The menu captures the pointer
// while open; a click outside closes it. item_id: the item highlighted first (0: none).
BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG item_id, ULONG options);

inline BOOL WinEnableMenuItem(HWND menu, USHORT id, BOOL enable) {
  return LONGFROMMR(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                               MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED))) != 0;
}
inline BOOL WinCheckMenuItem(HWND menu, USHORT id, BOOL check) {
  return LONGFROMMR(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                               MPFROM2SHORT(MIA_CHECKED, check ? MIA_CHECKED : 0))) != 0;
}
inline BOOL WinIsMenuItemEnabled(HWND menu, USHORT id) {
  return LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMLONG(MIA_DISABLED))) == 0;
}
inline BOOL WinIsMenuItemChecked(HWND menu, USHORT id) {
  return LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMLONG(MIA_CHECKED))) != 0;
}
