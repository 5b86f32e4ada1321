// Where everything of the player's window goes, in both sizes, from seven values per size.
// Pure functions: the window, the painter and the tests share them. Coordinates are frame
// pixels, origin lower left, y upwards; boxes include both corners.
#pragma once

#include "platform/base/types.h"

namespace tvx::cd {

struct Box {
  LONG x1, y1, x2, y2;
  bool operator==(const Box&) const = default;
};

struct Layout {
  SIZEL window;
  Box outer;
  Box digits_panel;
  POINTL time_origin;   // large digits
  POINTL track_origin;  // small digits
  Box state_mark;       // 6 x 5
  Box text_panel;
  POINTL text_start;  // left end of the base line
  RECTL text_clip;    // inclusive, as the clip of the panel text
  Box buttons[5];
  RECTL digits_refresh;  // right and top outside
  RECTL text_refresh;
};

// large: 0 small, 1 large.
const Layout& layout(int large);

}  // namespace tvx::cd
