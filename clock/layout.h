// Where everything of the clock's window goes, for both sizes with and without seconds,
// and what the face shows for a date and time. Pure functions: the window, the painter
// and the tests share them. Coordinates are window pixels, origin lower left, y upwards.
#pragma once

#include <array>

#include "platform/base/types.h"
#include "platform/dos/datetime.h"

namespace tvx::clk {

// The layout values of one size (0 small, 1 large).
struct Metrics {
  LONG full_width;  // with seconds shown
  LONG height;
  LONG digit_width;  // glyphs of the large digit font (their own gap included)
  LONG digit_height;
  LONG small_width;  // glyphs of the small digit font, and from one to the next
  LONG small_advance;
  LONG small_height;
  LONG month_width;  // one cell of the month strip
  LONG month_height;
  LONG date_offset;  // of the date column from the right edge
};
const Metrics& metrics(bool large);

// A rectangle with both corners inside.
struct Box {
  LONG x1, y1, x2, y2;
  bool operator==(const Box&) const = default;
};

LONG window_width(bool large, bool seconds);
LONG window_height(bool large);
Box outer_border(bool large, bool seconds);
Box panel(bool large, bool seconds);
// What the timer invalidates every second: inside the panel's bevel (right, top outside).
RECTL refresh_rect(bool large, bool seconds);
POINTL time_origin();
POINTL minutes_origin_12h(bool large);  // the minutes when the mark takes the colon's place
Box mark_box(bool large);               // in the colon's place
POINTL day_origin(bool large, bool seconds);
Box month_box(bool large, bool seconds);
// Source column of a cell of the month strip: month 1..12; the A and P marks of the
// 12-hour display are the first two thirds of the fourth cell (APR).
LONG month_cell_x(bool large, int month);
LONG mark_source_x(bool large, char mark);

// The face's text: "HH:MM:SSDD" (hours, minutes, seconds, day), with the hour on the
// 12-hour dial and its A or P mark in 12-hour mode (mark 0 otherwise).
struct FaceText {
  std::array<char, 11> text;
  char mark;
};
FaceText face_text(const DATETIME& now, bool twelve_hour);

}  // namespace tvx::clk
