// Fonts and text with the pinned Liberation Sans: metrics that add up, text boxes that
// grow with the text and move with the alignment, drawn text that stays inside its box,
// opaque and clipped strings, UTF-8 with stray bytes, characters the face lacks drawn
// from stand-in faces, and the face-name mapping.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/gpi/fontcache.h"
#include "platform/gpi/tests/gpi_test_util.h"

namespace tvx::gpi {
namespace {

using test::MemorySpace;

FATTRS attrs(const char* face, LONG height, USHORT selection = 0) {
  FATTRS f{};
  f.usRecordLength = sizeof f;
  f.fsSelection = selection;
  std::strncpy(f.szFacename, face, sizeof f.szFacename - 1);
  f.usCodePage = CODEPAGE_UTF8;
  f.lMaxBaselineExt = height;
  f.fsFontUse = FATTR_FONTUSE_NOMIX;
  return f;
}

struct Box {
  POINTL tl, bl, tr, br, concat;
};

Box text_box(HPS ps, const std::string& text) {
  POINTL p[TXTBOX_COUNT] = {};
  EXPECT_TRUE(GpiQueryTextBox(ps, LONG(text.size()), text.c_str(), TXTBOX_COUNT, p));
  return Box{p[TXTBOX_TOPLEFT], p[TXTBOX_BOTTOMLEFT], p[TXTBOX_TOPRIGHT], p[TXTBOX_BOTTOMRIGHT], p[TXTBOX_CONCAT]};
}

FONTMETRICS metrics(HPS ps) {
  FONTMETRICS fm{};
  EXPECT_TRUE(GpiQueryFontMetrics(ps, sizeof fm, &fm));
  return fm;
}

// The bounding box of every pixel that is not `background`, right and top outside.
PixelRect ink(const Surface& s, Pixel background) {
  PixelRect r;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.get(x, y) != background) r = unite(r, PixelRect{x, y, x + 1, y + 1});
  return r;
}

// A 60 x 30 white bitmap with a 13-pixel Helv font selected as local id 1.
class Text : public ::testing::Test {
 protected:
  MemorySpace m{60, 30};
  HPS ps = m.ps();
  void SetUp() override {
    ASSERT_TRUE(test::kFontPinned);
    m.surface().fill(PixelRect{0, 0, 60, 30}, color_value(CLR_WHITE));
    const FATTRS f = attrs("Helv", 13);
    ASSERT_EQ(GpiCreateLogFont(ps, nullptr, 1, &f), FONT_MATCH);
    ASSERT_TRUE(GpiSetCharSet(ps, 1));
    GpiSetColor(ps, CLR_BLACK);
  }
};

TEST_F(Text, AscenderAndDescenderMakeTheAskedLineHeight) {
  for (LONG height : {8, 10, 13, 16, 20, 0}) {
    const FATTRS f = attrs("Helv", height);
    ASSERT_NE(GpiCreateLogFont(ps, nullptr, 2, &f), GPI_ERROR);
    GpiSetCharSet(ps, 2);
    const FONTMETRICS fm = metrics(ps);
    const LONG wanted = height == 0 ? 13 : height;  // 0 lets the system choose: 13
    EXPECT_EQ(fm.lMaxBaselineExt, wanted);
    EXPECT_EQ(fm.lMaxAscender + fm.lMaxDescender, wanted) << height;
    EXPECT_GT(fm.lMaxDescender, 0) << height;
    EXPECT_LE(fm.lEmHeight, wanted) << height;
    EXPECT_GT(fm.lAveCharWidth, 0) << height;
    EXPECT_STREQ(fm.szFamilyname, "Liberation Sans");
  }
}

TEST_F(Text, BoxOfLeftBaseTextSpansAscenderDescenderAndAdvance) {
  const FONTMETRICS fm = metrics(ps);
  const Box b = text_box(ps, "Mail 3");
  EXPECT_EQ(b.tl.x, 0);
  EXPECT_EQ(b.bl.x, 0);
  EXPECT_EQ(b.tl.y, fm.lMaxAscender);
  EXPECT_EQ(b.tr.y, fm.lMaxAscender);
  EXPECT_EQ(b.bl.y, -fm.lMaxDescender);
  EXPECT_EQ(b.br.y, -fm.lMaxDescender);
  EXPECT_EQ(b.tr.x, b.br.x);
  EXPECT_EQ(b.concat.x, b.tr.x);
  EXPECT_EQ(b.concat.y, 0);
  // Widths add up character by character and grow with the text.
  EXPECT_EQ(text_box(ps, "Mail 3").tr.x, text_box(ps, "Mail").tr.x + text_box(ps, " 3").tr.x);
  EXPECT_GT(text_box(ps, "Mail 33").tr.x, b.tr.x);
  EXPECT_GT(text_box(ps, "W").tr.x, text_box(ps, "i").tr.x);
  EXPECT_EQ(text_box(ps, "").tr.x, 0);
}

TEST_F(Text, AlignmentMovesTheBoxAroundTheStartPoint) {
  const FONTMETRICS fm = metrics(ps);
  const LONG h = fm.lMaxBaselineExt;
  const LONG w = text_box(ps, "CPU 07%").tr.x;
  struct Case {
    LONG horizontal, vertical;
    LONG left, bottom;
  } cases[] = {
      {TA_LEFT, TA_BASE, 0, -fm.lMaxDescender},
      {TA_NORMAL_HORIZ, TA_NORMAL_VERT, 0, -fm.lMaxDescender},
      {TA_RIGHT, TA_BASE, -w, -fm.lMaxDescender},
      {TA_CENTER, TA_BOTTOM, -(w / 2), 0},
      {TA_LEFT, TA_TOP, 0, -h},
      {TA_LEFT, TA_HALF, 0, -(h / 2)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(GpiSetTextAlignment(ps, c.horizontal, c.vertical));
    const Box b = text_box(ps, "CPU 07%");
    EXPECT_EQ(b.bl.x, c.left) << c.horizontal << "/" << c.vertical;
    EXPECT_EQ(b.br.x - b.bl.x, w);
    EXPECT_EQ(b.bl.y, c.bottom) << c.horizontal << "/" << c.vertical;
    EXPECT_EQ(b.tl.y - b.bl.y, h);
  }
}

TEST_F(Text, DrawnTextStaysInsideItsBoxForEveryAlignment) {
  const std::string text = "gjpq ÄÖ|";
  for (LONG h : {TA_LEFT, TA_CENTER, TA_RIGHT}) {
    for (LONG v : {TA_BASE, TA_BOTTOM, TA_TOP, TA_HALF}) {
      m.surface().fill(PixelRect{0, 0, 60, 30}, color_value(CLR_WHITE));
      GpiSetTextAlignment(ps, h, v);
      const POINTL start{30, 15};
      ASSERT_EQ(GpiCharStringAt(ps, &start, LONG(text.size()), text.c_str()), GPI_OK);
      const Box b = text_box(ps, text);
      const PixelRect box{30 + b.bl.x, 15 + b.bl.y, 30 + b.tr.x, 15 + b.tr.y};
      const PixelRect drawn = ink(m.surface(), color_value(CLR_WHITE));
      ASSERT_FALSE(drawn.empty());
      EXPECT_EQ(unite(drawn, box).x0, box.x0) << h << "/" << v;
      EXPECT_EQ(unite(drawn, box).y0, box.y0) << h << "/" << v;
      EXPECT_EQ(unite(drawn, box).x1, box.x1) << h << "/" << v;
      EXPECT_EQ(unite(drawn, box).y1, box.y1) << h << "/" << v;
    }
  }
}

TEST_F(Text, GlyphStemsAreSolidInTheCharacterColour) {
  GpiSetColor(ps, CLR_RED);
  const POINTL start{2, 5};
  GpiCharStringAt(ps, &start, 1, "l");
  int solid = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) solid += m.surface().get(x, y) == color_value(CLR_RED);
  EXPECT_GE(solid, 6);  // a hinted "l" is a column of full-coverage pixels
}

TEST_F(Text, CharacterBundleSetsTextColourAndAlignmentOnly) {
  GpiSetColor(ps, CLR_BLUE);
  CHARBUNDLE cb{};
  cb.lColor = CLR_RED;
  cb.usTextAlign = TA_RIGHT | TA_BOTTOM;
  ASSERT_TRUE(GpiSetAttrs(ps, PRIM_CHAR, CBB_COLOR | CBB_TEXT_ALIGN, 0, &cb));
  EXPECT_EQ(GpiQueryColor(ps), CLR_BLUE);  // lines keep their colour
  const Box b = text_box(ps, "l");
  EXPECT_EQ(b.br.x, 0);
  EXPECT_EQ(b.br.y, 0);
  const POINTL start{20, 5};
  GpiCharStringAt(ps, &start, 1, "l");
  const PixelRect drawn = ink(m.surface(), color_value(CLR_WHITE));
  EXPECT_LE(drawn.x1, 20);
  EXPECT_GE(drawn.y0, 5);
  bool red = false;
  for (int x = drawn.x0; x < drawn.x1; ++x) red = red || m.surface().get(x, 8) == color_value(CLR_RED);
  EXPECT_TRUE(red);
  // The defaults mask puts them back.
  ASSERT_TRUE(GpiSetAttrs(ps, PRIM_CHAR, 0, CBB_TEXT_ALIGN, nullptr));
  EXPECT_EQ(text_box(ps, "l").bl.x, 0);
}

TEST_F(Text, SpaceWithoutDeviceMeasuresLikeAnyOther) {
  const HPS detached = GpiCreatePS(0, 0, nullptr, PU_PELS);
  ASSERT_NE(detached, 0u);
  const FATTRS f = attrs("Helv", 13);
  GpiCreateLogFont(detached, nullptr, 1, &f);
  GpiSetCharSet(detached, 1);
  EXPECT_EQ(text_box(detached, "Mail 3").tr.x, text_box(ps, "Mail 3").tr.x);
  const POINTL start{0, 0};
  EXPECT_EQ(GpiCharStringAt(detached, &start, 1, "x"), GPI_OK);  // draws nowhere
  EXPECT_TRUE(GpiDestroyPS(detached));
}

TEST(TextThreads, FontsAndGlyphsAreSharedSafely) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      MemorySpace m(80, 20);
      const FATTRS f = attrs("Helv", 10 + t % 2);
      GpiCreateLogFont(m.ps(), nullptr, 1, &f);
      GpiSetCharSet(m.ps(), 1);
      for (int i = 0; i < 50; ++i) {
        // Latin, a symbol and a CJK character: stand-in faces are found and opened at once.
        const std::string text = "T" + std::to_string(t * 1000 + i) + "\xC3\xA4\xE2\x9C\x93\xE4\xB8\xAD";
        const POINTL start{1, 5};
        EXPECT_EQ(GpiCharStringAt(m.ps(), &start, LONG(text.size()), text.c_str()), GPI_OK);
      }
    });
  }
  for (std::thread& th : threads) th.join();
}

