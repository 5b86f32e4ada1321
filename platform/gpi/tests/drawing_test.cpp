// Lines, boxes, pels, erasing and fills, pixel by pixel on tiny bitmaps; clipping of
// window spaces and the damage they record; attributes and handle checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpi/painter.h"
#include "platform/gpi/tests/gpi_test_util.h"

namespace tvx::gpi {
namespace {

using test::MemorySpace;

struct LineCase {
  const char* name;
  std::vector<POINTL> path;  // first point: GpiMove, then GpiPolyLine
  const char* expected;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

// GpiMove sets the start, GpiPolyLine draws the rest, and the current position ends at the last
// point. ShallowSlope (0, 0)..(5, 2) steps up every second column, and PartlyOutside is clipped to
// columns 0..5 of row 2.
TEST_P(Lines, DrawBothEndPointsOnePixelWide) {
  MemorySpace m(6, 4);
  GpiSetColor(m.ps(), CLR_RED);
  const LineCase& c = GetParam();
  GpiMove(m.ps(), &c.path[0]);
  ASSERT_EQ(GpiPolyLine(m.ps(), LONG(c.path.size() - 1), c.path.data() + 1), GPI_OK);
  EXPECT_EQ(m.picture(), c.expected);
  POINTL at;
  GpiQueryCurrentPosition(m.ps(), &at);
  EXPECT_EQ(at.x, c.path.back().x);
  EXPECT_EQ(at.y, c.path.back().y);
}

INSTANTIATE_TEST_SUITE_P(
    Gpi, Lines,
    ::testing::Values(
        LineCase{"Horizontal", {{1, 1}, {4, 1}},
                 "......\n"
                 "......\n"
                 ".RRRR.\n"
                 "......\n"},
        LineCase{"VerticalDownwards", {{2, 3}, {2, 0}},
                 "..R...\n"
                 "..R...\n"
                 "..R...\n"
                 "..R...\n"},
        LineCase{"SinglePoint", {{5, 3}, {5, 3}},
                 ".....R\n"
                 "......\n"
                 "......\n"
                 "......\n"},
        LineCase{"Diagonal", {{0, 0}, {3, 3}},
                 "...R..\n"
                 "..R...\n"
                 ".R....\n"
                 "R.....\n"},
        LineCase{"ShallowSlope", {{0, 0}, {5, 2}},
                 "......\n"
                 "....RR\n"
                 "..RR..\n"
                 "RR....\n"},
        LineCase{"PathAroundAFrame", {{0, 0}, {0, 3}, {5, 3}, {5, 0}, {0, 0}},
                 "RRRRRR\n"
                 "R....R\n"
                 "R....R\n"
                 "RRRRRR\n"},
        LineCase{"PartlyOutside", {{-3, 2}, {9, 2}},
                 "......\n"
                 "RRRRRR\n"
                 "......\n"
                 "......\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// The span from -2000000000 to 2000000000 is 4000000000 pixels, beyond a 32-bit signed value, yet
// only the 4 visible pixels of row 0 are drawn.
TEST(Lines, FarAwayEndPointsCostOnlyTheVisiblePart) {
  MemorySpace m(4, 2);
  GpiSetColor(m.ps(), CLR_GREEN);
  const POINTL from{-2000000000, 0}, to{2000000000, 0};
  GpiMove(m.ps(), &from);
  EXPECT_EQ(GpiLine(m.ps(), &to), GPI_OK);
  EXPECT_EQ(m.picture(),
            "....\n"
            "GGGG\n");
}

struct BoxCase {
  const char* name;
  LONG control;
  POINTL from, to;
  const char* expected;
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

// Both corners are inside the box: Outline (1, 0)..(4, 3) is 4 x 4, Fill (1, 1)..(3, 2) is 3 x 2,
// swapped corners give the same box as (2, 2)..(4, 4), and equal corners give one pixel.
TEST_P(Boxes, IncludeBothCorners) {
  MemorySpace m(6, 5);
  GpiSetColor(m.ps(), CLR_BLUE);
  const BoxCase& c = GetParam();
  GpiMove(m.ps(), &c.from);
  ASSERT_EQ(GpiBox(m.ps(), c.control, &c.to, 0, 0), GPI_OK);
  EXPECT_EQ(m.picture(), c.expected);
  POINTL at;
  GpiQueryCurrentPosition(m.ps(), &at);  // a box leaves the current position alone
  EXPECT_EQ(at.x, c.from.x);
  EXPECT_EQ(at.y, c.from.y);
}

INSTANTIATE_TEST_SUITE_P(
    Gpi, Boxes,
    ::testing::Values(BoxCase{"Outline", DRO_OUTLINE, {1, 0}, {4, 3},
                              "......\n"
                              ".BBBB.\n"
                              ".B..B.\n"
                              ".B..B.\n"
                              ".BBBB.\n"},
                      BoxCase{"Fill", DRO_FILL, {1, 1}, {3, 2},
                              "......\n"
                              "......\n"
                              ".BBB..\n"
                              ".BBB..\n"
                              "......\n"},
                      BoxCase{"OutlineFillCornersSwapped", DRO_OUTLINEFILL, {4, 4}, {2, 2},
                              "..BBB.\n"
                              "..BBB.\n"
                              "..BBB.\n"
                              "......\n"
                              "......\n"},
                      BoxCase{"OnePixel", DRO_OUTLINE, {0, 0}, {0, 0},
                              "......\n"
                              "......\n"
                              "......\n"
                              "......\n"
                              "B.....\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// The first picture keeps the corners yellow, so each outline pixel is XORed exactly once per box;
// a corner drawn by two sides would cancel itself. The second box then XORs every one back to
// black.
TEST(Boxes, XorOutlineTwiceRestoresEveryPixel) {
  MemorySpace m(5, 4);
  GpiSetColor(m.ps(), CLR_YELLOW);
  GpiSetMix(m.ps(), FM_XOR);
  const POINTL from{0, 0}, to{4, 3};
  GpiMove(m.ps(), &from);
  GpiBox(m.ps(), DRO_OUTLINE, &to, 0, 0);
  EXPECT_EQ(m.picture(),
            "YYYYY\n"
            "Y...Y\n"
            "Y...Y\n"
            "YYYYY\n");
  GpiBox(m.ps(), DRO_OUTLINE, &to, 0, 0);
  EXPECT_EQ(m.picture(),
            ".....\n"
            ".....\n"
            ".....\n"
            ".....\n");
}

// A pel outside the space is clipped without error, but querying it gives CLR_ERROR. A pixel
// matching no colour index comes back with its RGB in the low 24 bits and prints as '?'.
TEST(Pels, SetAndQueryByColourIndexOrRgb) {
  MemorySpace m(3, 2);
  GpiSetColor(m.ps(), CLR_DARKCYAN);
  const POINTL a{2, 1}, b{0, 0}, outside{3, 0};
  EXPECT_EQ(GpiSetPel(m.ps(), &a), GPI_OK);
  EXPECT_EQ(GpiSetPel(m.ps(), &outside), GPI_OK);  // clipped away, not an error
  EXPECT_EQ(GpiQueryPel(m.ps(), &a), CLR_DARKCYAN);
  EXPECT_EQ(GpiQueryPel(m.ps(), &b), CLR_BLACK);
  EXPECT_EQ(GpiQueryPel(m.ps(), &outside), CLR_ERROR);
  m.surface().set(0, 0, rgb(0x12, 0x34, 0x56));
  EXPECT_EQ(GpiQueryPel(m.ps(), &b), 0x01123456);
  EXPECT_EQ(m.picture(),
            "..c\n"
            "?..\n");
}

// GpiErase fills with the CLR_BACKGROUND value, shown as W; fill_rect {1, 0, 4, 2} covers columns
// 1..3 of rows 0..1, and index 16 is refused without drawing.
TEST(Fills, EraseUsesTheBackgroundAndFillRectLeavesRightAndTopOut) {
  MemorySpace m(5, 3);
  ASSERT_TRUE(GpiErase(m.ps()));
  EXPECT_EQ(m.surface().get(4, 2), color_value(CLR_BACKGROUND));
  EXPECT_TRUE(fill_rect(m.ps(), PixelRect{1, 0, 4, 2}, CLR_PINK));
  EXPECT_FALSE(fill_rect(m.ps(), PixelRect{0, 0, 1, 1}, 16));  // no such colour
  EXPECT_EQ(m.picture(),
            "WWWWW\n"
            "WPPPW\n"
            "WPPPW\n");
}

// fill_rect draws with its own colour even under FM_LEAVEALONE, and the space's current colour
// stays red afterwards.
TEST(Fills, FillRectIgnoresMixAndKeepsAttributes) {
  MemorySpace m(2, 1);
  GpiSetColor(m.ps(), CLR_RED);
  GpiSetMix(m.ps(), FM_LEAVEALONE);
  fill_rect(m.ps(), PixelRect{0, 0, 2, 1}, CLR_GREEN);
  EXPECT_EQ(m.picture(), "GG\n");
  EXPECT_EQ(GpiQueryColor(m.ps()), CLR_RED);
}

// A window's space: origin (2, 1) on a 8 x 5 surface, clipped to columns 3..5, rows 1..3.
class WindowSpace : public ::testing::Test {
 protected:
  Surface surface{8, 5};
  // The space is not a memory one: it must be closed with close_surface_ps, which TearDown does.
  HPS hps = open_surface_ps(&surface, 2, 1, PixelRect{3, 1, 6, 4});
  void TearDown() override { close_surface_ps(hps); }
};

// take_damage first empties any damage recorded before the test. The box covers far more than the
// space, so what is drawn is exactly the clip, columns 3..5, rows 1..3, and the damage is that one
// rectangle.
TEST_F(WindowSpace, DrawsAtItsOriginInsideItsClipAndRecordsDamage) {
  surface.take_damage();
  GpiSetColor(hps, CLR_WHITE);
  const POINTL from{-10, -10}, to{10, 10};
  GpiMove(hps, &from);
  GpiBox(hps, DRO_FILL, &to, 0, 0);
  const POINTL pel{0, 0};
  GpiSetColor(hps, CLR_RED);
  GpiSetPel(hps, &pel);  // space (0, 0) is surface (2, 1): outside the clip
  EXPECT_EQ(test::picture(surface),
            "........\n"
            "...WWW..\n"
            "...WWW..\n"
            "...WWW..\n"
            "........\n");
  const auto damage = surface.take_damage();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ((std::vector{damage[0].x0, damage[0].y0, damage[0].x1, damage[0].y1}), (std::vector{3, 1, 6, 4}));
}

// Space row 1 is surface row 2, clipped to columns 3..5. The vertical line at space x 2 is surface
// column 4, rows 1..3, and crosses the first at (4, 2), where the second XOR turns the pixel back
// to black.
TEST_F(WindowSpace, LevelAndUprightLinesMixInsideTheClipAndRecordTheirRun) {
  surface.take_damage();
  GpiSetColor(hps, CLR_RED);
  GpiSetMix(hps, FM_XOR);
  const POINTL left{-10, 1}, right{10, 1}, top{2, 5}, bottom{2, -5};
  GpiMove(hps, &left);
  GpiLine(hps, &right);  // surface row 2
  auto damage = surface.take_damage();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ((std::vector{damage[0].x0, damage[0].y0, damage[0].x1, damage[0].y1}), (std::vector{3, 2, 6, 3}));
  GpiMove(hps, &top);
  GpiLine(hps, &bottom);  // surface column 4, crossing the first line
  damage = surface.take_damage();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ((std::vector{damage[0].x0, damage[0].y0, damage[0].x1, damage[0].y1}), (std::vector{4, 1, 5, 4}));
  EXPECT_EQ(test::picture(surface),
            "........\n"
            "....R...\n"
            "...R.R..\n"
            "....R...\n"
            "........\n");
}

TEST_F(WindowSpace, RetargetMovesTheOriginAndClip) {
  // Origin (0, 0) with the whole surface as clip, so space (0, 0) is now surface (0, 0).
  retarget_surface_ps(hps, &surface, 0, 0, PixelRect{0, 0, 8, 5});
  GpiSetColor(hps, CLR_GREEN);
  const POINTL pel{0, 0};
  GpiSetPel(hps, &pel);
  EXPECT_EQ(surface.get(0, 0), color_value(CLR_GREEN));
  // The space is still valid after the refusal, so TearDown can close it.
  EXPECT_FALSE(GpiDestroyPS(hps));  // the window core closes its own spaces
}

TEST(Attributes, BadValuesChangeNothing) {
  MemorySpace m(1, 1);
  const HPS ps = m.ps();
  // A new space starts at CLR_NEUTRAL, and CLR_DEFAULT brings it back there.
  EXPECT_EQ(GpiQueryColor(ps), CLR_NEUTRAL);
  EXPECT_TRUE(GpiSetColor(ps, CLR_BROWN));
  EXPECT_FALSE(GpiSetColor(ps, 16));
  EXPECT_FALSE(GpiSetColor(ps, CLR_ERROR));
  EXPECT_EQ(GpiQueryColor(ps), CLR_BROWN);
  EXPECT_TRUE(GpiSetColor(ps, CLR_DEFAULT));
  EXPECT_EQ(GpiQueryColor(ps), CLR_NEUTRAL);
  EXPECT_TRUE(GpiSetBackColor(ps, SYSCLR_DIALOGBACKGROUND));
  EXPECT_EQ(GpiQueryBackColor(ps), SYSCLR_DIALOGBACKGROUND);
  EXPECT_FALSE(GpiSetMix(ps, 99));
  // TA_LEFT passed as the vertical alignment is refused.
  EXPECT_FALSE(GpiSetTextAlignment(ps, TA_LEFT, TA_LEFT));

  // A bundle with one bad member is refused as a whole.
  CHARBUNDLE cb{};
  cb.lColor = CLR_RED;
  // TA_CENTER is valid, but the added 0x0700 bits make the alignment bad, so the colour in the
  // same bundle is not applied either; a primitive type past PRIM_CHAR is refused too.
  cb.usTextAlign = TA_CENTER | 0x0700;
  EXPECT_FALSE(GpiSetAttrs(ps, PRIM_CHAR, CBB_COLOR | CBB_TEXT_ALIGN, 0, &cb));
  EXPECT_FALSE(GpiSetAttrs(ps, PRIM_CHAR + 1, CBB_COLOR, 0, &cb));
  EXPECT_EQ(GpiQueryColor(ps), CLR_NEUTRAL);
}

TEST(Handles, StaleAndForeignHandlesAreRejected) {
  HBITMAP bitmap;
  HPS ps;
  {
    MemorySpace m(2, 2);
    bitmap = m.bitmap();
    ps = m.ps();
    EXPECT_FALSE(GpiSetColor(HPS(bitmap), CLR_RED));  // a bitmap is no space
    EXPECT_EQ(GpiSetBitmap(ps, HBITMAP(ps)), HBM_ERROR);
  }
  // The MemorySpace is gone, so both its handles are stale: attributes, drawing, deleting and
  // bitmap_surface all fail.
  EXPECT_FALSE(GpiSetColor(ps, CLR_RED));
  const POINTL to{1, 1};
  EXPECT_EQ(GpiLine(ps, &to), GPI_ERROR);
  EXPECT_FALSE(GpiDeleteBitmap(bitmap));
  EXPECT_EQ(bitmap_surface(bitmap), nullptr);
  // A new object never takes over the number of one just destroyed.
  MemorySpace next(2, 2);
  EXPECT_NE(next.ps(), ps);
  EXPECT_NE(next.bitmap(), bitmap);
}

// A run of coverages blended at once gives the pixels and damage of blending them one by
// one: inside the clip, cut by it on either side, above it, and off the surface's edges.
TEST(Painter, BlendingARunEqualsBlendingItsPixels) {
  // Coverages include both ends, 0 and 255, and values next to them. The cases are: inside the
  // clip, cut by the surface's left edge, past its right edge, cut by the clip on both sides, at
  // the clip's top row (outside it), and above the surface with a clip larger than it.
  const uint8_t coverage[] = {0, 1, 128, 254, 255, 0, 77, 255, 0};
  const int n = sizeof coverage;
  struct Case {
    int x, y;
    PixelRect clip;
  } cases[] = {
      {2, 3, {0, 0, 16, 8}}, {-4, 1, {0, 0, 16, 8}}, {10, 2, {0, 0, 16, 8}},
      {1, 4, {3, 2, 7, 6}},  {1, 6, {3, 2, 7, 6}},   {-3, 9, {-5, -5, 30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Surface one(16, 8, rgb(10, 200, 30)), run(16, 8, rgb(10, 200, 30));
    {
      // Each Painter lives in its own block, so it is gone before the surfaces are compared.
      Painter p(DrawTarget{&one, 1, -1, c.clip});
      for (int i = 0; i < n; ++i) p.blend(c.x + i, c.y, rgb(250, 20, 90), coverage[i]);
    }
    {
      Painter p(DrawTarget{&run, 1, -1, c.clip});
      p.blend_span(c.x, c.y, rgb(250, 20, 90), coverage, n);
    }
    EXPECT_EQ(one.pixels(), run.pixels());
    const auto a = one.take_damage(), b = run.take_damage();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      // Damage must match rectangle by rectangle and in the same order, not only as a covered
      // area.
      EXPECT_TRUE(a[i].x0 == b[i].x0 && a[i].y0 == b[i].y0 && a[i].x1 == b[i].x1 && a[i].y1 == b[i].y1);
    }
  }
}

TEST(Colors, RgbValueOfEachKindOfColour) {
  struct Case {
    LONG color;
    LONG rgb;
  };
  const Case cases[] = {
      {CLR_WHITE, 0xFFFFFF}, {CLR_BLACK, 0x000000}, {CLR_RED, 0xFF0000},     {CLR_DARKBLUE, 0x000080},
      {CLR_PALEGRAY, 0xCCCCCC}, {CLR_DEFAULT, 0x000000}, {12345, GPI_ALTERROR}, {CLR_PALEGRAY + 1, GPI_ALTERROR},
  };
  // RGB comes back as 0xRRGGBB; CLR_DEFAULT gives black, and 12345 and the index one past
  // CLR_PALEGRAY give GPI_ALTERROR.
  for (const Case& c : cases) EXPECT_EQ(GpiQueryRGBColor(NULLHANDLE, 0, c.color), c.rgb) << c.color;
}

}  // namespace
}  // namespace tvx::gpi
