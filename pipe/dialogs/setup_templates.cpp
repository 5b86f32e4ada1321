// Dialog templates of the cell set-up notebook (127) and of its own pages: Cell (152),
// Programs (160) and Logging (170); its Colors and Numbers pages are those of the properties
// notebook. Positions are dialog units from the lower-left corner.
#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/template_styles.h"
#include "platform/win/dialogs.h"
#include "platform/win/resources.h"

namespace tvx::pipe {
namespace {

using win::DlgItem;
using win::DlgTemplate;
using namespace styles;

// The notebook covers x 2 to 248 and y 20 to 170 of the 250 by 172 dialog, leaving a strip at the
// bottom for OK and Cancel at y 3. Its styles put the major tabs on top with centred tab and
// status text, a spiral binding and back pages. BS_DEFAULT makes OK the button that Enter presses.
const DlgItem kSetupItems[] = {
    {WC_NOTEBOOK, IDC_SETUP_BOOK, "", 2, 20, 246, 150,
     kShown | WS_GROUP | WS_TABSTOP | BKS_MAJORTABTOP | BKS_BACKPAGESTR | BKS_SPIRALBIND | BKS_STATUSTEXTCENTER |
         BKS_TABTEXTCENTER},
    {WC_BUTTON, DID_OK, "~OK", 6, 3, 44, 13, kButton | BS_DEFAULT},
    {WC_BUTTON, DID_CANCEL, "~Cancel", 54, 3, 44, 13, kButton},
};
// Unlike the pages, this template is a frame of its own, so it sets a window style and frame
// flags. The style makes it visible, clips its siblings and keeps it from moving with its owner.
// The frame flags give it a title bar, system menu, dialog border and close button.
const DlgTemplate kSetup{DLG_SETUP,
                         "Cell Setup",
                         10,
                         0,
                         250,
                         172,
                         WS_VISIBLE | WS_CLIPSIBLINGS | FS_NOMOVEWITHOWNER,
                         FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON,
                         "8.Helv",
                         kSetupItems};

// Controls that only some types show share places: the refresh label and the expire check
// box, the data field and the drive or interface list.
const DlgItem kGeneralItems[] = {
    {WC_STATIC, IDC_TYPE_LABEL, "Type", 4, 96, 24, 8, kLabel},
    {WC_COMBOBOX, IDC_TYPE, nullptr, 30, 16, 150, 90, kDropList},
    {WC_BUTTON, IDC_ENABLE, "~Enable cell", 184, 96, 44, 8, kCheck},
    {WC_STATIC, IDC_NAME_LABEL, "Name", 4, 83, 24, 8, kLabel},
    {WC_ENTRYFIELD, IDC_NAME, nullptr, 30, 83, 194, 9, kEntry},
    {WC_STATIC, IDC_PREFIX_LABEL, "Prefix", 4, 70, 24, 8, kLabel},
    {WC_ENTRYFIELD, IDC_PREFIX, nullptr, 30, 70, 82, 9, kEntry},
    {WC_STATIC, IDC_EMPTY_LABEL, "Empty", 118, 70, 24, 8, kLabel},
    {WC_ENTRYFIELD, IDC_EMPTY, nullptr, 142, 70, 82, 9, kEntry},
    {WC_STATIC, IDC_DATA_LABEL, "", 4, 57, 24, 8, kLabel},
    {WC_ENTRYFIELD, IDC_DATA, nullptr, 30, 57, 150, 9, kEntry},
    {WC_BUTTON, IDC_DATA_BROWSE, "~Browse", 184, 55, 40, 12, kButton},
    {WC_COMBOBOX, IDC_DATA_LIST, nullptr, 30, 6, 90, 60, kDropList},
    {WC_STATIC, IDC_MAILBOX, "", 30, 47, 194, 8, kLabel},
    {WC_STATIC, IDC_REFRESH_LABEL, "Refresh timeout", 4, 34, 60, 8, kLabel},
    {WC_BUTTON, IDC_EXPIRE, "Expire ~timeout", 4, 34, 60, 8, kCheck},
    {WC_SPINBUTTON, IDC_REFRESH, nullptr, 66, 33, 36, 11, kNumberSpin},
    {WC_STATIC, IDC_SECONDS_LABEL, "seconds", 106, 34, 32, 8, kLabel},
    {WC_BUTTON, IDC_LAZY, "~Lazy shrink", 150, 34, 74, 8, kCheck},
    {WC_BUTTON, IDC_OPTION1, "", 4, 20, 108, 8, kCheck},
    {WC_BUTTON, IDC_OPTION1 + 1, "", 116, 20, 108, 8, kCheck},
    {WC_BUTTON, IDC_OPTION1 + 2, "", 4, 10, 108, 8, kCheck},
    {WC_BUTTON, IDC_OPTION1 + 3, "", 116, 10, 108, 8, kCheck},
    {WC_STATIC, IDC_CREDIT, "Load from the processor's busy and idle time counters", 4, 0, 220, 8, kLabel},
};
// Controls shown only for some types share places: Refresh timeout and Expire timeout both sit at
// 4,34. The data field's line at 57 lies inside the data list, whose y 6 and height 60 give an
// open list reaching 66. The four option check boxes form a 2 by 2 grid with ids IDC_OPTION1 to
// IDC_OPTION1 + 3. The 228 by 106 page fits within the notebook's 246 by 150.
const DlgTemplate kGeneral{DLG_GENERAL, "General cell settings", 0, 0, 228, 106, 0, 0, "8.Helv", kGeneralItems};

// The two groups repeat one layout, with the second group's controls 48 units lower: check box,
// 172-wide command field and Browse button. Their mnemonics differ (~E against E~n, ~B against
// B~r), so each key stays unique on the page. The hint is styled like kLabel but without
// DT_MNEMONIC.
const DlgItem kProgramsItems[] = {
    {WC_STATIC, IDC_CHANGE_GROUP, "On cell text change", 2, 56, 224, 46, kGroupBox},
    {WC_BUTTON, IDC_CHANGE_ENABLE, "~Enable", 6, 84, 60, 8, kCheck},
    {WC_ENTRYFIELD, IDC_CHANGE_APP, nullptr, 6, 68, 172, 9, kEntry},
    {WC_BUTTON, IDC_CHANGE_BROWSE, "~Browse", 182, 66, 40, 12, kButton},
    {WC_STATIC, IDC_CLICK_GROUP, "On mouse double-click", 2, 10, 224, 44, kGroupBox},
    {WC_BUTTON, IDC_CLICK_ENABLE, "E~nable", 6, 36, 60, 8, kCheck},
    {WC_ENTRYFIELD, IDC_CLICK_APP, nullptr, 6, 20, 172, 9, kEntry},
    {WC_BUTTON, IDC_CLICK_BROWSE, "B~rowse", 182, 18, 40, 12, kButton},
    {WC_STATIC, IDC_PROGRAMS_HINT, "To pass cell text as an argument place %s somewhere in the command line", 4, 0,
     222, 8, SS_TEXT | DT_LEFT | DT_VCENTER | kShown},
};
const DlgTemplate kPrograms{DLG_PROGRAMS, "Application settings", 0, 0, 228, 106, 0, 0, "8.Helv", kProgramsItems};

// The log view, a read-only MLE of 220 by 72 at 4,20, takes up most of the page. The Logging page
// limits its text to 64 KB and the size spin to 1..64.
const DlgItem kLoggingItems[] = {
    {WC_BUTTON, IDC_LOG, "~Enable", 4, 96, 44, 8, kCheck},
    {WC_BUTTON, IDC_LOG_TIME, "~Timestamping", 50, 96, 64, 8, kCheck},
    {WC_STATIC, IDC_LOG_SIZE_LABEL, "Buffer size", 120, 96, 40, 8, kLabel},
    {WC_SPINBUTTON, IDC_LOG_SIZE, nullptr, 162, 95, 30, 11, kNumberSpin},
    {WC_STATIC, IDC_LOG_KB_LABEL, "Kb", 196, 96, 14, 8, kLabel},
    {WC_MLE, IDC_LOG_VIEW, nullptr, 4, 20, 220, 72, kLogView},
    {WC_BUTTON, IDC_LOG_APPEND, "~Append to", 4, 5, 48, 8, kCheck},
    {WC_ENTRYFIELD, IDC_LOG_FILE, nullptr, 54, 5, 124, 9, kEntry},
    {WC_BUTTON, IDC_LOG_BROWSE, "~Browse", 184, 3, 40, 12, kButton},
};
const DlgTemplate kLogging{DLG_LOGGING, "Cell log settings", 0, 0, 228, 106, 0, 0, "8.Helv", kLoggingItems};

}  // namespace

// Registers the set-up frame and its three own pages under module NULLHANDLE.
void register_setup_templates() { win::register_dialogs(NULLHANDLE, {&kSetup, &kGeneral, &kPrograms, &kLogging}); }

}  // namespace tvx::pipe