TEST_F(Text, OpaqueFillsTheRectangleAndClipKeepsTextInside) {
  // Opaque: the whole inclusive rectangle takes the background colour first.
  GpiSetBackColor(ps, CLR_DARKBLUE);
  const RECTL rect{10, 5, 29, 20};
  const POINTL start{12, 9};
  ASSERT_EQ(GpiCharStringPosAt(ps, &start, &rect, CHS_OPAQUE | CHS_CLIP, 4, "Mail", nullptr), GPI_OK);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inside = x >= 10 && x <= 29 && y >= 5 && y <= 20;
      const Pixel p = m.surface().get(x, y);
      if (!inside) {
        EXPECT_EQ(p, color_value(CLR_WHITE)) << x << "," << y;
      } else if (y > 18 || y < 6) {  // above and below the text: background only
        EXPECT_EQ(p, color_value(CLR_DARKBLUE)) << x << "," << y;
      }
    }
  }

  // Clip only: a long string drawn across a narrow rectangle leaves nothing outside it.
  m.surface().fill(PixelRect{0, 0, 60, 30}, color_value(CLR_WHITE));
  const RECTL narrow{5, 8, 14, 16};
  const POINTL from{0, 10};
  GpiCharStringPosAt(ps, &from, &narrow, CHS_CLIP, 12, "WWWWWWWWWWWW", nullptr);
  const PixelRect drawn = ink(m.surface(), color_value(CLR_WHITE));
  ASSERT_FALSE(drawn.empty());
  EXPECT_GE(drawn.x0, 5);
  EXPECT_LE(drawn.x1, 15);
  EXPECT_GE(drawn.y0, 8);
  EXPECT_LE(drawn.y1, 17);
}

