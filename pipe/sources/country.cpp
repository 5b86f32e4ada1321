// Country settings through DosQueryCtryInfo for the current country and code page. The
// buffer is cleared first and the result not inspected: a failed query leaves month, day,
// year without separators.
#include "pipe/sources/country.h"

#include "platform/dos/system.h"

namespace tvx::pipe {

Country query_country() {
  COUNTRYCODE code{0, 0};
  COUNTRYINFO info{};
  ULONG actual = 0;
  DosQueryCtryInfo(sizeof info, &code, &info, &actual);
  Country c;
  c.date_format = info.date_format;
  c.date_separator[0] = info.date_separator[0];
  c.time_separator[0] = info.time_separator[0];
  return c;
}

}  // namespace tvx::pipe
