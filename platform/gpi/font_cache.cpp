// FreeType side of the fonts: opening a face at the pixel size that fits a line height,
// its pixel metrics, and rendering glyphs (hinted, grayscale anti-aliased), each once.
// Bold and italic that a file lacks are made by thickening and shearing its outlines.
// Characters a face lacks are rendered from a stand-in face (Font::stand_in_locked).
// FreeType is let go after a run of texts that needed no new glyph (after_text_locked).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_MODULE_H
#include FT_DRIVER_H

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/gpi/fontcache.h"

namespace tvx::gpi {

namespace {

constexpr int kMaxLineHeight = 256;

struct FontCache {
  std::mutex lock;  // guards FreeType, the table and every font's glyphs
  FT_Library library = nullptr;
  bool rendered = false;  // a glyph was made or a face opened since the last text ended
  int quiet_texts = 0;    // texts in a row since then that needed no FreeType
  // file, face index, embolden, slant, line height, ascender of a stand-in (0: none)
  std::map<std::tuple<std::string, int, bool, bool, int, int>, std::unique_ptr<Font>> fonts;
};

FontCache& cache() {
  static FontCache* instance = new FontCache;  // kept to the very end: threads may still draw
  return *instance;
}

int ceil_scaled(long units, int em, int units_per_em) {
  return int((int64_t(units) * em + units_per_em - 1) / units_per_em);
}

int round_scaled(long units, int em, int units_per_em) {
  return int(std::lround(double(units) * em / units_per_em));
}

// The largest pixels-per-em at which the face's ascent and descent, each rounded up to
// whole rows, fit in the line height.
int em_for_line_height(FT_Face face, int line_height) {
  const long ascent = std::max<long>(face->ascender, 1);
  const long descent = std::max<long>(-face->descender, 0);
  const int upem = std::max<int>(face->units_per_EM, 1);
  int em = std::max(1, int(int64_t(line_height) * upem / (ascent + descent)));
  while (em > 1 && ceil_scaled(ascent, em, upem) + ceil_scaled(descent, em, upem) > line_height) --em;
  return em;
}

// The largest pixels-per-em at which the face's ascent fits `above` rows and its descent
// `below` rows, each rounded up to whole rows.
int em_for_rows(FT_Face face, int above, int below) {
  const long ascent = std::max<long>(face->ascender, 1);
  const long descent = std::max<long>(-face->descender, 0);
  const int upem = std::max<int>(face->units_per_EM, 1);
  int64_t em = int64_t(above) * upem / ascent;
  if (descent > 0) em = std::min<int64_t>(em, int64_t(below) * upem / descent);
  int fit = int(std::clamp<int64_t>(em, 1, kMaxLineHeight));
  while (fit > 1 && (ceil_scaled(ascent, fit, upem) > above || ceil_scaled(descent, fit, upem) > below)) --fit;
  return fit;
}

// Strokes grow by one pixel at text sizes, proportionally above them.
FT_Pos embolden_strength(int em) { return std::max<FT_Pos>(64, FT_Pos(em) * 64 / 24); }

// ASCII and Latin-1 control characters take no room and show nothing.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Format characters that only steer their neighbours (joiners, direction marks, variation
// selectors, the byte-order mark, tags): shown as nothing when the face has no glyph.
bool is_invisible_format(char32_t c) {
  constexpr std::pair<char32_t, char32_t> ranges[] = {
      {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
      {0x200B, 0x200F}, {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0000, 0xE0FFF}};
  for (const auto& [from, to] : ranges)
    if (c >= from && c <= to) return true;
  return false;
}

// FreeType's library, started (and loaded) when none is (cache lock held).
FT_Library library_locked(FontCache& c) {
  c.rendered = true;
  if (c.library == nullptr) {
    if (FT_Init_FreeType(&c.library) != 0) {
      c.library = nullptr;
      return nullptr;
    }
    // The classic bytecode interpreter hints stems in both directions: one-pixel stems,
    // crisp at the 8 to 13 pixel sizes the programs use.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(c.library, "truetype", "interpreter-version", &version);
  }
  return c.library;
}

// After each text: once enough texts in a row were served from kept glyphs, every face is
// closed and FreeType unloaded; the fonts keep their glyphs and measures (cache lock held).
void after_text_locked(FontCache& c) {
  if (c.rendered) {
    c.rendered = false;
    c.quiet_texts = 0;
    return;
  }
  if (c.library == nullptr || ++c.quiet_texts < kTextsBeforeLettingGo) return;
  for (auto& [key, font] : c.fonts)
    if (font) font->close_face_locked();
  FT_Done_FreeType(c.library);
  c.library = nullptr;
  c.quiet_texts = 0;
  unload_freetype();
  malloc_trim(0);  // the faces' tables leave holes in the heap
}

// The font of a face at a line height, opened on first use (cache lock held); null when
// the file cannot be used, which is remembered too.
Font* open_font_locked(FontCache& c, const FaceChoice& face, int line_height, int stand_in_ascender) {
  const auto key = std::make_tuple(face.file, face.index, face.embolden, face.slant, line_height, stand_in_ascender);
  if (auto it = c.fonts.find(key); it != c.fonts.end()) return it->second.get();
  std::unique_ptr<Font>& slot = c.fonts[key];
  FT_Library library = library_locked(c);
  if (library == nullptr) return nullptr;
  FT_Face ft = nullptr;
  if (FT_New_Face(library, face.file.c_str(), face.index, &ft) != 0) return nullptr;
  if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
    FT_Done_Face(ft);
    return nullptr;
  }
  slot = std::make_unique<Font>(ft, face, line_height, c.lock, stand_in_ascender);
  return slot.get();
}

}  // namespace

Font::Font(FT_FaceRec_* face, const FaceChoice& choice, int line_height, std::mutex& lock, int stand_in_ascender)
    : face_(face),
      file_(choice.file),
      index_(choice.index),
      embolden_(choice.embolden),
      slant_(choice.slant),
      bold_(choice.embolden || (face->style_flags & FT_STYLE_FLAG_BOLD)),
      italic_(choice.slant || (face->style_flags & FT_STYLE_FLAG_ITALIC)),
      stand_in_(stand_in_ascender > 0),
      lock_(lock) {
  FontSize& s = size_;
  s.line_height = line_height;
  int em;
  if (stand_in_) {
    s.ascender = std::min(stand_in_ascender, line_height);
    s.descender = line_height - s.ascender;
    em = em_for_rows(face_, s.ascender, s.descender);
  } else {
    em = em_for_line_height(face_, line_height);
  }
  FT_Set_Pixel_Sizes(face_, 0, FT_UInt(em));
  const int upem = std::max<int>(face_->units_per_EM, 1);
  s.em = em;
  if (!stand_in_) {
    s.descender = std::min(line_height, ceil_scaled(std::max<long>(-face_->descender, 0), em, upem));
    s.ascender = line_height - s.descender;
  }
  s.max_advance = round_scaled(face_->max_advance_width, em, upem) + (embolden_ ? 1 : 0);
  s.underline_offset = std::max(1, round_scaled(-face_->underline_position, em, upem));
  s.underline_thickness = std::max(1, round_scaled(face_->underline_thickness, em, upem));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF) {
    s.average_width = round_scaled(os2->xAvgCharWidth, em, upem);
    s.x_height = os2->version >= 2 ? round_scaled(os2->sxHeight, em, upem) : 0;
    s.strikeout_offset = round_scaled(os2->yStrikeoutPosition, em, upem);
    s.strikeout_thickness = std::max(1, round_scaled(os2->yStrikeoutSize, em, upem));
  }
  if (s.x_height == 0) s.x_height = (em + 1) / 2;
  if (s.average_width == 0) s.average_width = (em + 1) / 2;
  if (s.strikeout_offset == 0) s.strikeout_offset = (s.x_height + 1) / 2;
  s.family = face_->family_name ? face_->family_name : "";
  s.face = s.family;
  if (face_->style_name && std::string(face_->style_name) != "Regular") s.face += std::string(" ") + face_->style_name;
  if (embolden_) s.face += " Bold";
  if (slant_) s.face += " Italic";
}

