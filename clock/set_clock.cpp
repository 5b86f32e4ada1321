// The "Set time" and "Set date" actions; see set_clock.h.
#include "clock/set_clock.h"

#include "platform/dos/datetime.h"

namespace tvx::clk {

// The current date and time are read first, so that the date is set back unchanged. The page's
// spin limits keep hours within 0..23 and minutes and seconds within 0..59.
APIRET set_time_of_day(int hours, int minutes, int seconds) {
  DATETIME now{};
  DosGetDateTime(&now);
  now.hours = static_cast<UCHAR>(hours);
  now.minutes = static_cast<UCHAR>(minutes);
  now.seconds = static_cast<UCHAR>(seconds);
  return DosSetDateTime(&now);
}

// Month is 1..12: the page adds 1 to the month spin's index.
APIRET set_calendar_date(int month, int day) {
  DATETIME now{};
  DosGetDateTime(&now);
  now.month = static_cast<UCHAR>(month);
  now.day = static_cast<UCHAR>(day);
  return DosSetDateTime(&now);
}

}  // namespace tvx::clk
