// The client's commands: one table row per command id (or run of ids). The menu posts 301,
// 305 and the Play submenu's 600-699, the buttons 9010-9014, the settings page and start-up
// the rest. Drive work goes to the player thread as one of its commands.
#include "cd/layout.h"
#include "cd/player_window.h"
#include "kit/dispatch.h"
#include "platform/dos/cdrom.h"
#include "platform/win/win.h"

namespace tvx::cd {

// The command is posted rather than run, so it is handled after the current message. set_size
// relies on this to re-bind the corner once the resize is done.
void post_command(const CdState& s, USHORT id) {
  WinPostMsg(s.client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// The size comes from the layout of the chosen size rather than from the frame. It is therefore
// right even while the frame still has its old size.
SIZEL current_size(const CdState& s) { return layout(s.settings.large).window; }

// This works on a copy, so s.settings is left as it is. The position is read from the frame at
// save time, and a failed query writes nothing. The drive letter comes from the player's view, so
// a drive chosen by autodetect is saved as well.
void save_settings(CdState& s) {
  SWP swp;
  if (!WinQueryWindowPos(s.frame, &swp)) return;
  Settings out = s.settings;
  out.x = swp.x;
  out.y = swp.y;
  out.drive_letter = s.player.view().letter;
  write_settings(s.config_file.c_str(), out);
}

namespace {

// This is true while a play is under way, paused or not. Those are the states in which the order
// and digital settings stop the player.
bool plays(const CdState& s) {
  const int state = s.player.view().state;
  return state == Playing || state == Paused;
}

void properties(CdState& s, USHORT) {
  s.floating.stay_on_top_when_left();
  open_properties(s);
}

void toggle_autoplay(CdState& s, USHORT) {
  s.settings.autoplay = !s.settings.autoplay;
  s.player.set_autoplay(s.settings.autoplay);
}

void close_player(CdState& s, USHORT) { WinPostMsg(s.frame, WM_CLOSE, nullptr, nullptr); }

void save(CdState& s, USHORT) { save_settings(s); }

void toggle_monochrome(CdState& s, USHORT) {
  s.settings.monochrome = !s.settings.monochrome;
  WinInvalidateRect(s.frame, nullptr, TRUE);
}

// This covers CMD_SMALL to CMD_LARGE, and any id but CMD_LARGE picks small. Buttons are placed
// only once creation has reached stage 1, because place_buttons creates them at that stage. A
// non-zero corner is posted, so the corner is re-bound at the new size.
void set_size(CdState& s, USHORT id) {
  s.settings.large = id == CMD_LARGE;
  s.font.lMaxBaselineExt = s.settings.large ? 16 : 13;
  s.font.lAveCharWidth = s.settings.large ? 6 : 5;
  WinInvalidateRect(s.frame, nullptr, TRUE);
  const SIZEL size = current_size(s);
  WinSetWindowPos(s.frame, NULLHANDLE, 0, 0, size.cx, size.cy, SWP_SIZE | SWP_SHOW);
  if (s.creation_stage >= 1) place_buttons(s);
  if (s.settings.corner != 0) post_command(s, USHORT(CMD_CORNER + s.settings.corner));
}

// id - CMD_TOPMOST gives 0 to 3, the range the table hands this handler.
void set_topmost(CdState& s, USHORT id) { s.settings.topmost = id - CMD_TOPMOST; }

// The corner is 0 to 4. set_size treats 0 as no corner and re-applies any other.
void set_corner(CdState& s, USHORT id) {
  s.settings.corner = id - CMD_CORNER;
  kit::bind_to_corner(s.frame, s.settings.corner, current_size(s), kit::CornerMove::KeepOrder);
}

void toggle_lock(CdState& s, USHORT) { s.settings.lock = !s.settings.lock; }

// The order is 0 to 2. A play under way is stopped, so the next play uses the new order.
void set_order(CdState& s, USHORT id) {
  s.settings.track_order = id - CMD_ORDER;
  s.player.set_track_order(s.settings.track_order);
  if (plays(s)) s.player.post_command(CmdStop);
}

// Only switching autodetect on picks a drive: the first drive listed, or D when none is found.
// Switching it off keeps the current drive.
void toggle_autodetect(CdState& s, USHORT) {
  s.settings.autodetect = !s.settings.autodetect;
  if (!s.settings.autodetect) return;
  CdromDrives drives;
  s.player.use_drive(QueryCdromDrives(drives) > 0 ? char('A' + drives.first) : 'D');
}

// A play keeps the way it started: the player stops, and the next play goes the new way.
void toggle_digital(CdState& s, USHORT) {
  s.settings.digital_playback = !s.settings.digital_playback;
  tvx::dos::set_cd_digital_playback(s.settings.digital_playback);
  if (plays(s)) s.player.post_command(CmdStop);
}

void go_to_track(CdState& s, USHORT id) { s.player.post_command(CmdGoto, id - CMD_TRACK); }

// This does nothing without a track table. The four modes cycle, and & 3 wraps mode 3 back to 0.
void time_mode(CdState& s, USHORT) {
  if (s.player.view().tracks.empty()) return;
  s.settings.time_mode = (s.settings.time_mode + 1) & 3;
  invalidate_digits(s);
  print_if_changed(s);
}

void previous(CdState& s, USHORT) { s.player.post_command(CmdPrevious); }
void next(CdState& s, USHORT) { s.player.post_command(CmdNext); }

// In Ejected and NoDisc the button does nothing.
void play_pause(CdState& s, USHORT) {
  switch (s.player.view().state) {
    case Ready: s.player.post_command(CmdPlay); break;
    case Playing: s.player.post_command(CmdPause); break;
    case Paused: s.player.post_command(CmdResume); break;
    default: break;
  }
}

// This matches the face repaint_all shows: load when ejected, eject when nothing plays, and stop
// while playing or paused.
void stop_eject_load(CdState& s, USHORT) {
  switch (s.player.view().state) {
    case Ejected: s.player.post_command(CmdLoad); break;
    case NoDisc: case Ready: s.player.post_command(CmdEject); break;
    default: s.player.post_command(CmdStop); break;
  }
}

// Each row gives the first and last id it covers and the handler, which receives the id. That lets
// ranged handlers such as set_corner work out their value from it.
constexpr kit::CommandRange<CdState> kCommands[] = {
    {CMD_PROPERTIES, CMD_PROPERTIES, properties},
    {CMD_AUTOPLAY, CMD_AUTOPLAY, toggle_autoplay},
    {CMD_CLOSE, CMD_CLOSE, close_player},
    {CMD_SAVE, CMD_SAVE, save},
    {CMD_MONOCHROME, CMD_MONOCHROME, toggle_monochrome},
    {CMD_SMALL, CMD_LARGE, set_size},
    {CMD_TOPMOST, CMD_TOPMOST + 3, set_topmost},
    {CMD_CORNER, CMD_CORNER + 4, set_corner},
    {CMD_LOCK, CMD_LOCK, toggle_lock},
    {CMD_ORDER, CMD_ORDER + 2, set_order},
    {CMD_AUTODETECT, CMD_AUTODETECT, toggle_autodetect},
    {CMD_DIGITAL, CMD_DIGITAL, toggle_digital},
    {CMD_TRACK, CMD_TRACK_LAST, go_to_track},
    {ID_BUTTON, ID_BUTTON, time_mode},
    {ID_BUTTON + 1, ID_BUTTON + 1, previous},
    {ID_BUTTON + 2, ID_BUTTON + 2, play_pause},
    {ID_BUTTON + 3, ID_BUTTON + 3, stop_eject_load},
    {ID_BUTTON + 4, ID_BUTTON + 4, next},
};

}  // namespace

void run_command(CdState& s, USHORT id) { kit::run_command(kCommands, s, id); }

}  // namespace tvx::cd