Font::~Font() { close_face_locked(); }

void Font::close_face_locked() {
  if (face_ != nullptr) FT_Done_Face(face_);
  face_ = nullptr;
}

bool Font::face_open_locked() {
  FT_Library library = library_locked(cache());
  if (face_ != nullptr || library == nullptr) return face_ != nullptr;
  // The same file at the same size renders the same glyphs as before it was closed.
  if (FT_New_Face(library, file_.c_str(), index_, &face_) != 0) {
    face_ = nullptr;
    return false;
  }
  FT_Set_Pixel_Sizes(face_, 0, FT_UInt(size_.em));
  return true;
}

const GlyphRef& Font::glyph_locked(char32_t c) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  // Text of ever new characters (a pipe pouring out every code point) must not grow the
  // table for good: the table starts over, and layouts keep the glyphs they hold.
  if (glyphs_.size() >= kMaxGlyphsPerFont) glyphs_.clear();
  return glyphs_.emplace(c, std::make_shared<const Glyph>(make_glyph_locked(c))).first->second;
}

Glyph Font::make_glyph_locked(char32_t c) {
  if (is_control(c) || !face_open_locked()) return Glyph{};
  const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(c));
  if (index == 0) {
    if (is_invisible_format(c)) return Glyph{};
    if (Font* other = stand_in_locked(c)) return other->render_locked(FT_Get_Char_Index(other->face_, FT_ULong(c)));
  }
  return render_locked(index);  // index 0 is the face's missing-glyph box
}

