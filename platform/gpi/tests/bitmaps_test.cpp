// Bitmaps: pixel art resources (decoding and its errors), loading at own or stretched
// size, memory device contexts and what selecting, deleting and closing do to each other,
// and handle tables used from several threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/gpi/tests/gpi_test_util.h"

namespace tvx::gpi {
namespace {

using test::MemorySpace;
using test::picture;

// Only a key for registration: nothing is registered under kModule + 1, which a test relies on.
constexpr HMODULE kModule = 0x4242;

// Rows top first; id 1 decodes to a 2 x 3 bitmap.
const char* const kArrowRows[] = {
    "G.",
    "gG",
    "G.",
};
// Art for error ids: rows of unequal length, a character missing from the palette, and a null row
// inside row_count.
const char* const kRagged[] = {"GG", "G"};
const char* const kUnknown[] = {"Gx"};
const char* const kNullRow[] = {"G", nullptr};

// Ids 2..8 each carry one defect (id 7 has no rows). All arrays are at namespace scope, so they
// outlive the registration, which keeps them by pointer.
const BitmapResource kResources[] = {
    {1, "G=#00FF00 g=#008000 .=#000000", kArrowRows, 3},
    {2, "G=#00FF00 .=#000000", kRagged, 2},
    {3, "G=#00FF00 .=#000000", kUnknown, 1},
    {4, "G=00FF00", kArrowRows, 3},                       // no "#"
    {5, "G=#00FF00 g=#008000 .=#00000G", kArrowRows, 3},  // not hex
    {6, "G=#00FF00 g=#008000 .=#000000 G=#FFFFFF", kArrowRows, 3},  // G twice
    {7, "G=#00FF00", kArrowRows, 0},
    {8, "G=#00FF00 .=#000000", kNullRow, 2},
};

class Resources : public ::testing::Test {
 protected:
  // Registered once before the fixture's first test; every Resources test shares this
  // registration.
  static void SetUpTestSuite() { register_bitmaps(kModule, kResources, int(std::size(kResources))); }
};

TEST_F(Resources, DecodeRowsTopFirstThroughThePalette) {
  Surface s;
  ASSERT_TRUE(decode_bitmap_resource(kModule, 1, s));
  EXPECT_EQ(picture(s),
            "G.\n"
            "gG\n"
            "G.\n");
}

// Each failure leaves the surface at its 1 x 1 size, so decoding writes nothing on error; id 99 is
// simply not registered.
TEST_F(Resources, BadArtAndUnknownIdsDecodeToNothing) {
  for (ULONG id : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 99u}) {
    Surface s(1, 1);
    EXPECT_FALSE(decode_bitmap_resource(kModule, id, s)) << "id " << id;
    EXPECT_EQ(s.width(), 1) << "id " << id;
  }
  Surface s;
  EXPECT_FALSE(decode_bitmap_resource(kModule + 1, 1, s));  // another module's id 1
}

// A size of 0, 0 keeps the art's own 2 x 3; 4, 6 doubles both ways, so each art pixel becomes a 2
// x 2 block. Bad art (id 3) and a negative width both return handle 0.
TEST_F(Resources, LoadKeepsOrStretchesTheSize) {
  MemorySpace m(1, 1);
  const HBITMAP own = GpiLoadBitmap(m.ps(), kModule, 1, 0, 0);
  const HBITMAP big = GpiLoadBitmap(m.ps(), kModule, 1, 4, 6);
  ASSERT_NE(own, 0u);
  ASSERT_NE(big, 0u);
  SIZEL size{};
  ASSERT_TRUE(GpiQueryBitmapSize(big, &size));
  EXPECT_EQ(size.cx, 4);
  EXPECT_EQ(size.cy, 6);
  EXPECT_EQ(picture(*bitmap_surface(own)),
            "G.\n"
            "gG\n"
            "G.\n");
  EXPECT_EQ(picture(*bitmap_surface(big)),
            "GG..\n"
            "GG..\n"
            "ggGG\n"
            "ggGG\n"
            "GG..\n"
            "GG..\n");
  EXPECT_EQ(GpiLoadBitmap(m.ps(), kModule, 3, 0, 0), 0u);
  EXPECT_EQ(GpiLoadBitmap(m.ps(), kModule, 1, -1, 0), 0u);
  GpiDeleteBitmap(own);
  GpiDeleteBitmap(big);
}

// The header asks for a 2 x 1 bitmap; pel (1, 0) then lands in its right pixel once it is
// selected. GpiSetBitmap returns the handle it replaced, which proves which one was selected
// before each switch.
TEST(MemoryContext, DrawingGoesIntoTheSelectedBitmap) {
  MemorySpace m(3, 2);
  GpiSetColor(m.ps(), CLR_CYAN);
  const POINTL pel{1, 0};
  GpiSetPel(m.ps(), &pel);
  EXPECT_EQ(m.picture(),
            "...\n"
            ".C.\n");

  // Switching bitmaps returns the previous one; drawing follows the new one.
  const BITMAPINFOHEADER2 header{sizeof header, 2, 1, 1, 8};  // 8 bits asked, 32 given
  const HBITMAP other = GpiCreateBitmap(m.ps(), &header, 0, nullptr, nullptr);
  EXPECT_EQ(GpiSetBitmap(m.ps(), other), m.bitmap());
  GpiSetPel(m.ps(), &pel);
  EXPECT_EQ(picture(*bitmap_surface(other)), ".C\n");
  EXPECT_EQ(GpiSetBitmap(m.ps(), m.bitmap()), other);
  GpiDeleteBitmap(other);
}

// a's bitmap is selected in a, so b cannot take it until a lets go by selecting 0; the last two
// lines put each bitmap back into its own space.
TEST(MemoryContext, ABitmapIsSelectedIntoOneSpaceAtATime) {
  MemorySpace a(2, 2), b(2, 2);
  EXPECT_EQ(GpiSetBitmap(b.ps(), a.bitmap()), HBM_ERROR);
  EXPECT_EQ(GpiSetBitmap(a.ps(), 0), a.bitmap());
  EXPECT_EQ(GpiSetBitmap(b.ps(), a.bitmap()), b.bitmap());
  GpiSetBitmap(b.ps(), b.bitmap());
  GpiSetBitmap(a.ps(), a.bitmap());
}

// After the selected bitmap is deleted, drawing still returns GPI_OK but has no target, and
// selecting again returns 0 because nothing was selected.
TEST(MemoryContext, DeletingTheSelectedBitmapUnselectsIt) {
  MemorySpace m(2, 2);
  const BITMAPINFOHEADER2 header{sizeof header, 2, 2, 1, 32};
  const HBITMAP scratch = GpiCreateBitmap(m.ps(), &header, 0, nullptr, nullptr);
  const HBITMAP own = GpiSetBitmap(m.ps(), scratch);
  EXPECT_TRUE(GpiDeleteBitmap(scratch));
  const POINTL to{1, 1};
  EXPECT_EQ(GpiLine(m.ps(), &to), GPI_OK);  // nothing to draw on: nothing happens
  EXPECT_EQ(GpiSetBitmap(m.ps(), own), 0u);
}

// One space per memory context: the second GpiCreatePS on dc returns 0. Closing the context twice
// fails the second time, and afterwards the space refuses bitmaps but still takes attributes and
// must be destroyed on its own.
TEST(MemoryContext, OneSpacePerContextAndClosingDetachesIt) {
  const HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  ASSERT_NE(dc, DEV_ERROR);
  EXPECT_EQ(DevOpenDC(0, 1, "*", 0, nullptr, 0), DEV_ERROR);  // only memory contexts
  SIZEL size{0, 0};
  const HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
  ASSERT_NE(ps, 0u);
  EXPECT_EQ(GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC), 0u);
  const BITMAPINFOHEADER2 header{sizeof header, 1, 1, 1, 32};
  const HBITMAP bm = GpiCreateBitmap(ps, &header, 0, nullptr, nullptr);
  GpiSetBitmap(ps, bm);
  EXPECT_EQ(DevCloseDC(dc), DEV_OK);
  EXPECT_EQ(DevCloseDC(dc), DEV_ERROR);
  EXPECT_EQ(GpiSetBitmap(ps, bm), HBM_ERROR);  // no device any more
  EXPECT_TRUE(GpiSetColor(ps, CLR_RED));       // the space itself lives on
  EXPECT_TRUE(GpiDestroyPS(ps));
  EXPECT_TRUE(GpiDeleteBitmap(bm));
}

