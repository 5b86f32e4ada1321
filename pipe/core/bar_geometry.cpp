// The bar's geometry: cell heights, widths and places, and laying the frame out when they
// change (the grow direction decides which edge stays).
#include <algorithm>
#include <cstring>

#include "pipe/core/monitor.h"
#include "platform/win/win.h"

namespace tvx::pipe {

namespace {

constexpr LONG kCellFont = 1;
// Heights beyond a screen's come only from a hand-written file (baseline or custom size);
// they are kept in the file but laid out at most this tall.
constexpr LONG kMaxCellHeight = 1024;

LONG clamp_height(int64_t h) { return static_cast<LONG>(std::clamp<int64_t>(h, 1, kMaxCellHeight)); }

LONG saturate(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

LONG cell_height(const Monitor& m) { return m.bar.heights[m.settings.size & 3]; }

LONG bar_height(const Monitor& m) { return cell_height(m) + 6; }

LONG bar_width(const Monitor& m) {
  int64_t w = 8;
  for (const CELL& c : m.cells.cells()) w += c.width;
  return saturate(w);
}

LONG cell_left(const Monitor& m, size_t i) {
  int64_t x = 4;
  for (size_t k = 0; k < i && k < m.cells.size(); ++k) x += m.cells[k].width;
  return saturate(x);
}

int cell_at(const Monitor& m, LONG x) {
  int64_t left = 4;
  for (size_t i = 0; i < m.cells.size(); ++i) {
    const LONG w = m.cells[i].width;
    if (w != 0 && left <= x && x < left + w) return static_cast<int>(i);
    left += w;
  }
  return -1;
}

SIZEL bar_size(const Monitor& m) { return {bar_width(m), bar_height(m)}; }

// Positions a display can address (X11 coordinates are 16-bit); farther ones come only from
// a hand-written file and would overflow the window system's arithmetic.
LONG addressable(LONG coordinate) {
  constexpr LONG kMaxCoordinate = 32767;
  return std::clamp(coordinate, -kMaxCoordinate, kMaxCoordinate);
}

void layout(Monitor& m, LONG d) {
  hide_description(m);
  SWP swp;
  if (!m.frame || !WinQueryWindowPos(m.frame, &swp)) return;
  m.bar.heights[2] = clamp_height(int64_t{m.settings.pipe_font.lMaxBaselineExt} + 4);
  m.bar.heights[3] = clamp_height(m.settings.customsize);
  LONG x = swp.x;
  if (d != 0 && m.settings.orientation == 0) x = saturate(int64_t{x} - d);
  WinSetWindowPos(m.frame, HWND_TOP, x, swp.y, bar_width(m), bar_height(m),
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  WinInvalidateRect(m.frame, nullptr, TRUE);
}

LONG text_width(Monitor& m, const char* text) {
  HPS hps = WinGetPS(m.client);
  if (!hps) return 0;
  FATTRS& font = m.settings.pipe_font;
  font.usCodePage = static_cast<USHORT>(GpiQueryCp(hps));
  GpiCreateLogFont(hps, nullptr, kCellFont, &font);
  GpiSetCharSet(hps, kCellFont);
  GpiSetTextAlignment(hps, TA_LEFT, TA_BOTTOM);
  POINTL box[TXTBOX_COUNT] = {};
  GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, kCellFont);
  WinReleasePS(hps);
  return box[TXTBOX_TOPRIGHT].x;
}

void update_cell_width(Monitor& m, size_t i) {
  CELL& cell = m.cells[i];
  const LONG width = cell.text[0] != '\0' ? text_width(m, cell.text) + 4 : 0;
  const LONG d = width - cell.width;
  if (d == 0 || (d < 0 && (cell.flags & CELL_LAZYSHRINK) && cell.work->shrinkcount.load() != 0)) {
    repaint_cell(m, i, false);
    return;
  }
  cell.work->shrinkcount.store(10);
  cell.width += d;
  layout(m, d);
}

}  // namespace tvx::pipe
