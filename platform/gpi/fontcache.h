// Fonts for text output: face names resolved to font files through fontconfig (or one
// file forced by TVX_FONT_FILE), opened with FreeType at the pixel size that gives the
// wanted line height, with glyphs rendered once and kept. A character the face lacks is
// drawn from the face fontconfig puts in for it. Once a run of texts needed no new glyph,
// FreeType is let go (faces closed, library unloaded) and loaded again for the next new
// character. Thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace tvx::gpi {

struct FaceChoice {
  std::string file;
  int index = 0;          // face within the file
  bool embolden = false;  // bold was asked for and the file is not bold: thicken strokes
  bool slant = false;     // italic was asked for and the file is upright: shear
  bool matched = false;   // found under the asked name (or its usual stand-in)
};

// The face for a name and style, remembered per name. TVX_FONT_FILE, read on first use,
// replaces every face with that one file.
FaceChoice choose_face(const std::string& name, bool bold, bool italic);
// The mapping alone ("Helv" -> a Helvetica-like sans, "Courier" -> a mono face, "Tms Rmn"
// -> a serif, others by name through fontconfig, falling back to sans); no cache, no override.
FaceChoice match_face(const std::string& name, bool bold, bool italic);
// The file of a Liberation family ("Liberation Sans", "Liberation Mono", "Liberation Serif")
// in the style asked for, found in its package's folder without asking fontconfig; nullopt
// for other families or when the package is not installed.
std::optional<FaceChoice> packaged_face(const std::string& family, bool bold, bool italic);
// The face that draws `c` in place of `family`, which lacks it, in the same style: the
// first outline face with the character in fontconfig's order for that family and style
// (sorted once per family and style); nullopt when no installed face has it.
std::optional<FaceChoice> fallback_face(const std::string& family, bool bold, bool italic, char32_t c);

// One rendered character. The bitmap's top-left pixel sits `left` columns right of the
// pen and `top` - 1 rows above the baseline row; rows are stored top first.
struct Glyph {
  int left = 0, top = 0;
  int width = 0, rows = 0;
  int advance = 0;  // pixels from this pen position to the next
  std::vector<uint8_t> coverage;
};
// Text layouts hold their glyphs by reference, so a font may drop glyphs meanwhile.
using GlyphRef = std::shared_ptr<const Glyph>;

// Distinct characters a font keeps rendered; past this its glyphs are made again as used.
inline constexpr size_t kMaxGlyphsPerFont = 4096;

// Pixel measures of a font. ascender + descender = line_height exactly: every glyph row
// of ordinary text lies in the ascender rows above the baseline or the descender rows below.
struct FontSize {
  int line_height = 0;
  int em = 0;  // pixels per em
  int ascender = 0, descender = 0;
  int x_height = 0;
  int average_width = 0, max_advance = 0;
  int underline_offset = 1, underline_thickness = 1;  // rows below the baseline
  int strikeout_offset = 0, strikeout_thickness = 1;  // rows above the baseline
  std::string family, face;
};

// Texts in a row measured or drawn from kept glyphs alone after which FreeType is let go.
inline constexpr int kTextsBeforeLettingGo = 64;

// One face at one pixel size. Glyph rendering and lookups take the font cache's lock,
// which also guards FreeType (its faces are not thread-safe). A character the face has
// no glyph for comes from a stand-in face (fallback_face()) opened at a size that fits
// the same rows above and below the baseline, so text stays inside the box measured for
// it; without one it is the face's missing-glyph box, and a format character that only
// steers other characters (joiners, variation selectors) takes no room.
class Font {
 public:
  // `stand_in_ascender` > 0 opens the face as a stand-in for another font's characters:
  // its glyphs fit that many rows above the baseline and the rest of the line below.
  Font(FT_FaceRec_* face, const FaceChoice& choice, int line_height, std::mutex& lock, int stand_in_ascender = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontSize& size() const { return size_; }
  // The glyphs of `text`, rendered on first use.
  void glyphs(std::u32string_view text, std::vector<GlyphRef>& out);
  // Sum of the advances of `text`.
  int width(std::u32string_view text);
  // Closes the FreeType face; the next glyph to render opens it again at the same size.
  // The font cache's lock is held.
  void close_face_locked();

 private:
  bool face_open_locked();
  const GlyphRef& glyph_locked(char32_t c);
  Glyph make_glyph_locked(char32_t c);
  Glyph render_locked(unsigned index);
  Font* stand_in_locked(char32_t c);

  FT_FaceRec_* face_;  // null while let go
  std::string file_;
  int index_;
  bool embolden_, slant_;
  bool bold_, italic_;  // the style asked for, which a stand-in face matches
  bool stand_in_;       // draws for another font: never looks further itself
  std::mutex& lock_;
  FontSize size_;
  std::unordered_map<char32_t, GlyphRef> glyphs_;
};

// The font of a face at a line height in pixels (1..256); null when the file cannot be
// used. Fonts are kept for the life of the process.
Font* open_font(const FaceChoice& face, int line_height);
// "Helv" at 13 pixels: the font of a space without a logical font.
Font* default_font();
// Whether FreeType is loaded for the fonts now.
bool freetype_in_use();
// Unloads FreeType after its last library was done; the next call into it loads it again.
// The font cache's lock is held.
void unload_freetype();

}  // namespace tvx::gpi
