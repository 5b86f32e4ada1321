// The program's own resources, registered at start-up: the default task image and icon 1
// (art.cpp), the main menu 300 and the cell menu 340, the notebook pages 200, 244 and 700,
// the exception dialog 800 and the Info dialog 500. Positions are dialog units from the
// lower-left corner.
#include "kit/notebook.h"
#include "platform/win/controls.h"
#include "platform/win/resources.h"
#include "switcher/art.h"
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

using tvx::win::DlgItem;
using tvx::win::DlgTemplate;

// Entries with a leading 1 nest under the nearest 0 entry above them. Here "empty" gives Task list
// a submenu, which the bar's tests find empty after start-up and later holding one item per cell,
// with ids from CMD_TASK_FIRST.
constexpr tvx::win::MenuEntry kMainEntries[] = {
    {0, CMD_PROPERTIES, "Propertie~s"},
    {0, IDM_TASKLIST, "~Task list"},
    {1, IDM_EMPTY, "empty"},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, CMD_CLOSE, "~Close"},
};
constexpr tvx::win::MenuTemplate kMain{IDM_MAIN, kMainEntries};

// Exception is a conditional cascade: choosing it runs its checked item, Create, while opening it
// shows Edit and Remove, which the tests find disabled until an exception matches the cell's task.
// The separator has its own id, unlike the main menu's 0, and the task's system menu items appear
// between it and Close when the menu opens.
constexpr tvx::win::MenuEntry kCellEntries[] = {
    {0, IDM_EXCEPTION, "~Exception", MIS_TEXT, 0, MS_CONDITIONALCASCADE},
    {1, CMD_CREATE_EXCEPTION, "Cre~ate", MIS_TEXT, MIA_CHECKED},
    {1, CMD_EDIT_EXCEPTION, "E~dit"},
    {1, CMD_REMOVE_EXCEPTION, "~Remove"},
    {0, CMD_INFO, "~Info"},
    {0, IDM_CELL_SEPARATOR, nullptr, MIS_SEPARATOR},
    {0, CMD_CLOSE_TASK, "~Close"},
};
constexpr tvx::win::MenuTemplate kCell{IDM_CELL, kCellEntries};

constexpr ULONG kShown = WS_VISIBLE;
constexpr ULONG kGroupBox = SS_GROUPBOX | kShown;
constexpr ULONG kLabel = SS_TEXT | DT_LEFT | DT_VCENTER | kShown;
// Only the first radio of a run is WS_GROUP and WS_TABSTOP, so the buttons up to the next WS_GROUP
// control form one group: auto radio buttons uncheck one another inside it, and Tab stops there
// once.
constexpr ULONG kFirstRadio = BS_AUTORADIOBUTTON | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kRadio = BS_AUTORADIOBUTTON | kShown;
constexpr ULONG kCheck = BS_AUTOCHECKBOX | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kNumber = SPBS_NUMERICONLY | SPBS_MASTER | SPBS_JUSTRIGHT | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kButton = BS_PUSHBUTTON | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kDropDown = CBS_DROPDOWNLIST | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON;

// Each radio group is a run of buttons in the order of their values.
const DlgItem kDisplayItems[] = {
    {WC_STATIC, IDC_ONTOP_GROUP, "Display on top", 2, 44, 60, 46, kGroupBox},
    {WC_BUTTON, IDC_ONTOP_NO, "~No", 6, 73, 54, 8, kFirstRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 1, "~Always", 6, 65, 54, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 2, "Pop-~up", 6, 57, 54, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 3, "~Pop/hide", 6, 49, 54, 8, kRadio},

    {WC_STATIC, IDC_SIZE_GROUP, "Cell size", 64, 44, 72, 46, kGroupBox},
    {WC_BUTTON, IDC_SIZE_SMALL, "~Small", 68, 73, 64, 8, kFirstRadio},
    {WC_BUTTON, IDC_SIZE_SMALL + 1, "~Large", 68, 65, 64, 8, kRadio},
    {WC_BUTTON, IDC_SIZE_SMALL + 2, "~Fit system icons", 68, 57, 66, 8, kRadio},
    {WC_BUTTON, IDC_SIZE_SMALL + 3, "~Custom", 68, 49, 36, 8, kRadio},
    {WC_SPINBUTTON, IDC_CUSTOM_SIZE, nullptr, 104, 48, 28, 11, kNumber},

    {WC_STATIC, IDC_CORNER_GROUP, "Bind to corner", 2, 2, 60, 40, kGroupBox},
    {WC_BUTTON, IDC_CORNER_OFF, "~Off", 20, 17, 26, 8, kFirstRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 1, "", 6, 28, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 2, "", 48, 28, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 3, "", 6, 5, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 4, "", 48, 5, 10, 8, kRadio},

    {WC_STATIC, IDC_ORIENT_GROUP, "Orientation", 64, 2, 72, 40, kGroupBox},
    {WC_BUTTON, IDC_ORIENT_EAST, "~East", 104, 17, 30, 8, kFirstRadio},
    {WC_BUTTON, IDC_ORIENT_EAST + 1, "Sout~h", 84, 5, 32, 8, kRadio},
    {WC_BUTTON, IDC_ORIENT_EAST + 2, "~West", 68, 17, 30, 8, kRadio},
    {WC_BUTTON, IDC_ORIENT_EAST + 3, "~North", 84, 29, 32, 8, kRadio},

    {WC_BUTTON, IDC_LOCK, "~Lock position", 140, 80, 60, 8, kCheck},
};
// Value n of each radio group is its first id plus n, numbered as in Settings. For example,
// IDC_CORNER_OFF + 4 is the unlabelled button at (48, 5), lower right in its box, and clicking it
// sets corner 4. A page has no frame flags, sits at 0, 0 and shares the 204 by 92 size of the
// other pages.
const DlgTemplate kDisplay{DLG_DISPLAY, "Display Settings", 0, 0, 204, 92, 0, 0, "8.Helv", kDisplayItems};

