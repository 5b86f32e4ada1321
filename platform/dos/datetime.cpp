// Date, time and the millisecond counter from the platform clock.
#include "platform/dos/datetime.h"

#include <cstring>

#include "platform/time/clock.h"

APIRET DosGetDateTime(DATETIME* dt) {
  if (!dt) return ERROR_INVALID_PARAMETER;
  const tvx::LocalTime t = tvx::clock().local_time();
  dt->hours = static_cast<UCHAR>(t.hours);
  dt->minutes = static_cast<UCHAR>(t.minutes);
  dt->seconds = static_cast<UCHAR>(t.seconds);
  dt->hundredths = static_cast<UCHAR>(t.hundredths);
  dt->day = static_cast<UCHAR>(t.day);
  dt->month = static_cast<UCHAR>(t.month);
  dt->year = static_cast<USHORT>(t.year);
  // The time zone is always reported as -1.
  dt->timezone = -1;
  dt->weekday = static_cast<UCHAR>(t.weekday);
  return NO_ERROR;
}

APIRET DosSetDateTime(const DATETIME* dt) {
  if (!dt) return ERROR_INVALID_PARAMETER;
  tvx::LocalTime t;
  t.year = dt->year;
  t.month = dt->month;
  t.day = dt->day;
  t.hours = dt->hours;
  t.minutes = dt->minutes;
  t.seconds = dt->seconds;
  t.hundredths = dt->hundredths;
  // The fields are checked before the weekday is worked out. dt->weekday is ignored and the
  // weekday is recomputed from the date.
  if (!tvx::is_valid_local_time(t)) return ERROR_INVALID_PARAMETER;
  t.weekday = tvx::weekday_of(t.year, t.month, t.day);
  return tvx::clock().set_local_time(t) ? NO_ERROR : ERROR_ACCESS_DENIED;
}

APIRET DosQuerySysInfo(ULONG first, ULONG last, PVOID buffer, ULONG size) {
  // Indexes run from 1 to QSV_MAX, with first no greater than last.
  if (!buffer || first > last || last > QSV_MAX || first < 1) return ERROR_INVALID_PARAMETER;
  // For example, first = last = 14 needs 4 bytes; anything less is refused before writing.
  if (size < (last - first + 1) * sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
  auto* out = static_cast<ULONG*>(buffer);
  for (ULONG i = first; i <= last; ++i) {
    ULONG value = 0;
    // Every index other than QSV_MS_COUNT reads 0. The counter is cut to its low 32 bits, so it
    // wraps after about 49.7 days.
    if (i == QSV_MS_COUNT) value = static_cast<ULONG>(tvx::clock().uptime_ms());
    out[i - first] = value;
  }
  return NO_ERROR;
}

APIRET DosQueryMsCount64(uint64_t* ms) {
  if (!ms) return ERROR_INVALID_PARAMETER;
  *ms = tvx::clock().uptime_ms();
  return NO_ERROR;
}
