// Bit-blits pixel by pixel: the inclusive target and exclusive source corners of
// GpiWCBitBlt, the exclusive target of GpiBitBlt, copying glyph cells out of a strip,
// stretching both ways, OR and AND, and sources that overlap their target.
#include <gtest/gtest.h>

#include <string>

#include "platform/gpi/tests/gpi_test_util.h"

namespace tvx::gpi {
namespace {

using test::MemorySpace;
using test::surface_of;

// A bitmap handle owning the pixels of a picture.
class PictureBitmap {
 public:
  // surface_of turns the picture text into a Surface and create_bitmap_from makes a bitmap handle
  // of it; this object owns the handle and deletes it in its destructor, so copying is deleted to
  // keep that to one delete per handle.
  explicit PictureBitmap(const std::string& pic) : hbm_(create_bitmap_from(surface_of(pic))) {}
  ~PictureBitmap() { GpiDeleteBitmap(hbm_); }
  PictureBitmap(const PictureBitmap&) = delete;
  PictureBitmap& operator=(const PictureBitmap&) = delete;
  HBITMAP handle() const { return hbm_; }

 private:
  HBITMAP hbm_;
};

// Three 2 x 2 glyph cells side by side, like a digit strip.
const char* const kStrip =
    "RRGBBB\n"
    "RRGGBW\n";

// Four points are target lower-left, target upper-right (both inside), source lower-left and
// source upper-right (outside). Target x 3..4 and y 1..2 is 2 x 2; source x 2..3, y 0..1 of kStrip
// is "GB" over "GG", which lands in rows 2 and 1 of the target.
TEST(WCBitBlt, CopiesOneCellOfAStripToInclusiveTargetCorners) {
  PictureBitmap strip(kStrip);
  MemorySpace m(6, 4);
  // Cell 1 (source x 2 up to 4, outside) to target (3, 1)..(4, 2), both inside.
  const POINTL pts[4] = {{3, 1}, {4, 2}, {2, 0}, {4, 2}};
  // Checked for GPI_OK before the picture, so a refused call stops here instead of failing later
  // on a blank picture.
  ASSERT_EQ(GpiWCBitBlt(m.ps(), strip.handle(), 4, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(m.picture(),
            "......\n"
            "...GB.\n"
            "...GG.\n"
            "......\n");
}

// With three points the source size is taken from the target: (1, 1)..(3, 2) inclusive is 3 x 2,
// so source columns 3..5 and rows 0..1 are copied, giving "BBB" over "GBW" at columns 1..3.
TEST(WCBitBlt, ThreePointsCopyTheTargetSizeFromTheSourceCorner) {
  PictureBitmap strip(kStrip);
  MemorySpace m(4, 3);
  // The button face case: target (1, 1)..(3, 2), source from (3, 0) with the same size.
  const POINTL pts[3] = {{1, 1}, {3, 2}, {3, 0}};
  ASSERT_EQ(GpiWCBitBlt(m.ps(), strip.handle(), 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(m.picture(),
            ".BBB\n"
            ".GBW\n"
            "....\n");
}

// Target (0, 0)..(3, 1) is 4 x 2, so source columns 4..7 are read; columns 4 and 5 give "BB" over
// "BW" at target columns 0 and 1, and target columns 2 and 3 keep their old black. The return
// value is not checked here.
TEST(WCBitBlt, SourceOutsideTheBitmapLeavesTargetPixelsAlone) {
  PictureBitmap strip(kStrip);
  MemorySpace m(4, 2);
  const POINTL pts[3] = {{0, 0}, {3, 1}, {4, 0}};  // source columns 4..7: only 4 and 5 exist
  GpiWCBitBlt(m.ps(), strip.handle(), 3, pts, ROP_SRCCOPY, BBO_IGNORE);
  EXPECT_EQ(m.picture(),
            "BB..\n"
            "BW..\n");
}

struct StretchCase {
  const char* name;
  const char* source;
  // Inclusive, like every GpiWCBitBlt target corner; (3, 3) means a 4 x 4 target.
  POINTL target_top_right;  // target from (0, 0)
  ULONG options;
  const char* expected;
};

class Stretch : public ::testing::TestWithParam<StretchCase> {};

// The source corners (0, 0) and (size.cx, size.cy) cover the whole bitmap because the source
// upper-right is outside. In the halving cases, 4 source columns map onto 2 target columns:
// BBO_IGNORE keeps the second of each pair ("RGBW" gives "GW"), BBO_OR merges a pair ("RG" gives
// Y, "B." gives B), BBO_AND keeps common bits ("YR" gives R, "CW" gives C).
TEST_P(Stretch, MapsTheWholeSourceOntoTheTarget) {
  const StretchCase& c = GetParam();
  PictureBitmap src(c.source);
  SIZEL size;
  GpiQueryBitmapSize(src.handle(), &size);
  MemorySpace m(4, 4);
  const POINTL pts[4] = {{0, 0}, c.target_top_right, {0, 0}, {size.cx, size.cy}};
  ASSERT_EQ(GpiWCBitBlt(m.ps(), src.handle(), 4, pts, ROP_SRCCOPY, c.options), GPI_OK);
  EXPECT_EQ(m.picture(), c.expected);
}

// The lambda makes each case's name part of the test name.
INSTANTIATE_TEST_SUITE_P(Gpi, Stretch,
                         ::testing::Values(StretchCase{"DoubleRepeatsEachPixel",
                                                       "RG\n"
                                                       "BW\n",
                                                       {3, 3}, BBO_IGNORE,
                                                       "RRGG\n"
                                                       "RRGG\n"
                                                       "BBWW\n"
                                                       "BBWW\n"},
                                           StretchCase{"HalveIgnoringDropsEveryOtherColumn",
                                                       "RGBW\n",
                                                       {1, 0}, BBO_IGNORE,
                                                       "....\n"
                                                       "....\n"
                                                       "....\n"
                                                       "GW..\n"},
                                           StretchCase{"HalveWithOrCombinesColumns",
                                                       "RGB.\n",
                                                       {1, 0}, BBO_OR,
                                                       "....\n"
                                                       "....\n"
                                                       "....\n"
                                                       "YB..\n"},
                                           StretchCase{"HalveWithAndKeepsCommonBits",
                                                       "YRCW\n",
                                                       {1, 0}, BBO_AND,
                                                       "....\n"
                                                       "....\n"
                                                       "....\n"
                                                       "RC..\n"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each call blits the 2 x 1 red bitmap onto one 2-pixel row of the blue square; the AND result is
// black, which the picture shows as '.', the same as untouched black.
TEST(WCBitBlt, OrAndAndCombineWithTheTarget) {
  PictureBitmap red("RR\n");
  MemorySpace m(2, 2);
  m.surface().fill(PixelRect{0, 0, 2, 2}, color_value(CLR_BLUE));
  const POINTL row0[3] = {{0, 0}, {1, 0}, {0, 0}};
  const POINTL row1[3] = {{0, 1}, {1, 1}, {0, 0}};
  GpiWCBitBlt(m.ps(), red.handle(), 3, row0, ROP_SRCPAINT, BBO_IGNORE);  // red | blue = pink
  GpiWCBitBlt(m.ps(), red.handle(), 3, row1, ROP_SRCAND, BBO_IGNORE);    // red & blue = black
  EXPECT_EQ(m.picture(),
            "..\n"
            "PP\n");
}

// t = (4 - 2) / 2 = 1, so the inclusive target (1, 1)..(2, 2) is the centre 2 x 2. The image's top
// row "B." lands on row 2 (B | R prints as P, '.' | R stays R) and ".G" on row 1 (G | R prints as
// Y).
TEST(WCBitBlt, OrsAnImageCentredIntoASquareLikeTheTaskIcons) {
  // A 2 x 2 image ORed at (t, t)..(t + 1, t + 1) into a 4 x 4 square filled red.
  PictureBitmap icon(
      "B.\n"
      ".G\n");
  MemorySpace m(4, 4);
  fill_rect(m.ps(), PixelRect{0, 0, 4, 4}, CLR_RED);
  const LONG t = (4 - 2) / 2;
  const POINTL pts[4] = {{t, t}, {t + 1, t + 1}, {0, 0}, {2, 2}};
  GpiWCBitBlt(m.ps(), icon.handle(), 4, pts, ROP_SRCPAINT, BBO_IGNORE);
  EXPECT_EQ(m.picture(),
            "RRRR\n"
            "RPRR\n"
            "RRYR\n"
            "RRRR\n");
}

// In order: target corners reversed, a source of zero width ((0, 0)..(0, 1) with the right edge
// outside), only two points, 0x0066 as the raster operation, and a presentation space handle
// passed as the bitmap. Each is GPI_ERROR and the final picture shows none of them drew.
TEST(WCBitBlt, BadArgumentsAreErrors) {
  PictureBitmap src("RG\n");
  MemorySpace m(2, 2);
  const POINTL reversed[3] = {{1, 1}, {0, 0}, {0, 0}};
  const POINTL ok[4] = {{0, 0}, {1, 0}, {0, 0}, {0, 1}};  // empty source
  EXPECT_EQ(GpiWCBitBlt(m.ps(), src.handle(), 3, reversed, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  EXPECT_EQ(GpiWCBitBlt(m.ps(), src.handle(), 4, ok, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  EXPECT_EQ(GpiWCBitBlt(m.ps(), src.handle(), 2, ok, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  EXPECT_EQ(GpiWCBitBlt(m.ps(), src.handle(), 3, ok, 0x0066, BBO_IGNORE), GPI_ERROR);
  EXPECT_EQ(GpiWCBitBlt(m.ps(), HBITMAP(m.ps()), 3, ok, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  EXPECT_EQ(m.picture(),
            "..\n"
            "..\n");
}

// Target (1, 0)..(3, 2) is 2 x 2 because the upper-right is outside; source columns 1..2 of rows
// 1..2 are "GB" over "YW", landing at target columns 1..2, rows 1 and 0.
TEST(BitBlt, TargetUpperRightIsOutsideAndSourceIsReadThroughItsSpace) {
  MemorySpace src(3, 3), dst(5, 3);
  src.surface() = surface_of(
      "RGB\n"
      "CYW\n"
      "Pdl\n");
  // Target (1, 0) up to (3, 2) outside: 2 x 2 pixels, from source (1, 1).
  const POINTL pts[3] = {{1, 0}, {3, 2}, {1, 1}};
  ASSERT_EQ(GpiBitBlt(dst.ps(), src.ps(), 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(dst.picture(),
            ".....\n"
            ".GB..\n"
            ".YW..\n");
}

// The same doubling as the Stretch case, but with an outside upper-right the target corner is (4,
// 4) instead of (3, 3).
TEST(BitBlt, StretchesASquareOntoALargerTarget) {
  MemorySpace src(2, 2), dst(4, 4);
  src.surface() = surface_of(
      "RG\n"
      "BW\n");
  const POINTL pts[4] = {{0, 0}, {4, 4}, {0, 0}, {2, 2}};
  ASSERT_EQ(GpiBitBlt(dst.ps(), src.ps(), 4, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(dst.picture(),
            "RRGG\n"
            "RRGG\n"
            "BBWW\n"
            "BBWW\n");
}

// The source is a window space: space x -1..2 maps to surface x 0..3, but its clip admits only
// surface columns 1..2 of row 0, so only target columns 1 and 2 receive G and columns 0 and 3 stay
// black.
TEST(BitBlt, ReadsOnlyInsideTheSourceSpacesClip) {
  Surface window = surface_of(
      "RRRR\n"
      "GGGG\n");
  // The window space sees only column 1..2 of row 0 (green), at origin (1, 0).
  const HPS win = open_surface_ps(&window, 1, 0, PixelRect{1, 0, 3, 1});
  MemorySpace dst(4, 1);
  const POINTL pts[3] = {{0, 0}, {4, 1}, {-1, 0}};  // space x -1..2 = surface x 0..3
  GpiBitBlt(dst.ps(), win, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
  // close_surface_ps pairs with open_surface_ps; the destination is checked after it, since its
  // pixels were already copied.
  close_surface_ps(win);
  EXPECT_EQ(dst.picture(), ".GG.\n");
}

// "RGB.." copied one pixel to the right over itself gives "RRGB."; writing from the left while
// reading the pixels already overwritten would give "RRRR." instead.
TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  MemorySpace m(5, 1);
  m.surface() = surface_of("RGB..\n");
  const POINTL pts[3] = {{1, 0}, {4, 1}, {0, 0}};
  GpiBitBlt(m.ps(), m.ps(), 3, pts, ROP_SRCCOPY, BBO_IGNORE);
  EXPECT_EQ(m.picture(), "RRGB.\n");
}

}  // namespace
}  // namespace tvx::gpi
