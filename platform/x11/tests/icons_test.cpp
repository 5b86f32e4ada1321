// _NET_WM_ICON data, well-formed and hostile, to a 32 x 32 picture; and back.
#include <gtest/gtest.h>

#include <limits>

#include "platform/x11/icons.h"

namespace tvx::x11 {
namespace {

// One icon of w x h pixels, all `argb`.
std::vector<unsigned long> icon(unsigned long w, unsigned long h, uint32_t argb) {
  // Items hold the width, the height, then width times height pixels, one pixel per item.
  std::vector<unsigned long> items{w, h};
  items.insert(items.end(), w * h, argb);
  return items;
}

// Joins item lists so several icons sit back to back, the layout icon_from_items walks one header
// at a time.
std::vector<unsigned long> operator+(std::vector<unsigned long> a, const std::vector<unsigned long>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Icons, TheSmallestIconCoveringTheSizeIsScaledDown) {
  // For a target of 32, the 16 icon is too small to cover it and the 128 is larger than needed, so
  // the green 64 one must be chosen and halved; any red or blue pixel means the wrong choice.
  const auto data = icon(16, 16, 0xFFFF0000) + icon(64, 64, 0xFF00FF00) + icon(128, 128, 0xFF0000FF);
  const std::optional<gpi::Surface> s = icon_from_items(data.data(), data.size(), 32);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->width(), 32);
  ASSERT_EQ(s->height(), 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(s->get(x, y), 0xFF00FF00u) << x << "," << y;
  }
}

TEST(Icons, ASmallIconIsEnlargedAndAWideOneCentred) {
  // 2 x 2 quarters: each becomes a 16 x 16 block, the top row first.
  std::vector<unsigned long> quarters{2, 2, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  std::optional<gpi::Surface> s = icon_from_items(quarters.data(), quarters.size(), 32);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->row_top_down(0)[0], 0xFFFF0000u);
  EXPECT_EQ(s->row_top_down(0)[31], 0xFF00FF00u);
  EXPECT_EQ(s->row_top_down(31)[0], 0xFF0000FFu);
  // Row 15, column 16 is the first pixel of the top-right block, so this checks both block edges
  // at once.
  EXPECT_EQ(s->row_top_down(15)[16], 0xFF00FF00u);

  // 64 x 16 fits as 32 x 8 in the middle rows; the rest stays transparent.
  const auto wide = icon(64, 16, 0xFF123456);
  s = icon_from_items(wide.data(), wide.size(), 32);
  ASSERT_TRUE(s);
  // Halving 64 x 16 gives 32 x 8, and (32 - 8) / 2 = 12 puts it on rows 12 to 19, which rows 11
  // and 20 bracket.
  EXPECT_EQ(s->row_top_down(11)[5], 0u);
  EXPECT_EQ(s->row_top_down(12)[5], 0xFF123456u);
  EXPECT_EQ(s->row_top_down(19)[31], 0xFF123456u);
  EXPECT_EQ(s->row_top_down(20)[5], 0u);
}

TEST(Icons, TransparentPixelsAddNoColourWhenAveraged) {
  // Half transparent black (alpha 0), half opaque white: the mix is half-opaque white.
  std::vector<unsigned long> data{2, 1, 0x00000000, 0xFFFFFFFF};
  const std::optional<gpi::Surface> s = icon_from_items(data.data(), data.size(), 1);
  ASSERT_TRUE(s);
  // With a target of 1 both pixels average into one: colour is weighted by alpha, so white stays
  // white, and alpha is (0 + 0xFF) / 2 = 0x7F.
  EXPECT_EQ(s->get(0, 0), 0x7FFFFFFFu);
}

TEST(Icons, HostileDataGivesNoIconOrOnlyTheWellFormedOnes) {
  const unsigned long huge = std::numeric_limits<uint32_t>::max();
  const unsigned long all_bits = std::numeric_limits<unsigned long>::max();
  // In "one pixel short" the first 4 x 4 icon is complete and only the following 8 x 8 header
  // lacks pixels, so the complete icon is still returned; a bad first header stops the walk before
  // any later icon.
  const struct {
    const char* what;
    std::vector<unsigned long> data;
    bool usable;
  } cases[] = {
      {"nothing", {}, false},
      {"a width alone", {16}, false},
      {"zero size", {0, 0}, false},
      {"zero width with pixels", {0, 16, 1, 2, 3}, false},
      {"sizes whose product overflows 32 bits", {huge, huge, 1, 2, 3}, false},
      {"64-bit items with high bits set", {all_bits, 2, 1, 2}, false},
      {"more pixels claimed than present", {100, 100, 1, 2, 3, 4}, false},
      {"a side beyond any icon", {5000, 1, 1}, false},
      {"one pixel short", icon(4, 4, 0xFFFFFFFF) + std::vector<unsigned long>{8, 8, 1}, true},
      {"a good icon after a bad header is not reached", std::vector<unsigned long>{0, 1} + icon(4, 4, 0xFFFFFFFF), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(icon_from_items(c.data.data(), c.data.size(), 32).has_value(), c.usable);
  }
}

TEST(Icons, ASurfaceGoesOutAndComesBackTheSame) {
  gpi::Surface s(32, 32, 0xFF000000);
  s.set(0, 0, 0xFFFF0000);    // bottom-left
  s.set(31, 31, 0x80FFFFFF);  // top-right, half transparent
  const std::vector<unsigned long> items = items_from_icon(s);
  // The item count is two header items plus 32 * 32 pixels; comparing the raw pixels checks that
  // the corner orientation and partial alpha survive the round trip.
  ASSERT_EQ(items.size(), 2u + 32 * 32);
  const std::optional<gpi::Surface> back = icon_from_items(items.data(), items.size(), 32);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), s.pixels());
}

}  // namespace
}  // namespace tvx::x11
