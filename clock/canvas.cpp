// The off-screen face and its record of what each cell holds; see canvas.h.
#include "clock/canvas.h"

#include <algorithm>

#include "library/tavix.h"
#include "platform/gpi/gpi.h"

namespace tvx::clk {

void Canvas::open(LONG width, LONG height) {
  // Closes first, so opening again at a new size releases the old bitmap; any failed step closes
  // everything, leaving paints to go straight to the window.
  close();
  dc_ = DevOpenDC(NULLHANDLE, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  SIZEL size{width, height};
  ps_ = dc_ ? GpiCreatePS(NULLHANDLE, dc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC) : NULLHANDLE;
  const BITMAPINFOHEADER2 header{sizeof(BITMAPINFOHEADER2), ULONG(width), ULONG(height), 1, 32};
  bitmap_ = ps_ ? GpiCreateBitmap(ps_, &header, 0, nullptr, nullptr) : NULLHANDLE;
  if (!bitmap_ || GpiSetBitmap(ps_, bitmap_) == HBM_ERROR) close();
}

void Canvas::close() {
  // The bitmap is taken out of the presentation space before it is deleted; layout -1 and no cells
  // make the next paint draw every cell.
  if (ps_ && bitmap_) GpiSetBitmap(ps_, NULLHANDLE);
  if (bitmap_) GpiDeleteBitmap(bitmap_);
  if (ps_) GpiDestroyPS(ps_);
  if (dc_) DevCloseDC(dc_);
  bitmap_ = ps_ = dc_ = NULLHANDLE;
  cells_.clear();
  layout_ = -1;
}

HPS Canvas::begin(HPS window, int layout) {
  // Without a bitmap, cells are cleared and all_ is set, so every cell is drawn straight on the
  // window.
  target_ = bitmap_ ? ps_ : window;
  if (layout != layout_ || !bitmap_) cells_.clear();
  layout_ = layout;
  all_ = !bitmap_;
  changes_ = RECTL{0, 0, 0, 0};
  return target_;
}

void Canvas::redraw_all() {
  cells_.clear();
  all_ = true;
}

bool Canvas::holds(const Cell& cell) {
  // Looks up by position only: a differing cell at the same place is overwritten and reported as
  // not held.
  for (Cell& c : cells_) {
    if (c.x != cell.x || c.y != cell.y) continue;
    if (c == cell) return true;
    c = cell;
    return false;
  }
  cells_.push_back(cell);
  return false;
}

void Canvas::changed(LONG x1, LONG y1, LONG x2, LONG y2) {
  // Takes inclusive corners and stores right and top exclusive: changed(10,5,19,14) on an empty
  // area gives {10,5,20,15}, and then changed(30,5,39,14) widens it to {10,5,40,15}.
  if (changes_.xRight <= changes_.xLeft) {
    changes_ = RECTL{x1, y1, x2 + 1, y2 + 1};
    return;
  }
  changes_ = RECTL{std::min(changes_.xLeft, x1), std::min(changes_.yBottom, y1), std::max(changes_.xRight, x2 + 1),
                   std::max(changes_.yTop, y2 + 1)};
}

void Canvas::glyph(bool large_font, LONG x, LONG y, char c, USHORT variant, USHORT size, LONG width, LONG height) {
  // Variant sits above the low 8 bits of size (variant 2, size 3 gives 0x203); the character is
  // widened as an unsigned byte.
  const Cell cell{x, y, large_font ? Kind::LargeGlyph : Kind::SmallGlyph, uintptr_t(variant) << 8 | size,
                  uintptr_t(uint8_t(c))};
  if (holds(cell)) return;
  const char text[2] = {c, 0};
  if (large_font) {
    TVX_LARGEDIGITS(target_, x, y, text, variant, size, 1);
  } else {
    TVX_SMALLDIGITS(target_, x, y, text, variant, size, 1);
  }
  changed(x, y, x + width - 1, y + height - 1);
}

void Canvas::strip_part(HBITMAP strip, LONG source_x, const Box& to) {
  // The cell is keyed on the destination's lower-left corner.
  if (holds(Cell{to.x1, to.y1, Kind::Strip, strip, uintptr_t(source_x)})) return;
  const POINTL points[3] = {{to.x1, to.y1}, {to.x2, to.y2}, {source_x, 0}};
  GpiWCBitBlt(target_, strip, 3, points, ROP_SRCCOPY, BBO_IGNORE);
  changed(to.x1, to.y1, to.x2, to.y2);
}

void Canvas::end(HPS window, const RECTL& update) {
  if (target_ == window) return;
  RECTL r = update;
  // With nothing changed, changes_ stays {0,0,0,0}, the intersection comes out empty, and nothing
  // is copied.
  if (!all_) {
    r = RECTL{std::max(r.xLeft, changes_.xLeft), std::max(r.yBottom, changes_.yBottom),
              std::min(r.xRight, changes_.xRight), std::min(r.yTop, changes_.yTop)};
  }
  if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return;
  const POINTL points[3] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}, {r.xLeft, r.yBottom}};
  GpiBitBlt(window, ps_, 3, points, ROP_SRCCOPY, BBO_IGNORE);
}

}  // namespace tvx::clk
