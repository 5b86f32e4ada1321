// Surfaces: orientation of the stored rows, resizing, damage bookkeeping, PNG files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/gpi/surface.h"
#include "platform/gpi/tests/gpi_test_util.h"

namespace tvx::gpi {
namespace {

using test::picture;
using test::surface_of;

// On a 2-row surface, bottom-up y = 0 is stored as top-down row 1, the last stored row; the reads
// at x = 3 and x = -1 show that both edges read as 0.
TEST(Surface, StoresTheTopRowFirstWhileCoordinatesStartAtTheBottom) {
  Surface s(3, 2);
  s.set(0, 0, rgb(1, 2, 3));
  EXPECT_EQ(s.row_top_down(1)[0], rgb(1, 2, 3));
  EXPECT_EQ(s.get(0, 0), rgb(1, 2, 3));
  s.set(3, 0, rgb(9, 9, 9));  // outside: ignored, reads as 0
  EXPECT_EQ(s.get(3, 0), 0u);
  EXPECT_EQ(s.get(-1, 0), 0u);
}

TEST(Surface, ResizeKeepsTheLowerLeftPart) {
  Surface s = surface_of(
      "RG\n"
      "BW\n");
  // Growing from 2 x 2 to 3 x 3 keeps each old pixel at its bottom-up coordinates, so only the new
  // top row and right column take the yellow fill.
  s.resize(3, 3, color_value(CLR_YELLOW));
  EXPECT_EQ(picture(s),
            "YYY\n"
            "RGY\n"
            "BWY\n");
  // Shrinking to 1 x 1 keeps only (0, 0), which is the 'B' at the start of the original bottom
  // row.
  s.resize(1, 1);
  EXPECT_EQ(picture(s), "B\n");
}

TEST(Surface, RectangleIntersectionAndUnion) {
  // Right and top edges lie outside the rectangle; none is default-built and empty, so uniting it
  // with b leaves b unchanged.
  const PixelRect a{0, 0, 4, 4}, b{2, 1, 6, 3}, far{10, 10, 12, 12}, none;
  const PixelRect i = intersect(a, b);
  // Overlap: x from max(0, 2) = 2 to min(4, 6) = 4, y from max(0, 1) = 1 to min(4, 3) = 3.
  EXPECT_EQ((std::array{i.x0, i.y0, i.x1, i.y1}), (std::array{2, 1, 4, 3}));
  EXPECT_TRUE(intersect(a, far).empty());
  const PixelRect u = unite(a, b);
  EXPECT_EQ((std::array{u.x0, u.y0, u.x1, u.y1}), (std::array{0, 0, 6, 4}));
  const PixelRect kept = unite(none, b);
  EXPECT_EQ((std::array{kept.x0, kept.y0, kept.x1, kept.y1}), (std::array{2, 1, 6, 3}));
}

TEST(Surface, DamageIsClippedDeduplicatedBoundedAndTakenOnce) {
  Surface s(100, 100);
  // Clipping to the 100 x 100 surface turns this into {0, 0, 10, 10}, the single rectangle checked
  // below.
  s.add_damage(PixelRect{-5, -5, 10, 10});
  s.add_damage(PixelRect{2, 2, 4, 4});  // inside the first: adds nothing
  s.add_damage(PixelRect{200, 200, 300, 300});  // off the surface
  auto d = s.take_damage();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ((std::array{d[0].x0, d[0].y0, d[0].x1, d[0].y1}), (std::array{0, 0, 10, 10}));
  EXPECT_FALSE(s.has_damage());

  // Many separate rectangles collapse into their bounding box instead of piling up.
  for (int i = 0; i < 40; ++i) s.add_damage(PixelRect{2 * i, i, 2 * i + 1, i + 1});
  d = s.take_damage();
  // The 40 one-pixel rectangles at (2i, i) never touch; the list stays within 17 entries, yet
  // their union covers x up to 2 * 39 + 1 = 79 and y up to 40.
  ASSERT_LE(d.size(), 17u);
  PixelRect all;
  for (const PixelRect& r : d) all = unite(all, r);
  EXPECT_EQ((std::array{all.x0, all.y0, all.x1, all.y1}), (std::array{0, 0, 79, 40}));
}

class PngFile : public ::testing::Test {
 protected:
  // The process id gives each test process its own file name, and TearDown deletes the file after
  // every test.
  std::string path = ::testing::TempDir() + "gpi_png_" + std::to_string(getpid()) + ".png";
  void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(PngFile, RoundTripKeepsEveryPixel) {
  Surface s(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) s.set(x, y, rgb(uint8_t(x * 50), uint8_t(y * 100), uint8_t(x * y * 10 + 1)));
  ASSERT_TRUE(write_png(s, path.c_str()));
  Surface back;
  ASSERT_TRUE(read_png(path.c_str(), back));
  ASSERT_EQ(back.width(), 5);
  ASSERT_EQ(back.height(), 3);
  EXPECT_EQ(back.pixels(), s.pixels());
}

TEST_F(PngFile, BadFilesAreRefusedAndLeaveTheSurfaceAlone) {
  // Neither failed read below may change this surface's size or its grey pixels.
  Surface kept(2, 2, rgb(7, 7, 7));
  EXPECT_FALSE(read_png((path + ".missing").c_str(), kept));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("\x89PNG\r\n\x1a\n but nothing after the signature", f);
  std::fclose(f);
  EXPECT_FALSE(read_png(path.c_str(), kept));
  EXPECT_EQ(kept.width(), 2);
  EXPECT_EQ(kept.get(1, 1), rgb(7, 7, 7));
  EXPECT_FALSE(write_png(Surface(), path.c_str()));  // nothing to write
}

}  // namespace
}  // namespace tvx::gpi
