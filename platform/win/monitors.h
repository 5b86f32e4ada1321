// Where windows may go on a desktop of one or more monitors: each monitor's work area, the
// monitor less the room that panels keep for themselves, in screen coordinates with the
// origin at the lower-left corner (right and top edges outside). Floating windows bind to
// the corners of their monitor's work area; menus, lists and dialogs stay inside one.
// A display that knows no monitors is one, the whole screen.
#pragma once

#include <span>
#include <vector>

#include "platform/base/types.h"

namespace tvx::win {

// Every work area; at least one.
std::vector<RECTL> work_areas();
// The work area that holds the point, else the one nearest to it.
RECTL work_area_at(POINTL p);
// The work area that shows the most of the rectangle (a window), else the one nearest to its
// middle.
RECTL work_area_of(const RECTL& r);

// The choices themselves, over a given list (not empty).
RECTL pick_work_area_at(std::span<const RECTL> areas, POINTL p);
RECTL pick_work_area_of(std::span<const RECTL> areas, const RECTL& r);

}  // namespace tvx::win