TEST_F(Text, OpaqueOrClipWithoutARectangleIsAnError) {
  const POINTL start{0, 5};
  EXPECT_EQ(GpiCharStringPosAt(ps, &start, nullptr, CHS_CLIP, 1, "x", nullptr), GPI_ERROR);
  EXPECT_EQ(GpiCharStringPosAt(ps, &start, nullptr, CHS_OPAQUE, 1, "x", nullptr), GPI_ERROR);
  EXPECT_EQ(GpiCharStringAt(ps, &start, -1, "x"), GPI_ERROR);
  EXPECT_EQ(ink(m.surface(), color_value(CLR_WHITE)).empty(), true);
}

TEST_F(Text, CurrentPositionMovesToTheEndUnlessLeft) {
  const POINTL start{3, 7};
  const LONG w = text_box(ps, "07").tr.x;
  GpiCharStringAt(ps, &start, 2, "07");
  POINTL at;
  GpiQueryCurrentPosition(ps, &at);
  EXPECT_EQ(at.x, 3 + w);
  EXPECT_EQ(at.y, 7);
  const RECTL unused{0, 0, 0, 0};
  const POINTL again{0, 0};
  GpiCharStringPosAt(ps, &again, &unused, CHS_LEAVEPOS, 2, "07", nullptr);
  GpiQueryCurrentPosition(ps, &at);
  EXPECT_EQ(at.x, 3 + w);
}

