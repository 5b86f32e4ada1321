// The time text: every text that shows a time of day, a date or the uptime (clock,
// calendar and uptime cells, and the log's time stamp), from one reading of the clocks.
#pragma once

#include <cstdint>

#include "pipe/core/cell.h"
#include "pipe/core/settings.h"
#include "pipe/sources/country.h"
#include "platform/dos/datetime.h"

namespace tvx::pipe {

// Parts of a time text.
constexpr ULONG TIME_PART_DATE = 1;
constexpr ULONG TIME_PART_TIME = 2;
constexpr ULONG TIME_PART_UPTIME = 4;  // alone: nothing else is produced with it

// Options: time options are CELL_OPTION1 (seconds) and CELL_OPTION2 (AM/PM for the time of
// day, days for the uptime); date options CELL_OPTION1..4 (weekday, month, year, month name).
struct TimeReading {
  DATETIME now{};
  uint64_t uptime_ms = 0;  // 64 bits: the uptime never starts again from 0
  Country country;
};

// Writes the text into out (made empty first); names come from texts.
void time_text(char (&out)[kTextSize], const TimeReading& reading, const SourceTexts& texts, ULONG time_options,
               ULONG date_options, ULONG parts);

// The clocks as they are now (date and time, millisecond counter), with the given country.
TimeReading read_clocks(const Country& country);

}  // namespace tvx::pipe
