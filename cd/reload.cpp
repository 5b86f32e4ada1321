// The player's settings loaded again after an outside edit of its file (kit/settings_reload.h):
// every setting and the place are the file's; the window is placed, sized, bound and painted
// as at start-up, and the player thread takes the track order, autoplay, digital playback and
// drive as the settings page gives them (a disc that plays stops when its way of playing changes).
#include "cd/player_window.h"
#include "platform/dos/cdrom.h"
#include "platform/win/win.h"

namespace tvx::cd {

char detected_drive() {
  CdromDrives drives;
  return QueryCdromDrives(drives) > 0 ? char('A' + drives.first) : 'D';
}

void reload_settings(CdState& s) {
  const Settings before = s.settings;
  s.settings = read_settings(s.config_file.c_str(), detected_drive());
  const Settings& now = s.settings;
  s.player.set_track_order(now.track_order);
  s.player.set_autoplay(now.autoplay);
  tvx::dos::set_cd_digital_playback(now.digital_playback);
  const int state = s.player.view().state;
  if ((now.track_order != before.track_order || now.digital_playback != before.digital_playback) &&
      (state == Playing || state == Paused)) {
    s.player.post_command(CmdStop);
  }
  if (now.drive_letter != s.player.view().letter) s.player.use_drive(now.drive_letter);
  WinSetWindowPos(s.frame, NULLHANDLE, now.x, now.y, 0, 0, SWP_MOVE);
  s.erase = true;
  post_command(s, USHORT(CMD_CORNER + now.corner));
  post_command(s, USHORT(CMD_SMALL + (now.large ? 1 : 0)));
  print_if_changed(s);  // the time mode may have changed what --print shows
}

}  // namespace tvx::cd
