// Country settings from the host's locale (the LC_TIME date and time formats).
#include "pipe/sources/country.h"

#include <atomic>

#include "platform/host/locale_dates.h"

namespace tvx::pipe {

namespace {

Country host_country() {
  const host::LocaleDates dates = host::read_locale_dates();
  Country c;
  c.date_format = static_cast<ULONG>(dates.order);
  if (dates.date_separator.size() == 1) c.date_separator[0] = dates.date_separator[0];
  if (dates.time_separator.size() == 1) c.time_separator[0] = dates.time_separator[0];
  return c;
}

std::atomic<CountryQuery> current_query{nullptr};

}  // namespace

Country query_country() {
  const CountryQuery q = current_query.load();
  return q ? q() : host_country();
}

CountryQuery set_country_query(CountryQuery query) { return current_query.exchange(query); }

}  // namespace tvx::pipe