Font* Font::stand_in_locked(char32_t c) {
  if (stand_in_) return nullptr;
  const std::optional<FaceChoice> choice = fallback_face(size_.family, bold_, italic_, c);
  if (!choice) return nullptr;
  Font* other = open_font_locked(cache(), *choice, size_.line_height, std::max(1, size_.ascender));
  // fontconfig's coverage and the face's own character map may disagree.
  if (other == nullptr || !other->face_open_locked() || FT_Get_Char_Index(other->face_, FT_ULong(c)) == 0)
    return nullptr;
  return other;
}

Glyph Font::render_locked(unsigned index) {
  Glyph g;
  FT_GlyphSlot slot = face_->glyph;
  if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_Pos extra = 0;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (slant_) {
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (embolden_) {
      extra = embolden_strength(size_.em);
      FT_Outline_EmboldenXY(&slot->outline, extra, 0);
    }
  }
  g.advance = int((slot->advance.x + extra + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    const FT_Bitmap& b = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(b.width);
    g.rows = int(b.rows);
    g.coverage.resize(size_t(g.width) * g.rows);
    for (int r = 0; r < g.rows; ++r) {
      const unsigned char* src = b.buffer + std::ptrdiff_t(r) * b.pitch;
      std::copy(src, src + g.width, g.coverage.begin() + std::ptrdiff_t(r) * g.width);
    }
  }
  return g;
}

void Font::glyphs(std::u32string_view text, std::vector<GlyphRef>& out) {
  std::lock_guard guard(lock_);
  out.clear();
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(glyph_locked(c));
  after_text_locked(cache());
}

int Font::width(std::u32string_view text) {
  std::lock_guard guard(lock_);
  int w = 0;
  for (char32_t c : text) w += glyph_locked(c)->advance;
  after_text_locked(cache());
  return w;
}

Font* open_font(const FaceChoice& face, int line_height) {
  if (face.file.empty()) return nullptr;
  FontCache& c = cache();
  std::lock_guard guard(c.lock);
  return open_font_locked(c, face, std::clamp(line_height, 1, kMaxLineHeight), 0);
}

Font* default_font() { return open_font(choose_face("Helv", false, false), 13); }

bool freetype_in_use() {
  FontCache& c = cache();
  std::lock_guard guard(c.lock);
  return c.library != nullptr;
}

}  // namespace tvx::gpi
