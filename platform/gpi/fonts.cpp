// Logical fonts of a presentation space: created from font attributes under a local id,
// selected, deleted, and their metrics. The faces and glyphs live in the font cache.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gpi/fontcache.h"
#include "platform/gpi/registry.h"

namespace tvx::gpi {

namespace {

constexpr LONG kDefaultLineHeight = 13;
constexpr LONG kMaxLineHeight = 256;

void copy_name(CHAR (&to)[32], const std::string& from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from.data(), std::min(from.size(), sizeof to - 1));
}

}  // namespace

LogicalFont current_font(const PresentationSpace& ps) {
  if (auto it = ps.fonts.find(ps.charset); it != ps.fonts.end()) return it->second;
  LogicalFont f;
  f.font = default_font();
  return f;
}

}  // namespace tvx::gpi

using namespace tvx::gpi;

LONG GpiCreateLogFont(HPS hps, const char*, LONG lcid, const FATTRS* attrs) {
  if (attrs == nullptr || lcid < 1 || lcid > 254) return GPI_ERROR;
  // The face name may fill its field without an ending zero.
  const std::string face(attrs->szFacename, strnlen(attrs->szFacename, sizeof attrs->szFacename));
  const bool bold = attrs->fsSelection & FATTR_SEL_BOLD;
  const bool italic = attrs->fsSelection & FATTR_SEL_ITALIC;
  // Line heights from settings files are taken as far as they make sense: none or a
  // negative one gives the default, a huge one the largest we render.
  LONG height = attrs->lMaxBaselineExt;
  if (height <= 0) height = kDefaultLineHeight;
  height = std::min(height, kMaxLineHeight);
  // Resolving and opening may be slow (fontconfig); the registry is not locked meanwhile.
  const FaceChoice choice = choose_face(face, bold, italic);
  Font* font = open_font(choice, int(height));
  if (font == nullptr) return GPI_ERROR;
  LockedSpace ps(hps);
  if (!ps) return GPI_ERROR;
  LogicalFont& lf = ps->fonts[lcid];
  lf.font = font;
  lf.underscore = attrs->fsSelection & FATTR_SEL_UNDERSCORE;
  lf.strikeout = attrs->fsSelection & FATTR_SEL_STRIKEOUT;
  return choice.matched ? FONT_MATCH : FONT_DEFAULT;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid) {
  LockedSpace ps(hps);
  if (!ps || (lcid != LCID_DEFAULT && ps->fonts.count(lcid) == 0)) return FALSE;
  ps->charset = lcid;
  return TRUE;
}

LONG GpiQueryCharSet(HPS hps) {
  LockedSpace ps(hps);
  return ps ? ps->charset : GPI_ALTERROR;
}

BOOL GpiDeleteSetId(HPS hps, LONG lcid) {
  LockedSpace ps(hps);
  if (!ps || ps->fonts.erase(lcid) == 0) return FALSE;
  if (ps->charset == lcid) ps->charset = LCID_DEFAULT;
  return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG length, FONTMETRICS* metrics) {
  LockedSpace ps(hps);
  if (!ps || metrics == nullptr || length <= 0) return FALSE;
  const Font* font = current_font(*ps).font;
  if (font == nullptr) return FALSE;
  const FontSize& s = font->size();
  FONTMETRICS fm{};
  copy_name(fm.szFamilyname, s.family);
  copy_name(fm.szFacename, s.face);
  fm.lEmHeight = s.em;
  fm.lXHeight = s.x_height;
  fm.lMaxAscender = s.ascender;
  fm.lMaxDescender = s.descender;
  fm.lInternalLeading = std::max(0, s.line_height - s.em);
  fm.lExternalLeading = 0;
  fm.lAveCharWidth = s.average_width;
  fm.lMaxCharInc = s.max_advance;
  fm.lMaxBaselineExt = s.line_height;
  fm.fsType = 0;
  fm.fsDefn = FM_DEFN_OUTLINE;
  std::memcpy(metrics, &fm, std::min(size_t(length), sizeof fm));
  return TRUE;
}
