// The monitors of an X display as work areas: RandR's monitors (one rectangle each, in root
// coordinates with the origin at the top-left), each cut to the window manager's work area
// (_NET_WORKAREA of the current desktop: the screen less the panels' struts), turned into
// the core's coordinates (origin at the lower-left).
#pragma once

#include <optional>
#include <vector>

#include "platform/base/types.h"

namespace tvx::x11 {

struct RootRect {
  long x, y, width, height;  // root coordinates, origin top-left
};

// The work areas of the monitors given (none: the screen is one), cut to `workarea` when
// there is one and it leaves something of the monitor.
std::vector<RECTL> work_areas_from(const std::vector<RootRect>& monitors, const std::optional<RootRect>& workarea,
                                   SIZEL screen);

}  // namespace tvx::x11