TEST_F(Text, Utf8CharactersAndStrayBytesBothShowAsLatin1Letters) {
  // "é" in UTF-8 (two bytes) and the lone Latin-1 byte for it measure the same.
  const LONG utf8 = text_box(ps, "\xC3\xA9").tr.x;
  EXPECT_GT(utf8, 0);
  EXPECT_EQ(text_box(ps, "\xE9").tr.x, utf8);
  // A truncated sequence, an overlong form and a surrogate fall back byte by byte.
  EXPECT_EQ(text_box(ps, "\xC3").tr.x, text_box(ps, "\xC3").tr.x);
  EXPECT_EQ(text_box(ps, "\xC0\xAF").tr.x, text_box(ps, "\xC0").tr.x + text_box(ps, "\xAF").tr.x);
  EXPECT_EQ(text_box(ps, "\xED\xA0\x80").tr.x,
            text_box(ps, "\xED").tr.x + text_box(ps, "\xA0").tr.x + text_box(ps, "\x80").tr.x);
  // Only `count` bytes count, whatever follows them.
  POINTL p[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(ps, 1, "AB", TXTBOX_COUNT, p));
  EXPECT_EQ(p[TXTBOX_TOPRIGHT].x, text_box(ps, "A").tr.x);
}

TEST_F(Text, StylesWidenOrAddLines) {
  const LONG plain = text_box(ps, "abc").tr.x;
  const FATTRS bold = attrs("Helv", 13, FATTR_SEL_BOLD);
  GpiCreateLogFont(ps, nullptr, 3, &bold);
  GpiSetCharSet(ps, 3);
  EXPECT_GT(text_box(ps, "abc").tr.x, plain);

  const FATTRS under = attrs("Helv", 13, FATTR_SEL_UNDERSCORE);
  GpiCreateLogFont(ps, nullptr, 4, &under);
  GpiSetCharSet(ps, 4);
  const POINTL start{5, 10};
  GpiCharStringAt(ps, &start, 3, "ooo");
  const LONG w = text_box(ps, "ooo").tr.x;
  // A full row of the text colour just under the baseline, as wide as the text.
  int row = -1;
  for (int y = 9; y >= 10 - metrics(ps).lMaxDescender && row < 0; --y) {
    bool full = true;
    for (int x = 5; x < 5 + w; ++x) full = full && m.surface().get(x, y) == color_value(CLR_BLACK);
    if (full) row = y;
  }
  EXPECT_GE(row, 0);
}

TEST_F(Text, LogicalFontsAreSelectedAndDeletedById) {
  EXPECT_EQ(GpiQueryCharSet(ps), 1);
  EXPECT_FALSE(GpiSetCharSet(ps, 77));
  const FATTRS f = attrs("Helv", 20);
  EXPECT_EQ(GpiCreateLogFont(ps, nullptr, 0, &f), GPI_ERROR);    // id 0 is the default font
  EXPECT_EQ(GpiCreateLogFont(ps, nullptr, 255, &f), GPI_ERROR);
  EXPECT_TRUE(GpiDeleteSetId(ps, 1));
  EXPECT_EQ(GpiQueryCharSet(ps), LCID_DEFAULT);
  EXPECT_FALSE(GpiDeleteSetId(ps, 1));
  // The default font still measures and draws text.
  EXPECT_EQ(metrics(ps).lMaxBaselineExt, 13);
  EXPECT_GT(text_box(ps, "x").tr.x, 0);
}

