// The properties notebook (bar command 307): the kit's notebook with the pages Display, Other
// display options (untabbed, after Display), Filters and About. Closing it posts 304, which
// saves the settings.
#include "kit/notebook.h"
#include "switcher/dialogs/dialogs.h"
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {

void open_properties(SwitcherState& s) {
  const kit::NotebookPage pages[] = {
      {"Display", "Appearance settings (page 1 of 2)", DLG_DISPLAY, display_page_proc, &s, &s.display_page},
      {nullptr, "Other display options (page 2 of 2)", DLG_OTHER, other_page_proc, &s},
      {"Filters", "Filters and exceptions", DLG_FILTERS, filters_page_proc, &s},
  };
  const kit::Notebook notebook{"Tavix Task Switcher - Properties", pages, "About Tavix Task Switcher", s.client,
                               CMD_SAVE};
  kit::open_properties(s.frame, s.library_module, notebook);
}

}  // namespace tvx::sw
