// Setting the system clock from the settings page: the time of day keeps the date, the
// date keeps the year and the time. A refused value (30 February, no privilege) leaves the
// clock as it was; the result says so, though the page does not show it.
#pragma once

#include "platform/base/types.h"

namespace tvx::clk {

APIRET set_time_of_day(int hours, int minutes, int seconds);
APIRET set_calendar_date(int month, int day);  // month 1..12

}  // namespace tvx::clk