TEST_F(Text, AbsurdLineHeightsFromSettingsStillGiveAFont) {
  const FATTRS negative = attrs("Helv", -40), huge = attrs("Helv", 1000000);
  ASSERT_NE(GpiCreateLogFont(ps, nullptr, 5, &negative), GPI_ERROR);
  ASSERT_NE(GpiCreateLogFont(ps, nullptr, 6, &huge), GPI_ERROR);
  GpiSetCharSet(ps, 5);
  EXPECT_EQ(metrics(ps).lMaxBaselineExt, 13);
  GpiSetCharSet(ps, 6);
  EXPECT_EQ(metrics(ps).lMaxBaselineExt, 256);
}

// fontconfig's own answer (a configuration of the test's own) for the outline face
// without colour that has `c`, in the order of preference for `family`; empty when no
// installed face has it.
std::string fontconfig_file_with(const char* family, char32_t c, bool bold = false) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern, FC_COLOR, FcFalse);
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcCharSetDestroy(chars);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcCharSet* has = nullptr;
  FcChar8* file = nullptr;
  std::string found;
  if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, c) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    found = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

// Characters Liberation Sans lacks, with the package that has them (tavix.sh installs it).
struct Missing {
  const char* utf8;
  char32_t c;
  const char* package;
};
constexpr Missing kMissing[] = {
    {"\xE2\x9C\x93", 0x2713, "fonts-dejavu-core"},       // check mark
    {"\xE2\x98\x85", 0x2605, "fonts-dejavu-core"},       // black star
    {"\xF0\x9F\x98\x80", 0x1F600, "fonts-dejavu-core"},  // grinning face, beyond 16 bits
    {"\xE4\xB8\xAD", 0x4E2D, "fonts-wqy-microhei"},      // CJK "middle"
    {"\xEA\xB0\x80", 0xAC00, "fonts-wqy-microhei"},      // Hangul "ga"
};
// Unassigned code points: no face has them, so they stay the missing-glyph box.
constexpr const char* kNowhere = "\xCD\xB8";     // U+0378
constexpr const char* kNowhereToo = "\xCD\xB9";  // U+0379

// A fresh drawing of `text` at (4, 10) as a picture, with the ink's bounds.
std::string drawn(MemorySpace& m, const std::string& text, PixelRect* bounds = nullptr) {
  m.surface().fill(PixelRect{0, 0, m.surface().width(), m.surface().height()}, color_value(CLR_WHITE));
  const POINTL start{4, 10};
  EXPECT_EQ(GpiCharStringAt(m.ps(), &start, LONG(text.size()), text.c_str()), GPI_OK);
  if (bounds) *bounds = ink(m.surface(), color_value(CLR_WHITE));
  return m.picture();
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
  const PixelRect u = unite(outer, inner);
  return u.x0 == outer.x0 && u.y0 == outer.y0 && u.x1 == outer.x1 && u.y1 == outer.y1;
}

// How much black text ink lies on white: the sum of every pixel's distance from white.
int darkness(const Surface& s) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += 255 - int(s.get(x, y) & 0xFF);
  return n;
}