// A drop-down list's rectangle includes its opened list, with the field at the top: here the top
// is 30 + 56 = 86, beside the label at 76 to 84.
const DlgItem kOtherItems[] = {
    {WC_STATIC, IDC_COLOR_LABEL, "Background color:", 4, 76, 70, 8, kLabel},
    {WC_COMBOBOX, IDC_CELL_COLOR, nullptr, 76, 30, 70, 56, kDropDown},
    {WC_BUTTON, IDC_DESC_FONT, "~Desc font", 150, 74, 48, 13, kButton},
    {WC_BUTTON, IDC_SWAP, "~Swap mouse buttons", 4, 58, 120, 8, kCheck},
    {WC_BUTTON, IDC_SWITCHLIST_TITLES, "~Use switchlist titles", 4, 46, 120, 8, kCheck},
    {WC_BUTTON, IDC_FIXED_SIZE, "~Fixed size", 4, 34, 60, 8, kCheck},
    {WC_SPINBUTTON, IDC_FIXED_CELLS, nullptr, 66, 32, 30, 11, kNumber},
    {WC_STATIC, IDC_CELLS_LABEL, "cells", 100, 34, 30, 8, kLabel},
};
const DlgTemplate kOther{DLG_OTHER, nullptr, 0, 0, 204, 92, 0, 0, "8.Helv", kOtherItems};

// The three checkboxes hold the filters that read_configuration turns on when their key is
// missing. The exception list has its buttons in the 6 to 56 column to its left.
const DlgItem kFiltersItems[] = {
    {WC_STATIC, IDC_FILTER_GROUP, "Other filters", 2, 56, 200, 34, kGroupBox},
    {WC_BUTTON, IDC_HIDE_PID0, "Hide if ~PID=0", 6, 75, 90, 8, kCheck},
    {WC_BUTTON, IDC_HIDE_INVISIBLE, "Hide tasks ~invisible in switchlist", 6, 66, 150, 8, kCheck},
    {WC_BUTTON, IDC_HIDE_NONJUMPABLE, "Hide non-~jumpable", 6, 57, 90, 8, kCheck},
    {WC_STATIC, IDC_EXCEPTION_GROUP, "Exceptions", 2, 2, 200, 52, kGroupBox},
    {WC_BUTTON, IDC_ENABLE, "~Enable", 6, 40, 50, 8, kCheck},
    {WC_LISTBOX, IDC_EXCEPTIONS, nullptr, 60, 5, 138, 42, kShown | WS_GROUP | WS_TABSTOP},
    {WC_BUTTON, IDC_NEW, "~New", 6, 27, 24, 11, kButton},
    {WC_BUTTON, IDC_EDIT, "~Edit", 32, 27, 24, 11, kButton},
    {WC_BUTTON, IDC_CLONE, "~Clone", 6, 14, 24, 11, kButton},
    {WC_BUTTON, IDC_REMOVE, "~Remove", 32, 14, 24, 11, kButton},
};
const DlgTemplate kFilters{DLG_FILTERS, "Other filters", 0, 0, 204, 92, 0, 0, "8.Helv", kFiltersItems};

