// The configuration file loaded again after an outside edit of it (kit/settings_reload.h):
// the settings, the exceptions and the filters are the file's, and the bar is placed, laid
// out and bound to its corner as at start-up.
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {

void reload_configuration(SwitcherState& s) {
  Configuration c = read_configuration(s.config_file.c_str());
  hide_description(s);
  s.settings = c.settings;
  s.model.filters() = c.filters;
  s.model.exceptions().assign(std::move(c.exceptions));
  s.model.filters_changed();
  s.font_dialog.fAttrs = s.settings.desc_font;
  s.fit_size = system_fit_size();
  if (!s.frame) return;
  // The saved place is that of a bar without cells (see saved_position): laid out from
  // none, as at start-up, it grows back to where the file puts it.
  s.geometry = BarGeometry{};
  WinSetWindowPos(s.frame, HWND_TOP, s.settings.x, s.settings.y, 0, 0, SWP_MOVE);
  // An open menu shows the cells as they are; the tick after it has closed polls them.
  if (!s.menu_open && s.model.poll()) rebuild_task_list(s);
  layout(s);
  post_command(s, static_cast<USHORT>(CMD_CORNER + s.settings.corner));
}

}  // namespace tvx::sw
