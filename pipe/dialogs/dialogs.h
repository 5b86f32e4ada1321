// The Pipe Monitor's settings dialogs: the properties notebook (Display, Colours, Numbers,
// Cells and About pages; properties.cpp) and the cell set-up notebook (Cell, Colors,
// Numbers, Programs and Logging pages; cell_setup.cpp). install_dialogs() plugs both into
// the bar's menu commands. Start reading at properties.cpp.
#pragma once

#include "pipe/core/monitor.h"

namespace tvx::pipe {

// Registers the dialogs' templates (once per process) and makes the bar's "Propertie~s"
// and "Set~up cell" open the notebooks.
void install_dialogs(Monitor& m);
void register_dialog_resources();

// The properties notebook, modal, owned by the bar; closing it writes the configuration.
void open_properties_notebook(Monitor& m);

// The cell set-up notebook, modal, owned by `owner`, for cell `index` of the table (each
// change applies at once; the dialog closes with "~Close") or, index -1, for the new cell
// `scratch` (nothing reaches the bar; OK or "~Cancel"). True when it ended with OK.
bool open_cell_setup(Monitor& m, HWND owner, int index, CELL& scratch);

}  // namespace tvx::pipe
