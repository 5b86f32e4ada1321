// The properties notebook (command 307, and by itself at start-up without cells): the kit's
// notebook with the Display page, the untabbed Colours and Numbers pages after it, the
// Cells page and the About page. Every page applies its changes at once; when the notebook
// is destroyed the bar forgets the Display page and writes the configuration (command 304).
#include "kit/notebook.h"
#include "pipe/dialogs/cell_list.h"
#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/dialogs.h"
#include "pipe/dialogs/pages.h"
#include "pipe/tvx_pipe_res.h"

namespace tvx::pipe {

void register_dialog_resources() {
  register_properties_templates();
  register_setup_templates();
  kit::register_about_page("Tavix Pipe Monitor");
}

void install_dialogs(Monitor& m) {
  register_dialog_resources();
  m.extensions.open_properties = open_properties_notebook;
  m.extensions.open_cell_setup = [](Monitor& monitor, size_t i) {
    monitor.bar.floating.stay_on_top_when_left();
    CELL scratch;
    open_cell_setup(monitor, monitor.frame, int(i), scratch);
  };
}

void open_properties_notebook(Monitor& m) {
  PageTarget bar{&m, nullptr};
  CellList list(m);
  const kit::NotebookPage pages[] = {
      {"Display", "Appearance settings (page 1 of 3)", DLG_DISPLAY, display_page_proc, &m, &m.bar.display_page},
      {nullptr, "Cell colors (page 2 of 3)", DLG_COLORS, colors_page_proc, &bar},
      {nullptr, "Number display options (page 3 of 3)", DLG_NUMBERS, numbers_page_proc, &bar},
      {"Cells", "Information cells", DLG_CELLS, cell_list_page_proc, &list},
  };
  const kit::Notebook notebook{"Tavix Pipe Monitor - Properties", pages, "About Tavix Pipe Monitor", m.client,
                               CMD_SAVE, WM_DESTROY};
  m.bar.floating.stay_on_top_when_left();
  kit::open_properties(m.frame, m.library_module, notebook);
}

}  // namespace tvx::pipe
