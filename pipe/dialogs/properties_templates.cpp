// Dialog templates of the properties notebook's pages: Display (200), Colours (600, also the
// set-up's "Colors" page), Numbers (199, also the set-up's) and the cell list (100).
// Positions are dialog units from the lower-left corner of the page.
#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/template_styles.h"
#include "platform/win/resources.h"

namespace tvx::pipe {
namespace {

using win::DlgItem;
using win::DlgTemplate;
using namespace styles;

// Each radio group is a run of radio buttons in the order of its setting's values.
const DlgItem kDisplayItems[] = {
    {WC_STATIC, IDC_ONTOP_GROUP, "Display on top", 2, 44, 60, 46, kGroupBox},
    {WC_BUTTON, IDC_ONTOP_NO, "~No", 6, 73, 50, 8, kFirstRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 1, "~Always", 6, 65, 50, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 2, "Pop-~up", 6, 57, 50, 8, kRadio},
    {WC_BUTTON, IDC_ONTOP_NO + 3, "Pop/~hide", 6, 49, 50, 8, kRadio},

    {WC_STATIC, IDC_CORNER_GROUP, "Bind to corner", 64, 44, 56, 46, kGroupBox},
    {WC_BUTTON, IDC_CORNER_OFF, "~Off", 81, 61, 26, 8, kFirstRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 1, "", 68, 73, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 2, "", 108, 73, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 3, "", 68, 49, 10, 8, kRadio},
    {WC_BUTTON, IDC_CORNER_OFF + 4, "", 108, 49, 10, 8, kRadio},

    {WC_STATIC, IDC_SIZE_GROUP, "Cell size", 122, 30, 62, 60, kGroupBox},
    {WC_BUTTON, IDC_SIZE_SMALL, "~Small", 126, 73, 56, 8, kFirstRadio},
    {WC_BUTTON, IDC_SIZE_SMALL + 1, "~Large", 126, 65, 56, 8, kRadio},
    {WC_BUTTON, IDC_SIZE_SMALL + 2, "Auto~matic", 126, 57, 56, 8, kRadio},
    {WC_BUTTON, IDC_SIZE_SMALL + 3, "~Custom size", 126, 49, 56, 8, kRadio},
    {WC_SPINBUTTON, IDC_CUSTOM_SIZE, nullptr, 138, 35, 32, 11, kNumberSpin},

    {WC_STATIC, IDC_GROW_GROUP, "Grow direction", 2, 16, 60, 26, kGroupBox},
    {WC_BUTTON, IDC_GROW_LEFT, "Lef~t", 6, 28, 50, 8, kFirstRadio},
    {WC_BUTTON, IDC_GROW_LEFT + 1, "~Right", 6, 20, 50, 8, kRadio},

    {WC_BUTTON, IDC_LOCK, "Loc~k position", 68, 30, 52, 8, kCheck},
    {WC_BUTTON, IDC_DESC_FONT, "~Desc font", 66, 14, 54, 12, kButton},
    {WC_BUTTON, IDC_CELL_FONT, "C~ell font", 126, 14, 58, 12, kButton},
};
// The two zeros after the size stand where kSetup gives its window style and frame flags. The
// corner group's Off radio sits in the middle, and its four unlabelled radios sit at the group's
// corners (x 68 or 108, y 73 or 49).
const DlgTemplate kDisplay{DLG_DISPLAY, "Tavix Pipe Monitor settings", 0, 0, 186, 92, 0, 0, "8.Helv", kDisplayItems};

// Rule k's controls lie on row k; the lists' templates reach down for their open height.
#define RULE_ROW(k, y)                                                            \
  {WC_SPINBUTTON, IDC_RULE_OP + 4 * (k), nullptr, 6, y, 26, 11, kChoiceSpin},     \
      {WC_ENTRYFIELD, IDC_RULE_VALUE + 4 * (k), nullptr, 35, y + 1, 38, 9, kEntry}, \
      {WC_COMBOBOX, IDC_RULE_TEXT + 4 * (k), nullptr, 78, y - 49, 50, 60, kDropList}, \
      {WC_COMBOBOX, IDC_RULE_CELL + 4 * (k), nullptr, 132, y - 49, 50, 60, kDropList}

// For a drop-down list, y and height describe its open list: the text list at y 20 with height 60
// reaches 80, so its closed field sits level with the labels at 70. In each rule row the lists
// start 49 below the row, so their tops meet the spin's top at y + 11. Rows 38, 24 and 10 are 14
// units apart, and rule k's ids are the base ids plus 4k.
const DlgItem kColorsItems[] = {
    {WC_STATIC, IDC_DEFAULT_GROUP, "Default colors", 2, 62, 182, 28, kGroupBox},
    {WC_STATIC, IDC_TEXT_LABEL, "text", 6, 70, 18, 8, kLabel},
    {WC_COMBOBOX, IDC_TEXT_COLOR, nullptr, 26, 20, 54, 60, kDropList},
    {WC_STATIC, IDC_BACK_LABEL, "background", 86, 70, 42, 8, kLabel},
    {WC_COMBOBOX, IDC_CELL_COLOR, nullptr, 128, 20, 54, 60, kDropList},
    {WC_STATIC, IDC_RULES_GROUP, "Customized colors", 2, 2, 182, 58, kGroupBox},
    RULE_ROW(0, 38),
    RULE_ROW(1, 24),
    RULE_ROW(2, 10),
};
#undef RULE_ROW
// It has the same 186 by 92 size as the other properties pages.
const DlgTemplate kColors{DLG_COLORS, "Cell colors", 0, 0, 186, 92, 0, 0, "8.Helv", kColorsItems};

// One unit row, all on line y: check box at x 6, suffix at 56, label at 86, threshold at 140 and
// unit label at 168. The threshold uses kNumberEntry, so its number is right-aligned.
#define UNIT_ROW(check, text, suffix, if_label, threshold, unit_label, unit, y)             \
  {WC_BUTTON, check, text, 6, y, 48, 8, kCheck}, {WC_ENTRYFIELD, suffix, nullptr, 56, y, 24, 9, kEntry}, \
      {WC_STATIC, if_label, "if greater than", 86, y, 54, 8, kLabel},                    \
      {WC_ENTRYFIELD, threshold, nullptr, 140, y, 26, 9, kNumberEntry},                  \
      {WC_STATIC, unit_label, unit, 168, y, 14, 8, kLabel}

// The group box has the literal id 185. Rows stand at y 66 and 50, and the Bytes row at 34. Use
// default starts hidden, and the Numbers page shows it only for a cell's own format. That page
// enables the run from IDC_B_SUFFIX to IDC_MEGABYTES by id value, so the ids, not the order here,
// decide which controls it switches.
const DlgItem kNumbersItems[] = {
    {WC_STATIC, 185, "Units", 2, 24, 182, 64, kGroupBox},
    UNIT_ROW(IDC_MEGABYTES, "~Megabytes", IDC_MB_SUFFIX, IDC_MB_IF_LABEL, IDC_MB_THRESHOLD, IDC_MB_UNIT_LABEL, "Mb", 66),
    UNIT_ROW(IDC_KILOBYTES, "~Kilobytes", IDC_KB_SUFFIX, IDC_KB_IF_LABEL, IDC_KB_THRESHOLD, IDC_KB_UNIT_LABEL, "Kb", 50),
    {WC_BUTTON, IDC_BYTES, "~Bytes", 6, 34, 48, 8, kCheck},
    {WC_ENTRYFIELD, IDC_B_SUFFIX, nullptr, 56, 34, 24, 9, kEntry},
    {WC_BUTTON, IDC_USE_DEFAULT, "~Use default", 6, 8, 80, 8, kCheck & ~WS_VISIBLE},
};
#undef UNIT_ROW
const DlgTemplate kNumbers{DLG_NUMBERS, "Number display options", 0, 0, 186, 92, 0, 0, "8.Helv", kNumbersItems};

// A list box fills the left side. Six buttons form a column at x 132, 14 units apart from New at
// 76 to Remove at 34, with a wider gap above Up at 18 and Down at 4.
const DlgItem kCellsItems[] = {
    {WC_LISTBOX, IDC_CELL_LIST, nullptr, 4, 4, 120, 84, kList},
    {WC_BUTTON, IDC_NEW, "~New", 132, 76, 50, 12, kButton},
    {WC_BUTTON, IDC_EDIT, "~Edit", 132, 62, 50, 12, kButton},
    {WC_BUTTON, IDC_CLONE, "~Clone", 132, 48, 50, 12, kButton},
    {WC_BUTTON, IDC_REMOVE, "~Remove", 132, 34, 50, 12, kButton},
    {WC_BUTTON, IDC_UP, "U~p", 132, 18, 50, 12, kButton},
    {WC_BUTTON, IDC_DOWN, "~Down", 132, 4, 50, 12, kButton},
};
const DlgTemplate kCells{DLG_CELLS, "Information cells", 0, 0, 186, 92, 0, 0, "8.Helv", kCellsItems};

}  // namespace

// Registers the four page templates under module NULLHANDLE. register_dialog_resources calls this
// before the set-up templates and the About page.
void register_properties_templates() { win::register_dialogs(NULLHANDLE, {&kDisplay, &kColors, &kNumbers, &kCells}); }

}  // namespace tvx::pipe
