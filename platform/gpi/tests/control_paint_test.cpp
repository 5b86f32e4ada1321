// The controls' painter: text extents, text placed and clipped in a rectangle, mnemonic
// underlines, and bevels pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "platform/gpi/tests/gpi_test_util.h"

namespace tvx::gpi {
namespace {

using test::MemorySpace;

PixelRect ink(const Surface& s, Pixel background) {
  PixelRect r;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.get(x, y) != background) r = unite(r, PixelRect{x, y, x + 1, y + 1});
  return r;
}

LONG box_width(HPS ps, const std::string& text) {
  POINTL p[TXTBOX_COUNT];
  EXPECT_TRUE(GpiQueryTextBox(ps, LONG(text.size()), text.c_str(), TXTBOX_COUNT, p));
  return p[TXTBOX_TOPRIGHT].x;
}

class ControlText : public ::testing::Test {
 protected:
  MemorySpace m{80, 40};
  HPS ps = m.ps();
  const Pixel white = color_value(CLR_WHITE);
  void SetUp() override {
    ASSERT_TRUE(test::kFontPinned);
    m.surface().fill(PixelRect{0, 0, 80, 40}, white);
    GpiSetColor(ps, CLR_BLACK);
  }
};

TEST_F(ControlText, ExtentCountsLinesAndLeavesMarksOut) {
  FONTMETRICS fm;
  GpiQueryFontMetrics(ps, sizeof fm, &fm);
  const SIZEL one = text_extent(ps, "Close");
  EXPECT_EQ(one.cx, box_width(ps, "Close"));
  EXPECT_EQ(one.cy, fm.lMaxBaselineExt);
  const SIZEL two = text_extent(ps, "Close\nProperties");
  EXPECT_EQ(two.cx, box_width(ps, "Properties"));
  EXPECT_EQ(two.cy, 2 * fm.lMaxBaselineExt);
  EXPECT_EQ(text_extent(ps, "~Close", TEXT_MNEMONIC).cx, one.cx);
  EXPECT_EQ(text_extent(ps, "a~~b", TEXT_MNEMONIC).cx, box_width(ps, "a~b"));
  EXPECT_EQ(text_extent(ps, "~Close").cx, box_width(ps, "~Close"));  // marks only with the flag
  EXPECT_EQ(text_extent(HPS(12345), "x").cx, 0);
}

TEST_F(ControlText, CentredTextSitsInTheMiddleAndNeverLeavesTheRectangle) {
  const PixelRect r{10, 5, 70, 35};
  // Letters without overhang, so that their ink must lie inside their box.
  ASSERT_TRUE(draw_text_in(ps, r, "HO", TEXT_HCENTER | TEXT_VCENTER));
  const PixelRect drawn = ink(m.surface(), white);
  ASSERT_FALSE(drawn.empty());
  const SIZEL size = text_extent(ps, "HO");
  // The ink lies inside the text's box, and the box is centred in r.
  const int box_left = r.x0 + (r.width() - size.cx) / 2;
  const int box_bottom = r.y0 + (r.height() - size.cy + 1) / 2;
  EXPECT_GE(drawn.x0, box_left);
  EXPECT_LE(drawn.x1, box_left + size.cx);
  EXPECT_GE(drawn.y0, box_bottom);
  EXPECT_LE(drawn.y1, box_bottom + size.cy);

  m.surface().fill(PixelRect{0, 0, 80, 40}, white);
  const PixelRect narrow{20, 10, 30, 20};
  draw_text_in(ps, narrow, "Properties of everything", TEXT_LEFT | TEXT_BOTTOM);
  const PixelRect clipped = ink(m.surface(), white);
  ASSERT_FALSE(clipped.empty());
  EXPECT_GE(clipped.x0, narrow.x0);
  EXPECT_LE(clipped.x1, narrow.x1);
  EXPECT_GE(clipped.y0, narrow.y0);
  EXPECT_LE(clipped.y1, narrow.y1);
}

TEST_F(ControlText, MnemonicUnderlinesOnlyItsCharacter) {
  const PixelRect r{2, 2, 78, 38};
  draw_text_in(ps, r, "Close", TEXT_LEFT | TEXT_TOP);
  const Surface plain = m.surface();
  m.surface().fill(PixelRect{0, 0, 80, 40}, white);
  draw_text_in(ps, r, "C~lose", TEXT_LEFT | TEXT_TOP | TEXT_MNEMONIC);
  // Every changed pixel is black and lies under the "l" (between the widths of "C" and "Cl").
  const int from = r.x0 + box_width(ps, "C"), to = r.x0 + box_width(ps, "Cl");
  int changed = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (m.surface().get(x, y) == plain.get(x, y)) continue;
      ++changed;
      EXPECT_EQ(m.surface().get(x, y), color_value(CLR_BLACK));
      EXPECT_GE(x, from);
      EXPECT_LT(x, to);
    }
  }
  EXPECT_GE(changed, to - from - 1);  // the underline (a pixel may already be ink)
}

TEST(Bevel, LightTopLeftDarkBottomRightWithTheFarCornersDark) {
  MemorySpace m(6, 5);
  ASSERT_TRUE(draw_bevel(m.ps(), PixelRect{0, 0, 6, 5}, CLR_WHITE, CLR_DARKGRAY, 1));
  EXPECT_EQ(m.picture(),
            "WWWWWd\n"
            "W....d\n"
            "W....d\n"
            "W....d\n"
            "dddddd\n");
  ASSERT_TRUE(draw_bevel(m.ps(), PixelRect{0, 0, 6, 5}, CLR_PALEGRAY, CLR_BLACK, 2));
  EXPECT_EQ(m.picture(),
            "lllll.\n"
            "llll..\n"
            "ll....\n"
            "l.....\n"
            "......\n");
  EXPECT_FALSE(draw_bevel(m.ps(), PixelRect{0, 0, 6, 5}, 99, CLR_BLACK, 1));
}

}  // namespace
}  // namespace tvx::gpi
