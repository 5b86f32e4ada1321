// Library lifetime and drawing, pixel by pixel on small memory bitmaps: digit cells land
// where the advance puts them and nothing else changes, borders and buttons take exactly
// the edges and colours of their style.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "library/tavix.h"
#include "platform/dos/modules.h"
#include "platform/testing/pixels.h"

namespace {

using tvx::testing::color_value;
using tvx::gpi::Pixel;
using tvx::gpi::Surface;

// A colour no drawing of the library uses: whatever still has it was left alone.
constexpr Pixel kUntouched = tvx::gpi::rgb(1, 2, 3);

// A memory presentation space drawing into a bitmap of its own, every pixel kUntouched.
class Canvas {
 public:
  // Opens a memory DC, creates a micro PS in pels of width x height on it, selects a 32-bit
  // bitmap, then paints kUntouched through the test surface.
  Canvas(int width, int height) {
    dc_ = DevOpenDC(NULLHANDLE, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
    SIZEL size{width, height};
    hps_ = GpiCreatePS(NULLHANDLE, dc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    const BITMAPINFOHEADER2 header{sizeof(BITMAPINFOHEADER2), ULONG(width), ULONG(height), 1, 32};
    bitmap_ = GpiCreateBitmap(hps_, &header, 0, nullptr, nullptr);
    GpiSetBitmap(hps_, bitmap_);
    surface().fill({0, 0, width, height}, kUntouched);
  }
  // Frees in reverse order, taking the bitmap out of the PS before deleting it.
  ~Canvas() {
    GpiSetBitmap(hps_, NULLHANDLE);
    GpiDeleteBitmap(bitmap_);
    GpiDestroyPS(hps_);
    DevCloseDC(dc_);
  }
  // Copying is deleted because the destructor frees the handles; two copies would free them twice.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HPS hps() const { return hps_; }
  Surface& surface() const { return *tvx::testing::bitmap_surface(bitmap_); }
  // Tests call this before drawing to make sure the bitmap has a test surface to read back.
  bool ready() const { return tvx::testing::bitmap_surface(bitmap_) != nullptr; }

  // Every pixel compared with expected(x, y); reports the first few that differ.
  void expect(const std::function<Pixel(int, int)>& expected, const std::string& what) const {
    // Every differing pixel counts, but only the first five call ADD_FAILURE, so one bad edge does
    // not flood the log.
    int wrong = 0;
    for (int y = 0; y < surface().height(); ++y) {
      for (int x = 0; x < surface().width(); ++x) {
        const Pixel want = expected(x, y);
        const Pixel got = surface().get(x, y);
        if (got != want && ++wrong <= 5) {
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected "
                        << want;
        }
      }
    }
  }

 private:
  HDC dc_ = NULLHANDLE;
  HPS hps_ = NULLHANDLE;
  HBITMAP bitmap_ = NULLHANDLE;
};

// The library started for one test.
class Started : public ::testing::Test {
 protected:
  // TVX_INIT returns the library's module handle; zero means it failed. TearDown balances each
  // start with TVX_OVER.
  void SetUp() override { ASSERT_NE(TVX_INIT(), 0u); }
  void TearDown() override { TVX_OVER(); }
};

// Starts are counted: after two starts, the first end leaves the bitmaps alive and only the second
// frees them.
TEST(Lifetime, BitmapsLiveFromTheFirstStartToTheLastEnd) {
  HMODULE tavix = NULLHANDLE;
  ASSERT_EQ(DosQueryModuleHandle("TAVIX.DLL", &tavix), NO_ERROR);
  EXPECT_EQ(TVX_INIT(), ULONG(tavix));
  EXPECT_EQ(TVX_INIT(), ULONG(tavix));

  // Bitmap i is resource 2001 + i and sits at index (large ? 0 : 4) + 2 * size + variant. Each
  // pair shares a size: 88 = 11 large glyphs of 8 and 50 = 10 small glyphs of 5.
  const SIZEL sizes[8] = {{88, 14}, {88, 14}, {132, 21}, {132, 21}, {50, 6}, {50, 6}, {70, 9}, {70, 9}};
  HBITMAP handles[8];
  for (int i = 0; i < 8; ++i) {
    handles[i] = TVX_DIGITBITMAP(i);
    SIZEL size{};
    ASSERT_TRUE(GpiQueryBitmapSize(handles[i], &size)) << "bitmap " << 2001 + i;
    EXPECT_EQ(size.cx, sizes[i].cx) << "bitmap " << 2001 + i;
    EXPECT_EQ(size.cy, sizes[i].cy) << "bitmap " << 2001 + i;
  }

  TVX_OVER();
  for (int i = 0; i < 8; ++i) EXPECT_NE(tvx::testing::bitmap_surface(handles[i]), nullptr) << "bitmap " << 2001 + i;
  TVX_OVER();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(tvx::testing::bitmap_surface(handles[i]), nullptr) << "bitmap " << 2001 + i;
    EXPECT_EQ(TVX_DIGITBITMAP(i), NULLHANDLE);
  }

  // An end without a start changes nothing: the next start loads the bitmaps again.
  TVX_OVER();
  TVX_INIT();
  EXPECT_NE(TVX_DIGITBITMAP(0), NULLHANDLE);
  TVX_OVER();
  EXPECT_EQ(TVX_DIGITBITMAP(0), NULLHANDLE);
}

TEST(Lifetime, DigitArtUsesOnlyItsColours) {
  ASSERT_NE(TVX_INIT(), 0u);
  const Pixel black = tvx::gpi::rgb(0, 0, 0);
  for (int i = 0; i < 8; ++i) {
    const Surface& art = *tvx::testing::bitmap_surface(TVX_DIGITBITMAP(i));
    int lit = 0;
    for (Pixel p : art.pixels()) {
      // Unpacks 0xRRGGBB into channels.
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Even bitmaps must use only green, odd ones only greys. Black passes both tests.
      const bool green = r == 0 && b == 0, grey = r == g && g == b;
      EXPECT_TRUE(i % 2 == 0 ? green : grey) << "bitmap " << 2001 + i << " pixel " << std::hex << p;
      // Counts non-black pixels, so an all-black bitmap fails the EXPECT_GT.
      lit += p != black;
    }
    EXPECT_GT(lit, 0) << "bitmap " << 2001 + i;
  }
  TVX_OVER();
}

using DigitsTest = Started;

struct DigitCase {
  const char* name;
  bool large;
  const char* text;
  USHORT variant, size;
  LONG length;
  int glyph_width, advance, glyph_height;
  const char* drawn;  // per position: the glyph drawn, or '-' for a cell left alone
};

TEST_F(DigitsTest, GlyphCellsLandAtTheAdvanceAndNothingElseChanges) {
  // ';' and '/' are outside the font and are skipped, but their cells still advance. Small glyphs
  // leave a gap, for example 7 wide on an advance of 10, and a length past the end stops at the
  // text's end.
  const DigitCase cases[] = {
      {"large 12:34", true, "12:34", 0, 0, 0, 8, 8, 14, "12:34"},
      {"large 12:34, length 2", true, "12:34", 0, 0, 2, 8, 8, 14, "12---"},
      {"large size 1 white", true, "90", 1, 1, 0, 12, 12, 21, "90"},
      {"large, outside the font", true, "1;/5", 1, 0, 0, 8, 8, 14, "1--5"},
      {"small size 1 07", false, "07", 0, 1, 0, 7, 10, 9, "07"},
      {"small size 0", false, "3:8", 1, 0, 0, 5, 7, 6, "3-8"},
      {"length past the text's end", false, "42", 0, 1, 9, 7, 10, 9, "42"},
  };
  for (const DigitCase& c : cases) {
    const int x = 3, y = 2;
    // Room for five cells plus margins; a large size 0 case gets 3 + 40 + 4 = 47 by 2 + 14 + 3 =
    // 19.
    Canvas canvas(x + 5 * c.advance + 4, y + c.glyph_height + 3);
    ASSERT_TRUE(canvas.ready());
    (c.large ? TVX_LARGEDIGITS : TVX_SMALLDIGITS)(canvas.hps(), x, y, c.text, c.variant, c.size, c.length);

    // For small, size 1, variant 0 this gives 4 + 2 + 0 = 6, which is bitmap 2007, 70 x 9.
    const int bitmap = (c.large ? 0 : 4) + 2 * c.size + c.variant;
    const Surface& art = *tvx::testing::bitmap_surface(TVX_DIGITBITMAP(bitmap));
    const std::string drawn = c.drawn;
    canvas.expect(
        [&](int px, int py) {
          // For example, large with advance 8 and px = 22 gives cell 2 and dx 3. px < x is tested
          // first because the division truncates toward zero.
          const int cell = (px - x) / c.advance, dx = (px - x) % c.advance, dy = py - y;
          if (px < x || cell >= int(drawn.size()) || drawn[cell] == '-') return kUntouched;
          if (dx >= c.glyph_width || dy < 0 || dy >= c.glyph_height) return kUntouched;
          // A glyph's column in the strip is its character minus '0' times the glyph width, so ':'
          // is glyph 10 and starts at column 80 for width 8.
          return art.get((drawn[cell] - '0') * c.glyph_width + dx, dy);
        },
        c.name);
  }
}

// Variant 2 and size 2 are not fonts, the text is null, and the last call comes after TVX_OVER.
// TVX_INIT then restores the start that TearDown ends.
TEST_F(DigitsTest, DrawsNothingWithoutTheLibraryOrForUnknownFonts) {
  Canvas canvas(40, 30);
  TVX_LARGEDIGITS(canvas.hps(), 0, 0, "88", 2, 0, 0);
  TVX_SMALLDIGITS(canvas.hps(), 0, 0, "88", 0, 2, 0);
  TVX_SMALLDIGITS(canvas.hps(), 0, 0, nullptr, 0, 0, 0);
  TVX_OVER();
  TVX_LARGEDIGITS(canvas.hps(), 0, 0, "88", 0, 0, 0);
  TVX_INIT();
  canvas.expect([](int, int) { return kUntouched; }, "nothing drawn");
}

struct BorderCase {
  USHORT style;
  LONG fill;
  LONG w;
  LONG top_left, bottom_right;  // edge colours
};

TEST(Border, OutlineFillAndBevelTakeTheirPlaces) {
  const BorderCase cases[] = {
      {0, 0, 1, CLR_BLACK, CLR_PALEGRAY},    // sunken
      {1, 0, 1, CLR_PALEGRAY, CLR_BLACK},    // raised
      {2, 0, 1, CLR_BLACK, CLR_DARKGRAY},    // pressed
      {7, CLR_RED, 2, CLR_BLACK, CLR_DARKGRAY},
      {1, CLR_BLUE, 0, CLR_PALEGRAY, CLR_BLACK},
  };
  // Corners are inclusive, so the rectangle covers 10 x 8 pixels.
  const LONG x1 = 2, y1 = 1, x2 = 11, y2 = 8;
  for (const BorderCase& c : cases) {
    Canvas canvas(14, 11);
    ASSERT_TRUE(canvas.ready());
    TVX_BORDER(canvas.hps(), x1, y1, x2, y2, c.style, c.fill, c.w);
    const LONG w = c.w;
    canvas.expect(
        [&](int x, int y) {
          const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
          if (!inside) return kUntouched;
          // With w = 0 there is no outline, and the bevel sits on the rectangle's own edge.
          if (w != 0 && (x == x1 || x == x2 || y == y1 || y == y2)) return color_value(CLR_BLACK);
          // For example, with w = 2 the outline is at x = 2, x = 3 is left untouched, the bevel is
          // at x = 4 and x = 9, and the fill covers x = 5 to 8.
          const bool in_bevel = x >= x1 + w && x <= x2 - w && y >= y1 + w && y <= y2 - w;
          if (!in_bevel) return kUntouched;  // between the outline and the bevel
          // The right and bottom edges are drawn last and own the corners they share.
          if (x == x2 - w || y == y1 + w) return color_value(c.bottom_right);
          if (x == x1 + w || y == y2 - w) return color_value(c.top_left);
          return c.fill != 0 ? color_value(c.fill) : kUntouched;
        },
        "style " + std::to_string(c.style) + " fill " + std::to_string(c.fill) + " w " + std::to_string(w));
  }
}

TEST(Button, BitmapSitsCentredReleasedAndOffsetPressed) {
  // A 10 x 10 face, yellow with a red lower-left pixel to show where it went.
  Canvas face(10, 10);
  ASSERT_TRUE(face.ready());
  face.surface().fill({0, 0, 10, 10}, color_value(CLR_YELLOW));
  face.surface().set(0, 0, color_value(CLR_RED));
  HBITMAP face_bitmap = tvx::testing::bitmap_from(face.surface());

  struct Case {
    USHORT state;
    int left, bottom;
    LONG top_left, bottom_right;
  };
  // Released (state 1) centres the 10-pixel face in 0 to 19 at (5, 5); pressed moves it one right
  // and one down to (6, 4).
  for (const Case& c : {Case{1, 5, 5, CLR_PALEGRAY, CLR_BLACK}, Case{0, 6, 4, CLR_BLACK, CLR_DARKGRAY}}) {
    Canvas canvas(22, 22);
    TVX_BUTTON(canvas.hps(), 0, 0, 19, 19, c.state, face_bitmap, 10, 10);
    canvas.expect(
        [&](int x, int y) {
          if (x > 19 || y > 19) return kUntouched;
          if (x >= c.left && x < c.left + 10 && y >= c.bottom && y < c.bottom + 10) {
            return color_value(x == c.left && y == c.bottom ? CLR_RED : CLR_YELLOW);
          }
          // Pixels that are neither face nor edge must be dark grey.
          if (x == 19 || y == 0) return color_value(c.bottom_right);
          if (x == 0 || y == 19) return color_value(c.top_left);
          return color_value(CLR_DARKGRAY);
        },
        c.state == 1 ? "released" : "pressed");
  }
  // Frees the bitmap that bitmap_from made from the face canvas.
  GpiDeleteBitmap(face_bitmap);
}

}  // namespace