// Kind 0 edits a title and kind 1 an executable path. The tests see the text swap between the two,
// and see EXC_EXECUTABLE added when the dialog closes on kind 1. The combo box's top is -14 + 38 =
// 24, level with its label; the rest of its rectangle is the list, which reaches below the
// dialog's lower edge.
const DlgItem kExceptionItems[] = {
    {WC_STATIC, IDC_APPLICATION, "Application", 4, 40, 192, 46, kGroupBox},
    {WC_SPINBUTTON, IDC_KIND, nullptr, 8, 66, 70, 11, SPBS_READONLY | SPBS_MASTER | kShown | WS_GROUP | WS_TABSTOP},
    {WC_ENTRYFIELD, IDC_TEXT, nullptr, 10, 50, 180, 9, ES_LEFT | ES_AUTOSCROLL | ES_MARGIN | kShown | WS_GROUP | WS_TABSTOP},
    {WC_BUTTON, IDC_HIDE_TASKLIST, "~Hide in tasklist", 8, 28, 90, 8, kCheck},
    {WC_BUTTON, IDC_NOT_JUMPABLE, "~Make non-jumpable", 100, 28, 90, 8, kCheck},
    {WC_STATIC, IDC_BAR_LABEL, "Hide in Task Switcher:", 8, 16, 84, 8, kLabel},
    {WC_COMBOBOX, IDC_BAR_VISIBILITY, nullptr, 96, -14, 60, 38, kDropDown},
    {WC_BUTTON, DID_OK, "~OK", 4, 2, 40, 12, kButton | BS_DEFAULT},
    {WC_BUTTON, DID_CANCEL, "~Cancel", 48, 2, 40, 12, kButton},
};
// Unlike the pages, it is visible and framed, and FS_SCREENALIGN places it at 40, 40 from the
// screen's corner.
const DlgTemplate kException{DLG_EXCEPTION, "Tavix Task Switcher Exception", 40, 40, 200, 90, kShown | FS_SCREENALIGN,
                             kDialogFrame, "8.Helv", kExceptionItems};

// Each label takes the id just below its value's, so no two value ids may be adjacent, or a label
// would share an id with the value before it. The values are filled at run time; in the tests each
// is a hexadecimal figure with its meaning in brackets.
const DlgItem kInfoItems[] = {
    {WC_STATIC, IDC_INFO_ICON, nullptr, 6, 110, 22, 22, SS_ICON | kShown},
    {WC_STATIC, IDC_INFO_TITLE, nullptr, 34, 114, 166, 10, kLabel},
    {WC_STATIC, IDC_INFO_HWND - 1, "Win handle:", 6, 96, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_HWND, nullptr, 70, 96, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_STYLE - 1, "Win style:", 6, 86, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_STYLE, nullptr, 70, 86, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_PROG - 1, "Prog handle:", 6, 76, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_PROG, nullptr, 70, 76, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_PID - 1, "Process ID:", 6, 66, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_PID, nullptr, 70, 66, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_SESSION - 1, "Session ID:", 6, 56, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_SESSION, nullptr, 70, 56, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_VISIBILITY - 1, "Visibility flag:", 6, 46, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_VISIBILITY, nullptr, 70, 46, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_JUMP - 1, "Jump flag:", 6, 36, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_JUMP, nullptr, 70, 36, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_TYPE - 1, "Prog type:", 6, 26, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_TYPE, nullptr, 70, 26, 130, 8, kLabel},
    {WC_STATIC, IDC_INFO_PATH - 1, "Executable:", 6, 16, 60, 8, kLabel},
    {WC_STATIC, IDC_INFO_PATH, nullptr, 70, 16, 130, 8, kLabel},
    {WC_BUTTON, DID_CANCEL, "Close", 6, 2, 40, 12, kButton | BS_DEFAULT},
};
// Close is DID_CANCEL and the default button, so Enter and Esc both end the dialog.
const DlgTemplate kInfo{DLG_INFO, "Task info", 40, 40, 204, 136, kShown | FS_SCREENALIGN, kDialogFrame, "8.Helv",
                        kInfoItems};

}  // namespace

// Registered under NULLHANDLE, the program's own module, so loads by id with NULLHANDLE find them,
// as the dialog tests do. start() calls this before the bar's classes and windows are created.
void register_resources() {
  tvx::gpi::register_bitmaps(NULLHANDLE, &default_task_art, 1);
  tvx::win::register_icons(NULLHANDLE, &icon_art, 1);
  tvx::win::register_menus(NULLHANDLE, {&kMain, &kCell});
  tvx::win::register_dialogs(NULLHANDLE, {&kDisplay, &kOther, &kFilters, &kException, &kInfo});
  kit::register_about_page("Tavix Task Switcher");
}

}  // namespace tvx::sw
