// DosQueryCtryInfo from the LC_TIME locale's date and time formats.
#include <algorithm>
#include <cstring>

#include "platform/dos/system.h"
#include "platform/host/locale_dates.h"

// The country code is not used. Only the date order and the two separators are filled in; every
// other field stays zero.
APIRET DosQueryCtryInfo(ULONG size, const COUNTRYCODE* /*code*/, COUNTRYINFO* info, ULONG* actual) {
  if (!info) return ERROR_INVALID_PARAMETER;
  const tvx::host::LocaleDates dates = tvx::host::read_locale_dates();
  COUNTRYINFO full{};
  full.date_format = static_cast<ULONG>(dates.order);
  // At most one byte is copied. An empty separator leaves that field zero.
  std::memcpy(full.date_separator, dates.date_separator.c_str(), std::min<size_t>(dates.date_separator.size(), 1));
  std::memcpy(full.time_separator, dates.time_separator.c_str(), std::min<size_t>(dates.time_separator.size(), 1));
  // The copy is cut to the caller's size, and actual reports how many bytes were written.
  const ULONG n = std::min<ULONG>(size, sizeof full);
  std::memcpy(info, &full, n);
  if (actual) *actual = n;
  return NO_ERROR;
}
