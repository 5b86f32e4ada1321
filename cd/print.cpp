// --print: what the window shows, as one line on standard output whenever it changes: the
// drive state's name, then (while a table of contents is shown) the track number and the
// time of the current time mode, for example "Playing 2 0:05".
#include <cstdio>

#include "cd/player_window.h"

namespace tvx::cd {

std::string shown_line(const DriveView& v, int time_mode) {
  std::string line = state_name(v.state);
  if (v.tracks.empty()) return line;
  const CdTrack* current = v.current();
  const MsfAddress time = shown_time(v, time_mode);
  char rest[32];
  std::snprintf(rest, sizeof rest, " %i %i:%02i", current ? current->number : 0, msf_minute(time), msf_second(time));
  return line + rest;
}

void print_if_changed(CdState& s) {
  if (!s.print_to) return;
  std::string line = shown_line(s.player.view(), s.settings.time_mode);
  if (line == s.printed) return;
  s.printed = std::move(line);
  std::fprintf(s.print_to, "%s\n", s.printed.c_str());
  std::fflush(s.print_to);
}

}  // namespace tvx::cd
