// The properties notebook (command 310): the kit's notebook with the page "General" (dialog
// 100, general_page.cpp) and the About page. Closing it writes the settings file through
// command 307. It keeps nothing between openings.
#include "clock/clock_window.h"
#include "clock/tvx_clock_res.h"
#include "kit/notebook.h"

namespace tvx::clk {

void open_properties(ClockState& s) {
  const kit::NotebookPage pages[] = {{"General", "General settings", DLG_GENERAL, general_page_proc, &s}};
  const kit::Notebook notebook{"Tavix Clock - Properties", pages, "About Tavix Clock", s.client, CMD_SAVE};
  kit::open_properties(s.frame, s.library_module, notebook);
}

}  // namespace tvx::clk