TEST_F(Text, CharactersTheFaceLacksAreDrawnFromAStandInNotAsBoxes) {
  const std::string box = drawn(m, kNowhere);
  ASSERT_NE(box, drawn(m, ""));                // the box is drawn
  EXPECT_EQ(drawn(m, kNowhereToo), box);        // and is the same for every such character
  std::vector<std::string> pictures;
  for (const Missing& c : kMissing) {
    if (fontconfig_file_with("Liberation Sans", c.c).empty()) {
      ADD_FAILURE() << "no installed face has U+" << std::hex << unsigned(c.c) << ": install " << c.package;
      continue;
    }
    PixelRect ink_bounds;
    const std::string picture = drawn(m, c.utf8, &ink_bounds);
    EXPECT_NE(picture, box) << c.utf8 << " is the missing-glyph box";
    for (const std::string& other : pictures) EXPECT_NE(picture, other) << c.utf8;
    pictures.push_back(picture);
    // Measured as drawn: the ink lies in the box measured for the text, and the stand-in's
    // advance counts in a longer text like any other character's.
    const Box b = text_box(ps, c.utf8);
    const PixelRect measured{4 + b.bl.x, 10 + b.bl.y, 4 + b.tr.x, 10 + b.tr.y};
    ASSERT_FALSE(ink_bounds.empty()) << c.utf8;
    EXPECT_TRUE(contains(measured, ink_bounds)) << c.utf8;
    EXPECT_GE(ink_bounds.x1 - ink_bounds.x0, b.tr.x / 2) << c.utf8;  // the glyph fills its advance
    EXPECT_EQ(text_box(ps, std::string("Mail ") + c.utf8 + " 3").tr.x,
              text_box(ps, "Mail ").tr.x + b.tr.x + text_box(ps, " 3").tr.x);
  }
  // Full-width CJK characters measure wider than the box they replace.
  EXPECT_GT(text_box(ps, "\xE4\xB8\xAD").tr.x, text_box(ps, kNowhere).tr.x);
}

TEST_F(Text, JoinersAndVariationSelectorsTheFaceLacksTakeNoRoom) {
  struct Case {
    const char* with;
    const char* without;
  } cases[] = {
      {"a\xE2\x80\x8D" "b", "ab"},                      // zero width joiner
      {"\xEF\xBB\xBF" "CPU", "CPU"},                    // byte-order mark at the start of a pipe line
      {"\xE2\x9C\x93\xEF\xB8\x8F", "\xE2\x9C\x93"},     // check mark, emoji presentation selector
      {"x\xE2\x80\x8B" "y\xE2\x81\xA0" "z", "xyz"},     // zero width space, word joiner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_box(ps, c.with).tr.x, text_box(ps, c.without).tr.x) << c.without;
    EXPECT_EQ(drawn(m, c.with), drawn(m, c.without)) << c.without;
  }
}

TEST_F(Text, StandInsKeepTheAskedStyle) {
  // Armenian from a bold face of its own, CJK from a face without bold, thickened.
  for (const char* text : {"\xD4\xB2\xD5\xA1\xD6\x80\xD5\xA5\xD6\x82", "\xE4\xB8\xAD\xE6\x96\x87"}) {
    GpiSetCharSet(ps, 1);
    drawn(m, text);
    const int regular = darkness(m.surface());
    const FATTRS bold = attrs("Helv", 13, FATTR_SEL_BOLD);
    ASSERT_NE(GpiCreateLogFont(ps, nullptr, 2, &bold), GPI_ERROR);
    GpiSetCharSet(ps, 2);
    PixelRect bounds;
    drawn(m, text, &bounds);
    EXPECT_GT(darkness(m.surface()), regular * 5 / 4) << text;
    const Box b = text_box(ps, text);
    EXPECT_TRUE(contains(PixelRect{4 + b.bl.x, 10 + b.bl.y, 4 + b.tr.x, 10 + b.tr.y}, bounds)) << text;
  }
}

TEST(TextGlyphs, LayoutsKeepTheirGlyphsWhenTheFontStartsItsTableOver) {
  ASSERT_TRUE(test::kFontPinned);
  Font* font = open_font(choose_face("Helv", false, false), 13);
  ASSERT_NE(font, nullptr);
  std::vector<GlyphRef> held;
  font->glyphs(U"\u4E2Da\u2713", held);
  ASSERT_EQ(held.size(), 3u);
  const Glyph kept = *held[0];
  const int width = font->width(U"\u4E2Da\u2713");
  // More distinct characters than a font keeps: its table starts over meanwhile.
  std::vector<GlyphRef> others;
  for (char32_t c = 0x4E00; c < 0x4E00 + kMaxGlyphsPerFont + 16; ++c) font->glyphs(std::u32string(1, c), others);
  EXPECT_EQ(held[0]->coverage, kept.coverage);
  EXPECT_EQ(held[0]->advance, kept.advance);
  EXPECT_EQ(font->width(U"\u4E2Da\u2713"), width);
}

