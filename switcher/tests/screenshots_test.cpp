// Pictures of the bar for people, one per orientation, magnified four times and written as
// PNG files into the folder the tests run in; each is checked to hold every task's image in
// its cell: the switcher's own icon, and the default image for tasks without one.
#include "platform/gpi/surface.h"
#include "switcher/bar/geometry.h"
#include "switcher/tests/switcher_fixture.h"

namespace tvx::sw {
namespace {

using Screenshots = SwitcherTest;

tvx::gpi::Surface magnified(const tvx::gpi::Surface& s, int scale) {
  tvx::gpi::Surface out(s.width() * scale, s.height() * scale);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.set(x, y, s.get(x / scale, y / scale));
  }
  return out;
}

// Whether the cell's image area (inside its border) shows the colour anywhere.
bool cell_shows(const tvx::gpi::Surface& bar, const BarGeometry& g, int k, tvx::gpi::Pixel color) {
  const POINTL b = g.border_corner(k);
  for (LONG y = b.y + 2; y < b.y + g.cell - 2; ++y) {
    for (LONG x = b.x + 2; x < b.x + g.cell - 2; ++x) {
      if (bar.get(x, y) == color) return true;
    }
  }
  return false;
}

TEST_F(Screenshots, EachOrientationShowsEveryTasksImageInItsCell) {
  constexpr tvx::gpi::Pixel kIconBlue = tvx::gpi::rgb(0x00, 0x00, 0xC0);       // the switcher's icon
  constexpr tvx::gpi::Pixel kDefaultTitle = tvx::gpi::rgb(0x00, 0x00, 0x80);    // the default image's title bar
  add_task("editor");
  add_task("terminal");
  const char* names[] = {"east", "south", "west", "north"};
  for (ULONG o = 0; o < 4; ++o) {
    for (const char* size : {"0", "1"}) {
      start(("[Tavix_Switcher]\nx=200\ny=200\nsize=" + std::string(size) + "\norientation=" + std::to_string(o) +
             "\n[hidefilter]\nenabled=no\n")
                .c_str());
      SCOPED_TRACE(std::string(names[o]) + " size " + size);
      const tvx::gpi::Surface bar = tvx::headless::window_pixels(frame());
      const BarGeometry& g = state().geometry;
      ASSERT_EQ(state().model.task_count(), 3u);
      EXPECT_EQ(bar.width(), g.size().cx);
      EXPECT_EQ(bar.height(), g.size().cy);
      // Cells 0 and 1 are the fake tasks (no icon), cell 2 the switcher itself.
      EXPECT_TRUE(cell_shows(bar, g, 0, kDefaultTitle));
      EXPECT_TRUE(cell_shows(bar, g, 1, kDefaultTitle));
      EXPECT_TRUE(cell_shows(bar, g, 2, kIconBlue));
      EXPECT_FALSE(cell_shows(bar, g, 2, kDefaultTitle));
      const std::string file = std::string("switcher-") + names[o] + (size[0] == '0' ? "-small" : "-large") + ".png";
      EXPECT_TRUE(tvx::gpi::write_png(magnified(bar, 4), file.c_str())) << file;
    }
  }
}

}  // namespace
}  // namespace tvx::sw
