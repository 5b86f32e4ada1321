// Pictures of the clock for people: both sizes in both colour modes (and the 12-hour dial),
// magnified four times, written as PNG files into the folder the tests run in.
#include "clock/tests/clock_fixture.h"

namespace tvx::clk {
namespace {

using Screenshots = ClockTest;

tvx::gpi::Surface magnified(const tvx::gpi::Surface& s, int scale) {
  tvx::gpi::Surface out(s.width() * scale, s.height() * scale);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.set(x, y, s.get(x / scale, y / scale));
  }
  return out;
}

TEST_F(Screenshots, BothSizesInBothColourModes) {
  struct Shot {
    const char* file;
    const char* config;
    LocalTime time;
  };
  const Shot shots[] = {
      {"clock-small-green.png", "[Tavix_Clock]\nseconds=yes\n", {2024, 9, 27, 21, 41, 37, 0, 5}},
      {"clock-small-mono.png", "[Tavix_Clock]\nseconds=yes\nmonochrome=yes\n", {2024, 1, 8, 6, 30, 5, 0, 1}},
      {"clock-large-green.png", "[Tavix_Clock]\nseconds=yes\nlargesize=yes\n", {2024, 5, 14, 10, 8, 46, 0, 2}},
      {"clock-large-mono.png", "[Tavix_Clock]\nseconds=yes\nlargesize=yes\nmonochrome=yes\n", {2024, 11, 30, 23, 59, 12, 0, 6}},
      {"clock-small-12h.png", "[Tavix_Clock]\nseconds=no\n12hmode=yes\n", {2024, 8, 2, 0, 5, 9, 0, 5}},
      {"clock-large-12h.png", "[Tavix_Clock]\nseconds=yes\nlargesize=yes\n12hmode=yes\n", {2024, 12, 31, 13, 0, 0, 0, 2}},
  };
  for (const Shot& shot : shots) {
    desktop_.clock().set_local_time(shot.time);
    start(shot.config);
    EXPECT_TRUE(tvx::gpi::write_png(magnified(pixels(), 4), shot.file)) << shot.file;
  }
}

}  // namespace
}  // namespace tvx::clk