// Refused in turn: zero width, 100000 x 100000 pixels, CBM_INIT with init bytes but a null last
// argument, and no header at all.
TEST(MemoryContext, RefusesBitmapsItCannotMake) {
  const BITMAPINFOHEADER2 empty{sizeof empty, 0, 4, 1, 32};
  const BITMAPINFOHEADER2 huge{sizeof huge, 100000, 100000, 1, 32};
  const BITMAPINFOHEADER2 fine{sizeof fine, 1, 1, 1, 32};
  const BYTE init[4] = {};
  EXPECT_EQ(GpiCreateBitmap(0, &empty, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(GpiCreateBitmap(0, &huge, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(GpiCreateBitmap(0, &fine, CBM_INIT, init, nullptr), 0u);
  EXPECT_EQ(GpiCreateBitmap(0, nullptr, 0, nullptr, nullptr), 0u);
}

// Four threads, 200 rounds each, create and destroy spaces while drawing; each thread uses its own
// colour index CLR_BLUE + t, so reading back (3, 3) would show another thread's colour if handles
// got mixed up.
TEST(Handles, ManyThreadsCreateDrawAndDestroyAtOnce) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        MemorySpace m(4, 4);
        GpiSetColor(m.ps(), CLR_BLUE + t);
        const POINTL from{0, 0}, to{3, 3};
        GpiMove(m.ps(), &from);
        GpiBox(m.ps(), DRO_FILL, &to, 0, 0);
        EXPECT_EQ(GpiQueryPel(m.ps(), &to), CLR_BLUE + t);
      }
    });
  }
  // Every thread must be joined before the test ends, since destroying a joinable std::thread
  // terminates the program.
  for (std::thread& th : threads) th.join();
}

}  // namespace
}  // namespace tvx::gpi
