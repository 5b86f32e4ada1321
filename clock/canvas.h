// The clock's face kept off the screen between paints. The painter draws each glyph and
// strip cell through the canvas, which skips what already sits there unchanged and copies
// to the window only the area that did change: one small rectangle a second for the
// display instead of a dozen (each of them a round trip to an X server).
#pragma once

#include <cstdint>
#include <vector>

#include "clock/layout.h"
#include "platform/base/types.h"

namespace tvx::clk {

class Canvas {
 public:
  Canvas() = default;
  ~Canvas() { close(); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // A memory bitmap of width x height pixels; without one, paints go straight to the window.
  void open(LONG width, LONG height);
  void close();

  // Starts a paint of the given layout (any number naming where the cells lie; another
  // layout than the last one draws every cell again) and returns where to draw.
  HPS begin(HPS window, int layout);
  // The whole face is drawn again after this (borders and panel were drawn over the cells).
  void redraw_all();
  // One glyph of the large or small digit font; a box of a strip bitmap.
  void glyph(bool large_font, LONG x, LONG y, char c, USHORT variant, USHORT size, LONG width, LONG height);
  void strip_part(HBITMAP strip, LONG source_x, const Box& to);
  // Ends the paint: copies to the window what changed within update (right and top
  // outside), or all of update after redraw_all().
  void end(HPS window, const RECTL& update);

 private:
  enum class Kind { LargeGlyph, SmallGlyph, Strip };
  struct Cell {
    LONG x, y;
    Kind kind;
    uintptr_t source;  // the glyph's variant and size, or the strip bitmap
    uintptr_t part;    // the glyph's character, or the strip's source x
    bool operator==(const Cell&) const = default;
  };
  // True when the cell at (c.x, c.y) holds c already; otherwise records it.
  bool holds(const Cell& c);
  void changed(LONG x1, LONG y1, LONG x2, LONG y2);

  HDC dc_ = NULLHANDLE;
  HPS ps_ = NULLHANDLE;
  HBITMAP bitmap_ = NULLHANDLE;
  HPS target_ = NULLHANDLE;
  int layout_ = -1;
  bool all_ = false;
  std::vector<Cell> cells_;
  RECTL changes_{0, 0, 0, 0};
};

}  // namespace tvx::clk
