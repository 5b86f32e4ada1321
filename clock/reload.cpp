// The clock's settings loaded again after an outside edit of its file (kit/settings_reload.h):
// every setting and the place are the file's, and the window is bound and sized as at
// start-up.
#include "clock/startup.h"
#include "clock/tvx_clock_res.h"
#include "platform/win/win.h"

namespace tvx::clk {

void reload_settings(ClockState& s) {
  s.settings = read_settings(s.config_file.c_str());
  WinSetWindowPos(s.frame, NULLHANDLE, s.settings.x, s.settings.y, 0, 0, SWP_MOVE);
  s.erase = true;
  post_command(s, USHORT(CMD_CORNER + s.settings.corner));
  post_command(s, USHORT(CMD_SMALL + (s.settings.large ? 1 : 0)));
}

}  // namespace tvx::clk
