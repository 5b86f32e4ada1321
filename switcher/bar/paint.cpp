// Drawing the bar: the body and the cell borders after an erase, and every cell's image on
// each paint. An image is made at icon size in a scratch bitmap filled with the cell colour
// (the task's icon drawn over it, or the default image centred), then stretched onto the cell.
#include <algorithm>

#include "platform/win/win.h"
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

LONG icon_width() { return WinQuerySysValue(HWND_DESKTOP, SV_CXICON); }

// The image of one task in the scratch space's square (0, 0)-(a, a); returns a.
LONG render_image(SwitcherState& s, HPOINTER icon, LONG cell, LONG color, RECTL& target) {
  LONG a = icon_width();
  const RECTL square{0, 0, a + 2, a + 2};
  WinFillRect(s.scratch_ps, &square, color);
  if (icon) {
    ULONG flag = DP_NORMAL;
    if (int64_t{cell} * 5 < int64_t{a} * 4) {  // a small cell takes the half-size icon
      a /= 2;
      target = {target.xLeft + 1, target.yBottom + 1, target.xRight - 1, target.yTop - 1};
      flag = DP_MINI;
    }
    WinDrawPointer(s.scratch_ps, 0, 0, icon, flag);
    return a;
  }
  a = std::min<LONG>(a, cell - 4);
  const LONG t = (a - 20) >= 0 ? (a - 20) / 2 : -((20 - a + 1) / 2);  // rounded down
  const POINTL points[4] = {{t, t}, {t + 19, t + 19}, {0, 0}, {20, 20}};
  GpiWCBitBlt(s.scratch_ps, s.default_image, 4, points, ROP_SRCPAINT, BBO_IGNORE);
  return a;
}

}  // namespace

bool open_drawing_resources(SwitcherState& s) {
  const HPS hps = WinGetPS(s.client);
  s.default_image = GpiLoadBitmap(hps, NULLHANDLE, IDB_DEFAULT_TASK, 20, 20);
  WinReleasePS(hps);
  s.scratch_dc = DevOpenDC(s.hab, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  SIZEL none{0, 0};
  s.scratch_ps = GpiCreatePS(s.hab, s.scratch_dc, &none, PU_PELS | GPIF_LONG | GPIA_ASSOC);
  const ULONG side = static_cast<ULONG>(icon_width() + 2);
  BITMAPINFOHEADER2 header{sizeof(BITMAPINFOHEADER2), side, side, 1, 8};
  s.scratch_bitmap = GpiCreateBitmap(s.scratch_ps, &header, 0, nullptr, nullptr);
  GpiSetBitmap(s.scratch_ps, s.scratch_bitmap);
  return s.default_image && s.scratch_ps && s.scratch_bitmap;
}

void close_drawing_resources(SwitcherState& s) {
  if (s.scratch_ps) GpiSetBitmap(s.scratch_ps, NULLHANDLE);
  for (HBITMAP* bm : {&s.default_image, &s.scratch_bitmap}) {
    if (*bm) GpiDeleteBitmap(*bm);
    *bm = NULLHANDLE;
  }
  if (s.scratch_ps) GpiDestroyPS(s.scratch_ps);
  if (s.scratch_dc) DevCloseDC(s.scratch_dc);
  s.scratch_ps = NULLHANDLE;
  s.scratch_dc = NULLHANDLE;
}

void paint_bar(SwitcherState& s) {
  const HPS hps = WinBeginPaint(s.client, NULLHANDLE, nullptr);
  const LONG color = TVX_COLORVALUE(s.settings.cell_color);
  const BarGeometry& g = s.geometry;
  const int n = static_cast<int>(std::min<size_t>(g.slots, s.model.task_count()));
  const LONG cell = g.cell;
  if (s.full_redraw) {
    s.full_redraw = false;
    const SIZEL size = g.size();
    TVX_BORDER(hps, 0, 0, size.cx - 1, size.cy - 1, 1, CLR_DARKGRAY, 1);
    for (int k = 0; k < n; ++k) {
      const POINTL b = g.border_corner(k);
      TVX_BORDER(hps, b.x, b.y, b.x + cell - 1, b.y + cell - 1, 0, color, 0);
    }
  }
  for (int k = 0; k < n; ++k) {
    const POINTL at = g.image_origin(k);
    RECTL target{at.x + 1, at.y + 1, at.x + cell - 3, at.y + cell - 3};  // corners inside
    const LONG a = render_image(s, s.model.cells()[static_cast<size_t>(k)].swctl.hwndIcon, cell, color, target);
    if (a <= 0 || target.xRight < target.xLeft || target.yTop < target.yBottom) continue;
    const POINTL points[4] = {{target.xLeft, target.yBottom}, {target.xRight + 1, target.yTop + 1}, {0, 0}, {a, a}};
    GpiBitBlt(hps, s.scratch_ps, 4, points, ROP_SRCCOPY, BBO_IGNORE);
  }
  WinEndPaint(hps);
}

}  // namespace tvx::sw
