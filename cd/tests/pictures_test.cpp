// Pictures of the player, both sizes in both colour modes, playing a disc: written into the
// folder the tests run in (magnified four times, for people), checked pixel for pixel
// against their references in cd/tests/references/ (platform/testing/reference_image.h says
// how to write new ones), and checked against what they are drawn from, so that a reference
// cannot hold a wrong picture: the library's digit fonts for the time and the track, the
// program's art for the state mark and the button faces, the panel text's colour, the borders.
#include <cstdio>
#include <cstdlib>

#include "cd/art.h"
#include "cd/layout.h"
#include "cd/tests/player_fixture.h"
#include "library/tavix.h"
#include "platform/testing/pixels.h"
#include "platform/testing/reference_image.h"

namespace tvx::cd {
namespace {

// The panel text in a font of our own choosing, so that the pictures are the same everywhere.
const bool kFontPinned =
    setenv("TVX_FONT_FILE", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 1) == 0;

using Pictures = PlayerTest;
using tvx::gpi::Surface;

Surface magnified(const Surface& s, int scale) {
  Surface out(s.width() * scale, s.height() * scale);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.set(x, y, s.get(x / scale, y / scale));
  }
  return out;
}

// Every pixel of the w x h block at (x, y) of `win` equals the block at (sx, sy) of `src`.
::testing::AssertionResult same_block(const Surface& win, LONG x, LONG y, const Surface& src, LONG sx, LONG sy, LONG w,
                                      LONG h) {
  for (LONG dy = 0; dy < h; ++dy) {
    for (LONG dx = 0; dx < w; ++dx) {
      if (win.get(x + dx, y + dy) != src.get(sx + dx, sy + dy)) {
        return ::testing::AssertionFailure() << "pixel (" << x + dx << ", " << y + dy << ") differs from source ("
                                             << sx + dx << ", " << sy + dy << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The library's digit fonts: glyph width, advance and height by size.
struct Font {
  LONG width, advance, height;
  int bitmap;  // index of TVX_DIGITBITMAP for variant 0
};
constexpr Font kLargeFont[2] = {{8, 8, 14, 0}, {12, 12, 21, 2}};
constexpr Font kSmallFont[2] = {{5, 7, 6, 4}, {7, 10, 9, 6}};

::testing::AssertionResult shows_digits(const Surface& win, POINTL at, const std::string& text, const Font& font,
                                        bool mono) {
  // ":" is the glyph after "9".
  const Surface& glyphs = *tvx::testing::bitmap_surface(TVX_DIGITBITMAP(font.bitmap + (mono ? 1 : 0)));
  for (size_t i = 0; i < text.size(); ++i) {
    auto r = same_block(win, at.x + LONG(i) * font.advance, at.y, glyphs, (text[i] - '0') * font.width, 0, font.width,
                        font.height);
    if (!r) return r << " in glyph " << i << " of \"" << text << "\"";
  }
  return ::testing::AssertionSuccess();
}

int count_of(const Surface& win, const RECTL& r, tvx::gpi::Pixel colour) {
  int n = 0;
  for (LONG y = r.yBottom; y <= r.yTop; ++y) {
    for (LONG x = r.xLeft; x <= r.xRight; ++x) n += win.get(x, y) == colour;
  }
  return n;
}

TEST_F(Pictures, BothSizesInBothColourModesShowWhatTheyAreDrawnFrom) {
  struct Shot {
    const char* file;
    bool large, mono;
  };
  ASSERT_TRUE(kFontPinned);
  const Shot shots[] = {
      {"cd-small-green", false, false},
      {"cd-small-mono", false, true},
      {"cd-large-green", true, false},
      {"cd-large-mono", true, true},
  };
  sim_.insert("track 0:20 data\ntrack 4:05 audio\ntrack 3:00 audio\n");
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file);
    start((std::string("[Tavix_CD]\nautoplayinserted=yes\ntopmost=0\nlargesize=") + (shot.large ? "yes" : "no") +
           "\nmonochrome=" + (shot.mono ? "yes" : "no") + "\n")
              .c_str());
    for (int i = 0; i < 6; ++i) poll();  // 10 s into track 2
    ASSERT_EQ(view().state, Playing);
    const Surface win = pixels();
    EXPECT_TRUE(tvx::gpi::write_png(magnified(win, 4), (std::string(shot.file) + ".png").c_str()));
    EXPECT_EQ(tvx::testing::reference_mismatch(win, std::string("cd/tests/references/") + shot.file + ".png"), "");

    const Layout& l = layout(shot.large);
    EXPECT_TRUE(shows_digits(win, l.time_origin, "00:10", kLargeFont[shot.large], shot.mono));
    EXPECT_TRUE(shows_digits(win, l.track_origin, "02", kSmallFont[shot.large], shot.mono));
    const Surface mark = tvx::testing::resource_bitmap(NULLHANDLE, shot.mono ? IDB_MARK_PLAYING_MONO : IDB_MARK_PLAYING);
    EXPECT_TRUE(same_block(win, l.state_mark.x1, l.state_mark.y1, mark, 0, 0, 6, 5));
    // Each button's face, released, centred in the button.
    const ULONG faces[kButtons] = {IDB_TIMEMODE, IDB_PREVIOUS, IDB_PAUSE, IDB_STOP, IDB_NEXT};
    for (int j = 0; j < kButtons; ++j) {
      const Box& b = l.buttons[j];
      const LONG cx = b.x2 - b.x1 + 1, cy = b.y2 - b.y1 + 1;
      EXPECT_TRUE(same_block(win, b.x1 + (cx - 16) / 2, b.y1 + (cy - 6) / 2,
                             tvx::testing::resource_bitmap(NULLHANDLE, faces[j]), 0, 0, 16, 6))
          << "button " << j;
    }
    // The panel text in its colour, inside its clip; the other colour nowhere.
    const auto green = tvx::testing::color_value(CLR_GREEN), white = tvx::testing::color_value(CLR_WHITE);
    EXPECT_GT(count_of(win, l.text_clip, shot.mono ? white : green), 10);
    EXPECT_EQ(count_of(win, l.text_clip, shot.mono ? green : white), 0);
    // The raised outer border: black outline, pale top-left edge, dark grey face.
    EXPECT_EQ(win.get(0, 0), tvx::testing::color_value(CLR_BLACK));
    EXPECT_EQ(win.get(1, l.window.cy - 2), tvx::testing::color_value(CLR_PALEGRAY));
    EXPECT_EQ(win.get(2, 1 + l.window.cy / 2), tvx::testing::color_value(CLR_DARKGRAY));
  }
}

}  // namespace
}  // namespace tvx::cd
