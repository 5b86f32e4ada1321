// The program's own resources, registered at start-up: the glyphs, state marks and icon 1
// (pixel art in art.cpp), pop-up menu 300 with its Play submenu, the notebook page's dialog
// template 500 ("General"), and the kit's About page (410). Positions are dialog units from
// the lower-left corner.
#include "platform/win/resources.h"

#include "cd/art.h"
#include "cd/player_window.h"
#include "kit/notebook.h"
#include "platform/win/controls.h"

namespace tvx::cd {
namespace {

using tvx::win::DlgItem;
using tvx::win::DlgTemplate;

// The Play submenu's one item is a stand-in that makes the submenu exist; the first rebuild
// (at the window's creation) takes it out.
constexpr tvx::win::MenuEntry kPopupEntries[] = {
    {0, CMD_PROPERTIES, "Propertie~s"},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, IDM_PLAY, "~Play"},
    {1, CMD_TRACK, "Track ~1"},
    {0, 0, nullptr, MIS_SEPARATOR},
    {0, CMD_CLOSE, "~Close"},
};
constexpr tvx::win::MenuTemplate kPopup{IDM_POPUP, kPopupEntries};

constexpr ULONG kShown = WS_VISIBLE;
constexpr ULONG kGroupBox = SS_GROUPBOX | kShown;
constexpr ULONG kFirstRadio = BS_AUTORADIOBUTTON | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kRadio = BS_AUTORADIOBUTTON | kShown;
constexpr ULONG kCheck = BS_AUTOCHECKBOX | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kButton = BS_PUSHBUTTON | kShown | WS_GROUP | WS_TABSTOP;

// Each radio group is a run of radio buttons in the order of its values, so that its first
// id's BM_QUERYCHECKINDEX gives the setting.
const DlgItem kGeneralItems[] = {
    {WC_STATIC, IDC_ONTOP_GROUP, "Display on top", 2, 50, 56, 50, kGroupBox},
    {WC_BUTTON, IDC_ONTOP_NO, "~No", 6, 82, 50, 8, kFirstRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 1, "~Always", 6, 73, 50, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 2, "Pop-~up", 6, 64, 50, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 3, "Pop/~hide", 6, 55, 50, 8, kRadio},

    {WC_STATIC, IDC_CORNER_GROUP, "Bind to corner", 60, 50, 56, 50, kGroupBox},
    {WC_BUTTON, IDC_CORNER_OFF, "Of~f", 76, 69, 28, 8, kFirstRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 1, "", 64, 84, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 2, "", 103, 84, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 3, "", 64, 54, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 4, "", 103, 54, 10, 8, kRadio},

    {WC_STATIC, IDC_SIZE_GROUP, "Size", 118, 74, 60, 26, kGroupBox},
    {WC_BUTTON, IDC_SMALL, "~Small", 122, 84, 52, 8, kFirstRadio},
    {WC_BUTTON, IDC_LARGE, "~Large", 122, 76, 52, 8, kRadio},
    {WC_BUTTON, IDC_MONOCHROME, "~Monochrome", 118, 62, 60, 8, kCheck},
    {WC_BUTTON, IDC_LOCK, "Loc~k position", 118, 52, 60, 8, kCheck},

    {WC_STATIC, IDC_PLAYER_GROUP, "Player", 2, 2, 176, 46, kGroupBox},
    {WC_STATIC, IDC_DRIVE_LABEL, "Drive", 6, 31, 18, 8, SS_TEXT | DT_LEFT | DT_VCENTER | kShown},
    {WC_COMBOBOX, IDC_DRIVE, nullptr, 25, 2, 88, 40, CBS_DROPDOWN | kShown | WS_GROUP | WS_TABSTOP},
    {WC_BUTTON, IDC_SET_DRIVE, "S~et", 116, 30, 24, 11, kButton},
    {WC_BUTTON, IDC_AUTODETECT, "Au~todetect drive", 6, 21, 94, 8, kCheck},
    {WC_BUTTON, IDC_AUTOPLAY, "Auto ~play inserted CD", 6, 12, 94, 8, kCheck},
    {WC_BUTTON, IDC_DIGITAL, "~Digital playback", 6, 4, 94, 8, kCheck},
    {WC_BUTTON, IDC_ORDER_NORMAL, "N~ormal order", 106, 21, 68, 8, kFirstRadio},
    {WC_BUTTON, IDC_ORDER_NORMAL + 1, "Loop ~disc", 106, 12, 68, 8, kRadio},
    {WC_BUTTON, IDC_ORDER_NORMAL + 2, "~Random order", 106, 4, 68, 8, kRadio},
};
// 180 units wide (as the About page is) where 168 would do in a narrower font.
const DlgTemplate kGeneral{DLG_GENERAL, "Tavix CD player settings", 0, 0, 180, 102, 0, 0, "8.Helv", kGeneralItems};

}  // namespace

void register_resources() {
  tvx::gpi::register_bitmaps(NULLHANDLE, glyph_art, int(kGlyphCount));
  tvx::gpi::register_bitmaps(NULLHANDLE, mark_art, int(kMarkCount));
  tvx::win::register_icons(NULLHANDLE, &icon_art, 1);
  tvx::win::register_menus(NULLHANDLE, {&kPopup});
  tvx::win::register_dialogs(NULLHANDLE, {&kGeneral});
  kit::register_about_page("Tavix CD Player");
}

}  // namespace tvx::cd
