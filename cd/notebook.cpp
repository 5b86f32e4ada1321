// The properties notebook (command 301): the kit's notebook with the page "General" (dialog
// 500, general_page.cpp) and the About page. Closing it writes the settings file through
// command 307. It keeps nothing between openings.
#include "cd/player_window.h"
#include "kit/notebook.h"

namespace tvx::cd {

void open_properties(CdState& s) {
  const kit::NotebookPage pages[] = {{"General", "General settings", DLG_GENERAL, general_page_proc, &s}};
  const kit::Notebook notebook{"Tavix CD Player - Properties", pages, "About Tavix CD Player", s.client, CMD_SAVE};
  kit::open_properties(s.frame, s.library_module, notebook);
}

}  // namespace tvx::cd
