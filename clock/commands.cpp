// The client's commands: one table row per command id (or run of ids). The settings page
// and start-up post most of them; the pop-up menu posts 308 and 310, the notebook 307.
#include "clock/clock_window.h"
#include "clock/layout.h"
#include "clock/tvx_clock_res.h"
#include "kit/binding_page.h"
#include "kit/dispatch.h"
#include "platform/win/win.h"

namespace tvx::clk {

// The id does not run here: it goes to the client window and comes back through run_command, after
// the handler that posted it has returned.
void post_command(const ClockState& s, USHORT id) { kit::post_page_command(s.client, id); }

void invalidate_refresh(const ClockState& s) {
  const RECTL r = refresh_rect(s.settings.large, s.settings.seconds);
  WinInvalidateRect(s.client, &r, FALSE);
}

namespace {

// The window's width depends on seconds (small size: 94 with them, 70 without), so the current
// size command is posted again and set_size resizes the frame.
void toggle_seconds(ClockState& s, USHORT) {
  s.settings.seconds = !s.settings.seconds;
  invalidate_refresh(s);
  post_command(s, USHORT(CMD_SMALL + (s.settings.large ? 1 : 0)));
}

void toggle_monochrome(ClockState& s, USHORT) {
  s.settings.monochrome = !s.settings.monochrome;
  invalidate_refresh(s);
}

// The id is CMD_SMALL or CMD_LARGE, since the table routes only that range here. The whole frame
// is invalidated with erasing because the borders move. A bound corner is posted again so that it
// is applied with the new size that current_size now returns.
void set_size(ClockState& s, USHORT id) {
  s.settings.large = id == CMD_LARGE;
  WinInvalidateRect(s.frame, nullptr, TRUE);
  WinSetWindowPos(s.frame, NULLHANDLE, 0, 0, current_width(s), current_height(s), SWP_SIZE | SWP_SHOW);
  if (s.settings.corner != 0) post_command(s, USHORT(CMD_CORNER + s.settings.corner));
}

void save(ClockState& s, USHORT) { save_settings(s); }

// Closing goes through the frame's WM_CLOSE as a posted message, not by destroying anything inside
// the command handler.
void close_clock(ClockState& s, USHORT) { WinPostMsg(s.frame, WM_CLOSE, nullptr, nullptr); }

void properties(ClockState& s, USHORT) {
  s.floating.stay_on_top_when_left();
  open_properties(s);
}

void toggle_twelve_hour(ClockState& s, USHORT) {
  s.settings.twelve_hour = !s.settings.twelve_hour;
  s.erase = true;  // the panel's fill clears the digits of the other layout
  invalidate_refresh(s);
}

// The id's offset from CMD_TOPMOST is the setting (0 No to 3 Pop/hide). Only the setting changes
// here; the display-on-top rules read it the next time they run.
void set_topmost(ClockState& s, USHORT id) { s.settings.topmost = USHORT(id - CMD_TOPMOST); }

// The offset 0 to 4 is the corner setting, and the frame is rebound at once using the current
// window size.
void set_corner(ClockState& s, USHORT id) {
  s.settings.corner = USHORT(id - CMD_CORNER);
  kit::bind_to_corner(s.frame, s.settings.corner, current_size(s), kit::CornerMove::KeepOrder);
}

// Only the setting flips; nothing is repainted or moved.
void toggle_lock(ClockState& s, USHORT) { s.settings.lock = !s.settings.lock; }

// Each row gives a first id, a last id (included) and the handler, which receives the exact id.
// The topmost and corner runs (4 and 5 ids) match the page's radio groups of 4 and 5 buttons.
constexpr kit::CommandRange<ClockState> kCommands[] = {
    {CMD_SECONDS, CMD_SECONDS, toggle_seconds},
    {CMD_MONOCHROME, CMD_MONOCHROME, toggle_monochrome},
    {CMD_SMALL, CMD_LARGE, set_size},
    {CMD_SAVE, CMD_SAVE, save},
    {CMD_CLOSE, CMD_CLOSE, close_clock},
    {CMD_PROPERTIES, CMD_PROPERTIES, properties},
    {CMD_TWELVE_HOUR, CMD_TWELVE_HOUR, toggle_twelve_hour},
    {CMD_TOPMOST, CMD_TOPMOST + 3, set_topmost},
    {CMD_CORNER, CMD_CORNER + 4, set_corner},
    {CMD_LOCK, CMD_LOCK, toggle_lock},
};

}  // namespace

void run_command(ClockState& s, USHORT id) { kit::run_command(kCommands, s, id); }

// The position comes from the frame when saving, because settings.x and y are read only at
// start-up and do not follow dragging. It is written from a copy so that s.settings is not
// changed. A failed write is ignored.
void save_settings(ClockState& s) {
  SWP swp;
  if (!WinQueryWindowPos(s.frame, &swp)) return;
  Settings out = s.settings;
  out.x = swp.x;
  out.y = swp.y;
  write_settings(s.config_file.c_str(), out);
}

}  // namespace tvx::clk
