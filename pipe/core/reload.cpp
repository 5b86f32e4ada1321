// Loading the configuration file again while the bar runs (an outside edit of it, through
// kit/settings_reload.h): every cell stops and is replaced by the file's, the bar-wide
// settings and the bar's place are the file's, and the bar is laid out and bound to its
// corner again, as at start-up.
#include "kit/settings_reload.h"
#include "pipe/core/config_io.h"
#include "pipe/core/monitor.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/win/win.h"

namespace tvx::pipe {

void reload_configuration(Monitor& m) {
  Settings fresh = builtin_settings();
  UnshownCells unshown;
  std::vector<CELL> cells = load_configuration(m.config_file.c_str(), fresh, m.bindings.tcpip(), &unshown);

  hide_description(m);
  for (size_t i = 0; i < m.cells.size(); ++i) {
    stop_cell(m, i);
    if (m.extensions.write_log) m.extensions.write_log(m, i, "*Closed*\n", false);
  }
  m.settings = fresh;  // in place: the cell table keeps referring to its texts
  m.unshown = std::move(unshown);
  m.cells.replace(std::move(cells));
  for (size_t i = 0; i < m.cells.size(); ++i) {
    start_cell(m, i);
    if (m.extensions.write_log) m.extensions.write_log(m, i, "*Started*", false);
  }

  if (m.frame) {
    WinSetWindowPos(m.frame, HWND_TOP, addressable(m.settings.x), addressable(m.settings.y), 0, 0, SWP_MOVE);
    layout(m, 0);
    WinPostMsg(m.frame, WM_COMMAND, MPFROMSHORT(CMD_CORNERBIND + m.settings.cornerbind), nullptr);
  }
  print_cells(m);
}

void watch_configuration(Monitor& m) {
  m.reload = std::make_unique<kit::SettingsReload>(m.config_file, [&m] { reload_configuration(m); });
}

}  // namespace tvx::pipe
