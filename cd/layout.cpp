// The player's layout; see layout.h.
#include "cd/layout.h"

namespace tvx::cd {
namespace {

// The seven values of a size.
struct Values {
  LONG width, height;
  LONG edge;         // the digits panel's right side and the start of the button row
  LONG text_bottom;  // the text panel's lower edge
  LONG track_x;
  LONG pitch;  // from one button to the next
  LONG button_height;
};

Layout make(const Values& v, LONG size) {
  Layout l{};
  l.window = {v.width, v.height};
  l.outer = {0, 0, v.width - 1, v.height - 1};
  l.digits_panel = {4, 3, v.edge - 3, v.height - 4};
  l.time_origin = {8, 6};
  l.track_origin = {v.track_x, v.height / 2 + 1 + size};
  l.state_mark = {v.track_x + 2 * size + 3, 2 * size + 6, v.track_x + 2 * size + 8, 2 * size + 10};
  l.text_panel = {v.edge, v.text_bottom, v.width - 5, v.height - 4};
  l.text_start = {v.edge + 2, v.text_bottom + 3 + size};
  l.text_clip = {v.edge + 2, v.text_bottom + 1, v.width - 6, v.height - 5};
  for (LONG j = 0; j < 5; ++j) {
    const LONG x = v.edge + v.pitch * j;
    l.buttons[j] = {x, 2, x + 30, 2 + v.button_height - 1};
  }
  l.digits_refresh = {6, 5, v.edge - 5, v.height - 6};
  l.text_refresh = {v.edge + 1, 11, v.width - 6, v.height - 4};
  return l;
}

const Layout kLayouts[2] = {make({230, 26, 68, 10, 50, 32, 8}, 0), make({254, 33, 92, 14, 70, 32, 12}, 1)};

}  // namespace

const Layout& layout(int large) { return kLayouts[large ? 1 : 0]; }

}  // namespace tvx::cd
