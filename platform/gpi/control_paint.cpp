// The painter of the platform's own controls: text placed in a rectangle (several lines,
// mnemonic marks) and 3-D bevels, drawn with a space's current font and colours.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gpi/text_layout.h"
#include "platform/gpi/utf8.h"

namespace tvx::gpi {

namespace {

// Text split into lines with the mnemonic marks taken out; `mark_line` is -1 without one.
struct Lines {
  std::vector<std::u32string> lines{1};
  int mark_line = -1;
  size_t mark_index = 0;
};

Lines split(std::string_view text, unsigned flags) {
  const std::u32string chars = decode_text(text.data(), text.size());
  Lines out;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == U'\n') {
      out.lines.emplace_back();
    } else if (c == U'\r') {
      continue;
    } else if (c == U'~' && (flags & TEXT_MNEMONIC) && i + 1 < chars.size() && chars[i + 1] != U'\n') {
      ++i;
      if (chars[i] != U'~' && out.mark_line < 0) {
        out.mark_line = int(out.lines.size() - 1);
        out.mark_index = out.lines.back().size();
      }
      out.lines.back().push_back(chars[i]);
    } else {
      out.lines.back().push_back(c);
    }
  }
  return out;
}

}  // namespace

SIZEL text_extent(HPS hps, std::string_view text, unsigned flags) {
  LockedSpace ps(hps);
  Font* font = ps ? current_font(*ps).font : nullptr;
  if (font == nullptr) return SIZEL{0, 0};
  const Lines lines = split(text, flags);
  LONG widest = 0;
  for (const std::u32string& line : lines.lines) widest = std::max<LONG>(widest, font->width(line));
  return SIZEL{widest, LONG(lines.lines.size()) * font->size().line_height};
}

bool draw_text_in(HPS hps, const PixelRect& r, std::string_view text, unsigned flags) {
  LockedSpace ps(hps);
  if (!ps) return false;
  const LogicalFont lf = current_font(*ps);
  if (lf.font == nullptr) return false;
  const Lines lines = split(text, flags);
  const FontSize& s = lf.font->size();
  const int block = int(lines.lines.size()) * s.line_height;
  int top = r.y1;  // just above the first line's box
  if (flags & TEXT_BOTTOM)
    top = r.y0 + block;
  else if (flags & TEXT_VCENTER)
    top = r.y1 - (r.height() - block) / 2;

  Painter p(target_of(ps.registry(), *ps));
  p.restrict(r);
  const Pixel color = color_value(ps->chars.color);
  for (size_t n = 0; n < lines.lines.size(); ++n) {
    const auto l = lay_out_text(lf.font, lines.lines[n], TA_LEFT, TA_TOP);
    int x = r.x0;
    if (flags & TEXT_RIGHT)
      x = r.x1 - l->width;
    else if (flags & TEXT_HCENTER)
      x = r.x0 + (r.width() - l->width) / 2;
    const int y = top - int(n) * s.line_height;
    draw_text_layout(p, *l, lf, x, y, color, FM_OVERPAINT);
    if (int(n) == lines.mark_line && lines.mark_index < l->glyphs.size()) {
      int from = x;
      for (size_t i = 0; i < lines.mark_index; ++i) from += l->advances[i];
      const int row = y + l->baseline - s.underline_offset;
      p.fill(PixelRect{from, row - s.underline_thickness + 1, from + l->advances[lines.mark_index], row + 1}, color);
    }
  }
  return true;
}

bool draw_bevel(HPS hps, const PixelRect& r, LONG light, LONG dark, int width) {
  LockedSpace ps(hps);
  if (!ps || !is_color(light) || !is_color(dark)) return false;
  Painter p(target_of(ps.registry(), *ps));
  const Pixel lit = color_value(light), shade = color_value(dark);
  // Ring k: the light edges stop one pixel short, so the dark ones own the far corners.
  for (int k = 0; k < width && r.width() > 2 * k && r.height() > 2 * k; ++k) {
    const int x0 = r.x0 + k, y0 = r.y0 + k, x1 = r.x1 - k, y1 = r.y1 - k;
    p.fill(PixelRect{x0, y1 - 1, x1 - 1, y1}, lit);      // top
    p.fill(PixelRect{x0, y0 + 1, x0 + 1, y1 - 1}, lit);  // left
    p.fill(PixelRect{x0, y0, x1, y0 + 1}, shade);        // bottom
    p.fill(PixelRect{x1 - 1, y0 + 1, x1, y1}, shade);    // right
  }
  return true;
}

}  // namespace tvx::gpi
