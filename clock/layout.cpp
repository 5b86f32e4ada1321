// The clock's geometry and face text; see layout.h.
#include "clock/layout.h"

#include <cstdio>

namespace tvx::clk {
namespace {

// Row 0 is the small size and row 1 the large one, with fields in the order Metrics declares them;
// for example, small is 94 wide with seconds and 26 high.
constexpr Metrics kMetrics[2] = {
    {94, 26, 8, 14, 5, 7, 6, 14, 6, 21},
    {134, 33, 12, 21, 7, 10, 9, 20, 9, 27},
};

// The large size moves the mark and month boxes one pixel up.
LONG size_step(bool large) { return large ? 1 : 0; }

}  // namespace

const Metrics& metrics(bool large) { return kMetrics[large ? 1 : 0]; }

LONG window_width(bool large, bool seconds) {
  const Metrics& m = metrics(large);
  // Hiding seconds drops ":SS", three digit widths: 94 - 3*8 = 70 small, 134 - 3*12 = 98 large.
  return seconds ? m.full_width : m.full_width - 3 * m.digit_width;
}

LONG window_height(bool large) { return metrics(large).height; }

Box outer_border(bool large, bool seconds) {
  return {0, 0, window_width(large, seconds) - 1, window_height(large) - 1};
}

Box panel(bool large, bool seconds) { return {4, 3, window_width(large, seconds) - 5, window_height(large) - 4}; }

RECTL refresh_rect(bool large, bool seconds) {
  // Small with seconds gives {6, 5, 88, 21}: two pixels inside the panel on the left and bottom,
  // with right and top exclusive.
  return {6, 5, window_width(large, seconds) - 6, window_height(large) - 5};
}

POINTL time_origin() { return {8, 6}; }

// Two hour digits plus the mark in the colon's cell: 3*8 + 8 = 32 for the small size.
POINTL minutes_origin_12h(bool large) { return {3 * metrics(large).digit_width + 8, 6}; }

Box mark_box(bool large) {
  const Metrics& m = metrics(large);
  const LONG half = m.height / 2, s = size_step(large);
  // A third of a month cell wide. Small: x 26..29 (14/3 = 4), y 14..19 (half 13, strip 6 high).
  return {2 * m.digit_width + 10, half + 1 + s, 2 * m.digit_width + 9 + m.month_width / 3, half + s + m.month_height};
}

POINTL day_origin(bool large, bool seconds) {
  return {window_width(large, seconds) - metrics(large).date_offset + 1, 6};
}

Box month_box(bool large, bool seconds) {
  const Metrics& m = metrics(large);
  // Small with seconds: left is 94 - 21 = 73, so the box covers x 73..86 and y 14..19.
  const LONG left = window_width(large, seconds) - m.date_offset;
  const LONG half = m.height / 2, s = size_step(large);
  return {left, half + 1 + s, left + m.month_width - 1, half + s + m.month_height};
}

// Month 1 starts at column 0 and month 12 at 11 cells, which is 154 for the small size.
LONG month_cell_x(bool large, int month) { return metrics(large).month_width * (month - 1); }

LONG mark_source_x(bool large, char mark) {
  const LONG cell = metrics(large).month_width;
  const LONG apr = month_cell_x(large, 4);
  // Small: APR starts at 3*14 = 42; A is taken from 42 and P from 42 + 4 + 1 = 47.
  return mark == 'P' ? apr + cell / 3 + 1 : apr;
}

FaceText face_text(const DATETIME& now, bool twelve_hour) {
  FaceText face{};
  int hour = now.hours;
  // On the 12-hour dial, 0 shows as 12 A, 12 as 12 P and 13 as 1 P.
  if (twelve_hour) {
    face.mark = hour >= 12 ? 'P' : 'A';
    if (hour >= 12) hour -= 12;
    if (hour == 0) hour = 12;
  }
  // Each field is taken modulo 100 so that it stays at two digits and the ten characters plus NUL
  // fit in 11. For example, 9:05:07 on day 3 gives "09:05:0703".
  std::snprintf(face.text.data(), face.text.size(), "%02i:%02i:%02i%02i", hour % 100, now.minutes % 100,
                now.seconds % 100, now.day % 100);
  return face;
}

}  // namespace tvx::clk
