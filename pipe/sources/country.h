// The country settings the time texts use: date order and the date and time separators,
// from the system's country information (DosQueryCtryInfo); tests fix them here.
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

// Replaces the query (tests); null restores the host's. Returns the previous one.
using CountryQuery = Country (*)();
CountryQuery set_country_query(CountryQuery query);

}  // namespace tvx::pipe
