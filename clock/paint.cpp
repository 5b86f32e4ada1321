// Painting the clock: borders after an erase request, then the time in large digits (or
// the 12-hour hour, mark and minutes), the day in small digits and the month's cell. The
// panel is never cleared: each glyph and cell overwrites what was there. All of it goes
// through the canvas, which leaves out what is already there and copies the rest to the
// window in one piece.
#include "clock/clock_window.h"
#include "clock/layout.h"
#include "clock/tvx_clock_res.h"
#include "library/tavix.h"
#include "platform/dos/datetime.h"
#include "platform/gpi/gpi.h"
#include "platform/win/win.h"

namespace tvx::clk {
namespace {

// The month strip of the face's size and colours, loaded at its first use: most clocks
// only ever show one of the four.
HBITMAP strip_for(ClockState& s) {
  const int i = (s.settings.large ? 1 : 0) + (s.settings.monochrome ? 2 : 0);
  if (!s.strips[i]) {
    const Metrics& m = metrics(s.settings.large);
    s.strips[i] = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, IDB_MONTHS_SMALL + i, 12 * m.month_width, m.month_height);
  }
  return s.strips[i];
}

// Where the cells lie depends on these three settings only.
int layout_of(const Settings& s) { return (s.large ? 1 : 0) | (s.seconds ? 2 : 0) | (s.twelve_hour ? 4 : 0); }

void draw_borders(HPS hps, bool large, bool seconds) {
  const Box outer = outer_border(large, seconds);
  const Box inner = panel(large, seconds);
  TVX_BORDER(hps, outer.x1, outer.y1, outer.x2, outer.y2, 1, CLR_DARKGRAY, 1);
  TVX_BORDER(hps, inner.x1, inner.y1, inner.x2, inner.y2, 0, CLR_BLACK, 0);
}

// As TVX_LARGEDIGITS and TVX_SMALLDIGITS draw `length` characters, one glyph at a time.
void large_digits(Canvas& c, POINTL at, const char* text, LONG length, USHORT variant, bool large) {
  const Metrics& m = metrics(large);
  for (LONG i = 0; i < length; ++i) {
    c.glyph(true, at.x + i * m.digit_width, at.y, text[i], variant, large ? 1 : 0, m.digit_width, m.digit_height);
  }
}

void small_digits(Canvas& c, POINTL at, const char* text, LONG length, USHORT variant, bool large) {
  const Metrics& m = metrics(large);
  for (LONG i = 0; i < length; ++i) {
    c.glyph(false, at.x + i * m.small_advance, at.y, text[i], variant, large ? 1 : 0, m.small_width, m.small_height);
  }
}

}  // namespace

void paint_clock(ClockState& s) {
  const Settings& set = s.settings;
  const bool large = set.large, seconds = set.seconds;
  const USHORT variant = set.monochrome ? 1 : 0;
  RECTL update{};
  const HPS window = WinBeginPaint(s.client, NULLHANDLE, &update);
  const HPS hps = s.canvas.begin(window, layout_of(set));
  if (s.erase) {
    s.erase = false;
    draw_borders(hps, large, seconds);
    s.canvas.redraw_all();
  }
  DATETIME now{};
  DosGetDateTime(&now);
  const FaceText face = face_text(now, set.twelve_hour);
  const char* text = face.text.data();
  HBITMAP strip = strip_for(s);
  if (!set.twelve_hour) {
    large_digits(s.canvas, time_origin(), text, seconds ? 8 : 5, variant, large);
  } else {
    large_digits(s.canvas, time_origin(), text, 2, variant, large);
    s.canvas.strip_part(strip, mark_source_x(large, face.mark), mark_box(large));
    large_digits(s.canvas, minutes_origin_12h(large), text + 3, seconds ? 5 : 2, variant, large);
  }
  small_digits(s.canvas, day_origin(large, seconds), text + 8, 2, variant, large);
  s.canvas.strip_part(strip, month_cell_x(large, now.month), month_box(large, seconds));
  s.canvas.end(window, update);
  WinEndPaint(window);
}

}  // namespace tvx::clk
