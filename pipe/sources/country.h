// The country settings the time texts use: date order and the date and time separators,
// from the system's country information (DosQueryCtryInfo). Whoever reads them is handed
// the query to use (a worker's context, the log's writer), so tests can fix them.
#pragma once

#include "platform/base/types.h"

namespace tvx::pipe {

struct Country {
  ULONG date_format = 0;        // 0 month-day-year, 1 day-month-year, 2 year-month-day, other: no date
  CHAR date_separator[2] = {};  // one character or empty
  CHAR time_separator[2] = {};
};

// The user's country settings now. A failed query gives month-day-year, no separators.
Country query_country();

// A source of country settings: query_country, or a fixed one in tests.
using CountryQuery = Country (*)();

}  // namespace tvx::pipe