TEST(TextGlyphs, FreeTypeIsLetGoAfterARunOfKeptGlyphsAndBackForANewOne) {
  ASSERT_TRUE(test::kFontPinned);
  // Two fonts of the same file at the same size (named by two paths): glyphs one renders
  // before FreeType is let go are what the other renders after it is loaded again.
  FaceChoice face{test::kPinnedFont};
  Font* before = open_font(face, 13);
  face.file = "/usr/share/fonts/truetype/liberation/./LiberationSans-Regular.ttf";
  Font* after = open_font(face, 13);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  std::vector<GlyphRef> kept;
  before->glyphs(U"Eg", kept);
  ASSERT_TRUE(freetype_in_use());
  for (int i = 0; i < kTextsBeforeLettingGo; ++i) EXPECT_EQ(before->width(U"Eg"), kept[0]->advance + kept[1]->advance);
  EXPECT_FALSE(freetype_in_use());
  std::vector<GlyphRef> again;
  before->glyphs(U"gE", again);  // kept glyphs need no FreeType
  EXPECT_FALSE(freetype_in_use());

  after->glyphs(U"Eg", again);
  EXPECT_TRUE(freetype_in_use());
  ASSERT_EQ(again.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(again[i]->coverage, kept[i]->coverage) << i;
    EXPECT_EQ(std::tie(again[i]->left, again[i]->top, again[i]->width, again[i]->rows, again[i]->advance),
              std::tie(kept[i]->left, kept[i]->top, kept[i]->width, kept[i]->rows, kept[i]->advance))
        << i;
  }
  EXPECT_EQ(after->size().em, before->size().em);
}

TEST(FaceNames, StandInsAreFontconfigsChoiceForTheCharacter) {
  for (const Missing& c : kMissing) {
    for (bool bold : {false, true}) {
      const std::string expected = fontconfig_file_with("Liberation Sans", c.c, bold);
      const auto stand_in = fallback_face("Liberation Sans", bold, false, c.c);
      ASSERT_EQ(stand_in.has_value(), !expected.empty()) << c.utf8;
      if (stand_in) {
        EXPECT_EQ(stand_in->file, expected) << c.utf8;
        EXPECT_FALSE(stand_in->slant) << c.utf8;
      }
    }
  }
  EXPECT_FALSE(fallback_face("Liberation Sans", false, false, 0x0378));
}

TEST(FaceNames, MapToSansMonoAndSerifFaces) {
  struct Case {
    const char* name;
    bool bold;
    const char* file_part;
    bool matched;
  } cases[] = {
      {"Helv", false, "LiberationSans-Regular", true},
      {"Helvetica", true, "LiberationSans-Bold", true},
      {"Courier", false, "LiberationMono-Regular", true},
      {"Tms Rmn", false, "LiberationSerif-Regular", true},
      {"Liberation Serif", false, "LiberationSerif-Regular", true},
      {"No Such Face At All", false, "", false},
  };
  for (const Case& c : cases) {
    const FaceChoice f = match_face(c.name, c.bold, false);
    EXPECT_NE(f.file.find(c.file_part), std::string::npos) << c.name << " -> " << f.file;
    EXPECT_FALSE(f.file.empty()) << c.name;  // unknown names still get a sans face
    EXPECT_EQ(f.matched, c.matched) << c.name;
    EXPECT_FALSE(f.embolden) << c.name;  // real bold faces exist for all of these
  }
}

// fontconfig's own answer for a family and style, from a configuration of the test's own.
std::string fontconfig_file(const char* family, bool bold, bool italic) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  std::string found;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

TEST(FaceNames, PackagedLiberationFilesAreFontconfigsChoice) {
  for (const char* family : {"Liberation Sans", "Liberation Mono", "Liberation Serif"}) {
    for (int style = 0; style < 4; ++style) {
      const bool bold = style & 1, italic = style & 2;
      const auto packaged = packaged_face(family, bold, italic);
      if (!packaged) GTEST_SKIP() << "the Liberation fonts are not installed";
      EXPECT_EQ(packaged->file, fontconfig_file(family, bold, italic)) << family << " style " << style;
      EXPECT_FALSE(packaged->embolden || packaged->slant) << family;
    }
  }
  EXPECT_FALSE(packaged_face("DejaVu Sans", false, false));
  EXPECT_FALSE(packaged_face("Liberation", false, false));
}

}  // namespace
}  // namespace tvx::gpi
