// Sizing and placing the bar: layout for a task count, the corner binding that also turns
// the bar to grow away from its corner, and the poll tick that lays it out when the switch
// list changed.
#include <algorithm>

#include "platform/win/win.h"
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {

LONG system_fit_size() { return WinQuerySysValue(HWND_DESKTOP, SV_CXICON) + 4; }

void layout(SwitcherState& s) {
  const Settings& set = s.settings;
  const size_t count = s.model.task_count();
  const ULONG slots = set.fixed_size ? set.fixed_cells : static_cast<ULONG>(std::min<size_t>(count, 0xFFFF));
  hide_description(s);
  SWP swp{};
  WinQueryWindowPos(s.frame, &swp);
  const LONG cell = cell_size_of(set.size_mode, s.fit_size, set.custom_size);
  // The frame moves only for a change of the slot count, with the old cell size.
  const POINTL at = moved_for_slots(set.orientation, s.geometry.cell, s.geometry.slots, slots, {swp.x, swp.y});
  s.geometry = BarGeometry{set.orientation, cell, slots};
  const SIZEL size = s.geometry.size();
  WinSetWindowPos(s.frame, HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  WinInvalidateRect(s.client, nullptr, TRUE);
}

void bind_to_corner(SwitcherState& s, int corner) {
  s.settings.corner = static_cast<USHORT>(corner);
  if (corner == 0) return;
  kit::bind_to_corner(s.frame, corner, s.geometry.size(), kit::CornerMove::KeepOrder);
  const ULONG wanted = orientation_for_corner(corner, s.settings.orientation);
  if (wanted != s.settings.orientation) post_command(s, static_cast<USHORT>(CMD_ORIENTATION + wanted));
}

void poll_tick(SwitcherState& s) {
  if (s.menu_open) return;
  if (s.model.poll()) {
    layout(s);
    rebuild_task_list(s);
  }
  s.model.track_active(s.frame, s.client);
}

}  // namespace tvx::sw
