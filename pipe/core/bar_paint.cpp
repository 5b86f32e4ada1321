// Painting the bar: the raised outer frame, each cell's sunken panel and its text in the
// cell font and the colours its rules choose.
#include <cstring>

#include "pipe/core/cell_colors.h"
#include "pipe/core/monitor.h"
#include "platform/win/win.h"

namespace tvx::pipe {

namespace {

// The cell font's local id. It is created before each text draw and deleted right after, so no
// font stays selected in the presentation space.
constexpr LONG kCellFont = 1;

// The panel spans y 3 to height+2. The text is centred on height/2+3 and clipped to x
// left+1..left+width-2 and y 4..height+1. For example, with a cell height of 14 the text centre is
// at y 10.
void paint_cell(Monitor& m, HPS hps, size_t i, LONG left, bool border) {
  const CELL& cell = m.cells[i];
  const CellColors colors = effective_colors(cell, m.settings.textcolor, m.settings.cellcolor);
  const LONG height = cell_height(m);
  if (border) TVX_BORDER(hps, left, 3, left + cell.width - 1, height + 2, 0, colors.back, 0);
  // A cell with empty text gets only its panel.
  if (cell.text[0] == '\0') return;
  FATTRS& font = m.settings.pipe_font;
  // The code page is read from the presentation space on each draw, so the logical font matches
  // it.
  font.usCodePage = static_cast<USHORT>(GpiQueryCp(hps));
  GpiCreateLogFont(hps, nullptr, kCellFont, &font);
  GpiSetCharSet(hps, kCellFont);
  GpiSetColor(hps, colors.text);
  GpiSetTextAlignment(hps, TA_LEFT, TA_HALF);
  GpiSetBackColor(hps, colors.back);
  const POINTL start{left + 1, height / 2 + 3};
  const RECTL clip{left + 1, 4, left + cell.width - 2, height + 1};
  GpiCharStringPosAt(hps, &start, &clip, CHS_OPAQUE | CHS_CLIP, static_cast<LONG>(std::strlen(cell.text)), cell.text,
                     nullptr);
  // The default character set is restored before the id is deleted, because an id still in use
  // cannot be released.
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, kCellFont);
}

}  // namespace

// The outer frame is drawn only when WM_ERASEBACKGROUND set frame_due, and the flag is cleared at
// once. Cells start at x 4. Hidden cells (width 0) are skipped and add nothing to the running left
// edge.
void paint_bar(Monitor& m) {
  HPS hps = WinBeginPaint(m.client, NULLHANDLE, nullptr);
  if (!hps) return;
  if (m.bar.frame_due) {
    m.bar.frame_due = false;
    TVX_BORDER(hps, 0, 0, bar_width(m) - 1, bar_height(m) - 1, 1, CLR_DARKGRAY, 1);
  }
  LONG left = 4;
  for (size_t i = 0; i < m.cells.size(); ++i) {
    if (m.cells[i].width != 0) paint_cell(m, hps, i, left, true);
    left += m.cells[i].width;
  }
  WinEndPaint(hps);
}

// Paints outside WM_PAINT by taking its own presentation space. An index past the end or a hidden
// cell is ignored, and the left edge comes from cell_left.
void repaint_cell(Monitor& m, size_t i, bool border) {
  if (i >= m.cells.size() || m.cells[i].width == 0) return;
  HPS hps = WinGetPS(m.client);
  if (!hps) return;
  paint_cell(m, hps, i, cell_left(m, i), border);
  WinReleasePS(hps);
}

}  // namespace tvx::pipe
