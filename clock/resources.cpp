// The program's own resources, registered at start-up: the month strips and icon 1 (pixel
// art in month_art.cpp), pop-up menu 300, the notebook page's dialog template 100
// ("General"), and the kit's About page (410). Positions are dialog units from the lower-left
// corner.
#include "platform/win/resources.h"

#include "clock/clock_window.h"
#include "clock/month_art.h"
#include "clock/tvx_clock_res.h"
#include "kit/notebook.h"
#include "platform/win/controls.h"

namespace tvx::clk {
namespace {

using tvx::win::DlgItem;
using tvx::win::DlgTemplate;

// A tilde marks the letter that selects the item from the keyboard. The separator has no command
// and no text.
constexpr tvx::win::MenuEntry kPopupEntries[] = {
    {0, CMD_PROPERTIES, "Propertie~s"},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, CMD_CLOSE, "~Close"},
};
// Registered under IDM_POPUP, which load_menu loads for the client.
constexpr tvx::win::MenuTemplate kPopup{IDM_POPUP, kPopupEntries};

// Every control of the page is created visible.
constexpr ULONG kShown = WS_VISIBLE;
// Group boxes only frame their buttons; they take no focus.
constexpr ULONG kGroupBox = SS_GROUPBOX | kShown;
// Only the first radio button of each group starts a group and is a tab stop: Tab reaches the
// group and the arrow keys move within it. Auto radio buttons check themselves when clicked.
constexpr ULONG kFirstRadio = BS_AUTORADIOBUTTON | kShown | WS_GROUP | WS_TABSTOP;
// Without WS_GROUP these buttons join the group started by the previous kFirstRadio.
constexpr ULONG kRadio = BS_AUTORADIOBUTTON | kShown;
// Each check box is a group and a tab stop of its own, and toggles itself when clicked.
constexpr ULONG kCheck = BS_AUTOCHECKBOX | kShown | WS_GROUP | WS_TABSTOP;
// Numeric spin buttons; general_page.cpp sets their limits and values at WM_INITDLG.
constexpr ULONG kNumber = SPBS_NUMERICONLY | SPBS_MASTER | SPBS_JUSTRIGHT | kShown | WS_GROUP | WS_TABSTOP;
// Push buttons reach general_page_proc as WM_COMMAND (IDC_SET_TIME, IDC_SET_DATE).
constexpr ULONG kButton = BS_PUSHBUTTON | kShown | WS_GROUP | WS_TABSTOP;

// Each radio group is a run of radio buttons in this order, so that its first id's
// BM_QUERYCHECKINDEX gives the setting.
const DlgItem kGeneralItems[] = {
    {WC_STATIC, IDC_ONTOP_GROUP, "Display on top", 2, 44, 56, 44, kGroupBox},
    {WC_BUTTON, IDC_ONTOP_NO, "~No", 6, 71, 50, 8, kFirstRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 1, "~Always", 6, 63, 50, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 2, "Pop-~up", 6, 55, 50, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 3, "Pop/~hide", 6, 47, 50, 8, kRadio},

    {WC_STATIC, IDC_CORNER_GROUP, "Bind to corner", 60, 44, 56, 44, kGroupBox},
    {WC_BUTTON, IDC_CORNER_OFF, "~Off", 77, 58, 26, 8, kFirstRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 1, "", 64, 70, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 2, "", 104, 70, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 3, "", 64, 47, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 4, "", 104, 47, 10, 8, kRadio},

    {WC_STATIC, IDC_SIZE_GROUP, "Size", 118, 60, 52, 28, kGroupBox},
    {WC_BUTTON, IDC_SMALL, "~Small", 122, 71, 44, 8, kFirstRadio},
    {WC_BUTTON, IDC_LARGE, "~Large", 122, 63, 44, 8, kRadio},

    {WC_BUTTON, IDC_MONOCHROME, "Monoch~rome", 118, 47, 54, 8, kCheck},
    {WC_BUTTON, IDC_LOCK, "Loc~k position", 118, 36, 54, 8, kCheck},
    {WC_BUTTON, IDC_TWELVE_HOUR, "12-h ~mode", 118, 25, 54, 8, kCheck},
    {WC_BUTTON, IDC_SHOW_SECONDS, "S~econds", 118, 14, 54, 8, kCheck},

    {WC_STATIC, IDC_TIMEDATE_GROUP, "Time/Date", 2, 2, 112, 40, kGroupBox},
    {WC_SPINBUTTON, IDC_HOURS, nullptr, 6, 20, 22, 11, kNumber},
    {WC_SPINBUTTON, IDC_MINUTES, nullptr, 30, 20, 22, 11, kNumber},
    {WC_SPINBUTTON, IDC_SECONDS_SPIN, nullptr, 54, 20, 22, 11, kNumber},
    {WC_BUTTON, IDC_SET_TIME, "Set ~time", 78, 19, 33, 13, kButton},
    {WC_SPINBUTTON, IDC_MONTH, nullptr, 6, 5, 46, 11, SPBS_READONLY | SPBS_MASTER | kShown | WS_GROUP | WS_TABSTOP},
    {WC_SPINBUTTON, IDC_DAY, nullptr, 54, 5, 22, 11, kNumber},
    {WC_BUTTON, IDC_SET_DATE, "Set ~date", 78, 4, 33, 13, kButton},
};
// 172 by 90 dialog units in 8-point Helv; the items above stay inside, the farthest right ending
// at 118 + 52 = 170.
const DlgTemplate kGeneral{DLG_GENERAL, "Tavix Clock settings", 0, 0, 172, 90, 0, 0, "8.Helv", kGeneralItems};

}  // namespace

// Everything is registered under module NULLHANDLE, the same module that WinLoadMenu and
// GpiLoadBitmap load from. It has to run before WM_CREATE loads menu 300.
void register_resources() {
  // The four strips are loaded only when first shown, by paint.cpp, as IDB_MONTHS_SMALL + i.
  tvx::gpi::register_bitmaps(NULLHANDLE, month_strips, month_strip_count);
  tvx::win::register_icons(NULLHANDLE, &icon_art, 1);
  tvx::win::register_menus(NULLHANDLE, {&kPopup});
  tvx::win::register_dialogs(NULLHANDLE, {&kGeneral});
  kit::register_about_page("Tavix Clock");
}

}  // namespace tvx::clk
