// Painting the clock: borders after an erase request, then the time in large digits (or
// the 12-hour hour, mark and minutes), the day in small digits and the month's cell. The
// panel is never cleared: each glyph and cell overwrites what was there.
#include "clock/clock_window.h"
#include "clock/layout.h"
#include "library/tavix.h"
#include "platform/dos/datetime.h"
#include "platform/win/win.h"

namespace tvx::clk {
namespace {

HBITMAP strip_for(const ClockState& s) {
  return s.strips[(s.settings.large ? 1 : 0) + (s.settings.monochrome ? 2 : 0)];
}

// Copies w x h pixels of the strip from (source_x, 0) to the box.
void copy_from_strip(HPS hps, HBITMAP strip, LONG source_x, const Box& to) {
  const POINTL points[3] = {{to.x1, to.y1}, {to.x2, to.y2}, {source_x, 0}};
  GpiWCBitBlt(hps, strip, 3, points, ROP_SRCCOPY, BBO_IGNORE);
}

void draw_borders(HPS hps, bool large, bool seconds) {
  const Box outer = outer_border(large, seconds);
  const Box inner = panel(large, seconds);
  TVX_BORDER(hps, outer.x1, outer.y1, outer.x2, outer.y2, 1, CLR_DARKGRAY, 1);
  TVX_BORDER(hps, inner.x1, inner.y1, inner.x2, inner.y2, 0, CLR_BLACK, 0);
}

}  // namespace

void paint_clock(ClockState& s) {
  const Settings& set = s.settings;
  const bool large = set.large, seconds = set.seconds;
  const USHORT variant = set.monochrome ? 1 : 0, size = large ? 1 : 0;
  HPS hps = WinBeginPaint(s.client, NULLHANDLE, nullptr);
  if (s.erase) {
    s.erase = false;
    draw_borders(hps, large, seconds);
  }
  DATETIME now{};
  DosGetDateTime(&now);
  const FaceText face = face_text(now, set.twelve_hour);
  const char* text = face.text.data();
  const POINTL time = time_origin();
  HBITMAP strip = strip_for(s);
  if (!set.twelve_hour) {
    TVX_LARGEDIGITS(hps, time.x, time.y, text, variant, size, seconds ? 8 : 5);
  } else {
    TVX_LARGEDIGITS(hps, time.x, time.y, text, variant, size, 2);
    copy_from_strip(hps, strip, mark_source_x(large, face.mark), mark_box(large));
    const POINTL minutes = minutes_origin_12h(large);
    TVX_LARGEDIGITS(hps, minutes.x, minutes.y, text + 3, variant, size, seconds ? 5 : 2);
  }
  const POINTL day = day_origin(large, seconds);
  TVX_SMALLDIGITS(hps, day.x, day.y, text + 8, variant, size, 0);
  copy_from_strip(hps, strip, month_cell_x(large, now.month), month_box(large, seconds));
  WinEndPaint(hps);
}

}  // namespace tvx::clk
