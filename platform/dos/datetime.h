// Date, time and the millisecond counter, all read through the platform clock
// (platform/time/clock.h) so that tests can move time themselves.
#pragma once

#include "platform/base/types.h"
#include "platform/dos/errors.h"

struct DATETIME {
  UCHAR hours;
  UCHAR minutes;
  UCHAR seconds;
  UCHAR hundredths;
  UCHAR day;
  UCHAR month;
  USHORT year;
  SHORT timezone;
  UCHAR weekday;  // 0 = Sunday
};
APIRET DosGetDateTime(DATETIME* dt);
// Sets the system date and time; fails (ERROR_INVALID_PARAMETER, ERROR_ACCESS_DENIED)
// for a date that does not exist or without the privilege, leaving the clock unchanged.
APIRET DosSetDateTime(const DATETIME* dt);

constexpr ULONG QSV_MS_COUNT = 14;
constexpr ULONG QSV_MAX = 14;
// Fills ULONG values first..last; QSV_MS_COUNT is the low 32 bits of the millisecond counter.
APIRET DosQuerySysInfo(ULONG first, ULONG last, PVOID buffer, ULONG size);
// The millisecond counter since system start, all 64 bits (never wraps).
APIRET DosQueryMsCount64(uint64_t* ms);
