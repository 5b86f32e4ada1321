// The clock's face in both sizes and both colour modes (and the 12-hour dial), each checked
// pixel for pixel against its reference picture in clock/tests/references/ (see
// platform/testing/reference_image.h for writing new ones).
#include "clock/tests/clock_fixture.h"
#include "platform/testing/reference_image.h"

namespace tvx::clk {
namespace {

using Screenshots = ClockTest;

TEST_F(Screenshots, BothSizesInBothColourModes) {
  struct Shot {
    const char* name;
    const char* config;
    LocalTime time;
  };
  const Shot shots[] = {
      {"clock-small-green", "[Tavix_Clock]\nseconds=yes\n", {2024, 9, 27, 21, 41, 37, 0, 5}},
      {"clock-small-mono", "[Tavix_Clock]\nseconds=yes\nmonochrome=yes\n", {2024, 1, 8, 6, 30, 5, 0, 1}},
      {"clock-large-green", "[Tavix_Clock]\nseconds=yes\nlargesize=yes\n", {2024, 5, 14, 10, 8, 46, 0, 2}},
      {"clock-large-mono", "[Tavix_Clock]\nseconds=yes\nlargesize=yes\nmonochrome=yes\n", {2024, 11, 30, 23, 59, 12, 0, 6}},
      {"clock-small-12h", "[Tavix_Clock]\nseconds=no\n12hmode=yes\n", {2024, 8, 2, 0, 5, 9, 0, 5}},
      {"clock-large-12h", "[Tavix_Clock]\nseconds=yes\nlargesize=yes\n12hmode=yes\n", {2024, 12, 31, 13, 0, 0, 0, 2}},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    desktop_.clock().set_local_time(shot.time);
    start(shot.config);
    const tvx::gpi::Surface face = pixels();
    const std::string reference = std::string("clock/tests/references/") + shot.name + ".png";
    EXPECT_EQ(tvx::testing::reference_mismatch(face, reference), "");
    // The reference itself shows a face: a blank window of its size would not pass for it.
    tvx::gpi::Surface expected;
    ASSERT_TRUE(tvx::testing::read_reference(reference, expected));
    EXPECT_NE(tvx::testing::picture_difference(expected, tvx::gpi::Surface(face.width(), face.height())), "");
  }
}

}  // namespace
}  // namespace tvx::clk
