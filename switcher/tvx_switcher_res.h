// Resource, command and control ids of tvx_switcher: the frame and its icon, the default task
// image, the two pop-up menus, the bar's commands, the notebook pages, the exception and
// Info dialogs.
#pragma once

#include "platform/base/types.h"

namespace tvx::sw {

constexpr ULONG ID_FRAME = 1;          // the frame; icon 1 shares the id
constexpr ULONG IDB_DEFAULT_TASK = 600; // 20 x 20, drawn for tasks without an icon
constexpr ULONG ID_TIMER = 0x8008;     // the bar's one-second timer

// Main menu 300 and cell menu 340.
constexpr ULONG IDM_MAIN = 300;
constexpr USHORT IDM_TASKLIST = 308;  // submenu of the main menu
constexpr USHORT IDM_EMPTY = 1128;    // its placeholder in the template
constexpr ULONG IDM_CELL = 340;
constexpr USHORT IDM_EXCEPTION = 343; // submenu (conditional cascade) of the cell menu
// The cell menu's own separator has an id of its own: the copied system-menu separators have
// id 0, and items are taken out by id before each opening.
constexpr USHORT IDM_CELL_SEPARATOR = 347;

// Bar commands (WM_COMMAND to the bar window).
constexpr USHORT CMD_CLOSE = 302;
constexpr USHORT CMD_SAVE = 304;
constexpr USHORT CMD_SWAP_BUTTONS = 305;
constexpr USHORT CMD_PROPERTIES = 307;
constexpr USHORT CMD_ORIENTATION = 311;  // 311..314: East, South, West, North
constexpr USHORT CMD_SIZE = 321;         // 321..324: Small, Large, Fit system icons, Custom
constexpr USHORT CMD_HIDE_PID0 = 325;
constexpr USHORT CMD_HIDE_INVISIBLE = 326;
constexpr USHORT CMD_HIDE_NONJUMPABLE = 327;
constexpr USHORT CMD_INFO = 341;
constexpr USHORT CMD_CLOSE_TASK = 342;
constexpr USHORT CMD_CREATE_EXCEPTION = 344;
constexpr USHORT CMD_EDIT_EXCEPTION = 345;
constexpr USHORT CMD_REMOVE_EXCEPTION = 346;
constexpr USHORT CMD_TOPMOST = 360;  // 360..363: No, Always, Pop-up, Pop/hide
constexpr USHORT CMD_CORNER = 365;   // 365..369: corner 0..4
constexpr USHORT CMD_LOCK = 370;
constexpr USHORT CMD_SWITCHLIST_TITLES = 371;
constexpr USHORT CMD_FIXED_SIZE = 372;
constexpr USHORT CMD_FIXED_CELLS = 373;
constexpr USHORT CMD_SYSMENU_FIRST = 1000;  // 1000..1127: copied system-menu items
constexpr USHORT CMD_SYSMENU_LAST = 1127;
constexpr USHORT CMD_TASK_FIRST = 1128;     // 1128 and up: Task list items
constexpr USHORT CMD_TASK_LAST = 0xFFFF;

// Notebook pages and dialogs.
constexpr ULONG DLG_DISPLAY = 200;
constexpr ULONG DLG_OTHER = 244;
constexpr ULONG DLG_FILTERS = 700;
constexpr ULONG DLG_INFO = 500;
constexpr ULONG DLG_EXCEPTION = 800;

// Display page.
constexpr ULONG IDC_SIZE_GROUP = 204;
constexpr ULONG IDC_SIZE_SMALL = 205;  // 205..208
constexpr ULONG IDC_CUSTOM_SIZE = 209;
constexpr ULONG IDC_ORIENT_GROUP = 210;
constexpr ULONG IDC_ORIENT_EAST = 211;  // 211..214
constexpr ULONG IDC_ONTOP_GROUP = 219;
constexpr ULONG IDC_ONTOP_NO = 220;     // 220..223
constexpr ULONG IDC_CORNER_GROUP = 230;
constexpr ULONG IDC_CORNER_OFF = 231;   // 231..235
constexpr ULONG IDC_LOCK = 240;

// Other display options page.
constexpr ULONG IDC_COLOR_LABEL = 202;
constexpr ULONG IDC_SWAP = 203;
constexpr ULONG IDC_DESC_FONT = 215;
constexpr ULONG IDC_CELL_COLOR = 216;
constexpr ULONG IDC_SWITCHLIST_TITLES = 241;
constexpr ULONG IDC_FIXED_SIZE = 242;
constexpr ULONG IDC_FIXED_CELLS = 243;
constexpr ULONG IDC_CELLS_LABEL = 245;

// Filters page.
constexpr ULONG IDC_HIDE_PID0 = 701;
constexpr ULONG IDC_HIDE_INVISIBLE = 702;
constexpr ULONG IDC_HIDE_NONJUMPABLE = 703;
constexpr ULONG IDC_EXCEPTIONS = 704;
constexpr ULONG IDC_NEW = 705;
constexpr ULONG IDC_EDIT = 706;
constexpr ULONG IDC_CLONE = 707;
constexpr ULONG IDC_REMOVE = 708;
constexpr ULONG IDC_ENABLE = 709;
constexpr ULONG IDC_FILTER_GROUP = 710;
constexpr ULONG IDC_EXCEPTION_GROUP = 711;

// Exception dialog.
constexpr ULONG IDC_KIND = 805;
constexpr ULONG IDC_TEXT = 806;
constexpr ULONG IDC_HIDE_TASKLIST = 807;
constexpr ULONG IDC_NOT_JUMPABLE = 808;
constexpr ULONG IDC_APPLICATION = 809;
constexpr ULONG IDC_BAR_LABEL = 810;
constexpr ULONG IDC_BAR_VISIBILITY = 811;

// Info dialog: static 1 shows the icon; the values and their labels (label = value - 1).
constexpr ULONG IDC_INFO_ICON = 1;
constexpr ULONG IDC_INFO_TITLE = 511;
constexpr ULONG IDC_INFO_PROG = 513;
constexpr ULONG IDC_INFO_PID = 515;
constexpr ULONG IDC_INFO_SESSION = 517;
constexpr ULONG IDC_INFO_VISIBILITY = 519;
constexpr ULONG IDC_INFO_JUMP = 521;
constexpr ULONG IDC_INFO_TYPE = 523;
constexpr ULONG IDC_INFO_HWND = 525;
constexpr ULONG IDC_INFO_STYLE = 527;
constexpr ULONG IDC_INFO_PATH = 529;  // the executable, beside the switch-list data

}  // namespace tvx::sw
