// Fonts for text output: face names resolved to font files through fontconfig (or one
// file forced by TVX_FONT_FILE), opened with FreeType at the pixel size that gives the
// wanted line height, with every glyph rendered once and kept. Thread-safe.
#pragma once

#include <cstdint>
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

// One rendered character. The bitmap's top-left pixel sits `left` columns right of the
// pen and `top` - 1 rows above the baseline row; rows are stored top first.
struct Glyph {
  int left = 0, top = 0;
  int width = 0, rows = 0;
  int advance = 0;  // pixels from this pen position to the next
  std::vector<uint8_t> coverage;
};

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

// One face at one pixel size. Glyph rendering and lookups take the font cache's lock,
// which also guards FreeType (its faces are not thread-safe).
class Font {
 public:
  Font(FT_FaceRec_* face, const FaceChoice& choice, int line_height, std::mutex& lock);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontSize& size() const { return size_; }
  // The glyphs of `text`, rendered on first use; the pointers stay valid for good.
  void glyphs(std::u32string_view text, std::vector<const Glyph*>& out);
  // Sum of the advances of `text`.
  int width(std::u32string_view text);

 private:
  const Glyph& glyph_locked(char32_t c);

  FT_FaceRec_* face_;
  bool embolden_, slant_;
  std::mutex& lock_;
  FontSize size_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The font of a face at a line height in pixels (1..256); null when the file cannot be
// used. Fonts are kept for the life of the process.
Font* open_font(const FaceChoice& face, int line_height);
// "Helv" at 13 pixels: the font of a space without a logical font.
Font* default_font();

}  // namespace tvx::gpi
