// Dialog 2100, the frame of every program's properties notebook: a titled dialog that
// holds notebook 2101, registered among the library's resources when the library loads.
// Each program gives it its own title and dialog procedure and adds its pages.
#include "library/tavix.h"
#include "platform/dos/modules.h"
#include "platform/win/controls.h"
#include "platform/win/resources.h"

namespace {

constexpr ULONG kFrameId = 2100;
constexpr ULONG kNotebookId = 2101;

const tvx::win::DlgItem kItems[] = {
    {WC_NOTEBOOK, kNotebookId, "", 2, 2, 206, 145,
     WS_VISIBLE | WS_GROUP | WS_TABSTOP | BKS_MAJORTABTOP | BKS_BACKPAGESTR | BKS_SPIRALBIND | BKS_STATUSTEXTCENTER |
         BKS_TABTEXTCENTER},
};

const tvx::win::DlgTemplate kNotebookFrame{kFrameId,
                                           "",
                                           20,
                                           0,
                                           210,
                                           150,
                                           WS_VISIBLE | WS_CLIPSIBLINGS | FS_NOMOVEWITHOWNER,
                                           FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON,
                                           "8.Helv",
                                           kItems};

// After the tables above (same file, so they are made first).
struct Registration {
  Registration() { tvx::win::register_dialogs(tvx::dos::register_resource_module("TAVIX.DLL"), {&kNotebookFrame}); }
} registration;

}  // namespace
