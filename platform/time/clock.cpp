// Real and manual clocks, and the process-wide choice between them.
#include "platform/time/clock.h"

#include <ctime>

#include "platform/base/activity.h"

namespace tvx {
namespace {

constexpr int64_t kDayMs = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t days_from_civil(int y, int m, int d) {
  // Counts years from March so that the leap day ends the shifted year, and January and February
  // belong to the year before. For example, 2024-02-29 becomes year 2023 with day 365 of that
  // shifted year.
  y -= m <= 2;
  // Floor-divides into 400-year eras, so a negative year lands in the earlier era and not in era
  // 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  // Shifts the count to start at the epoch of the March-based calendar, undoing the offset that
  // days_from_civil subtracts.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t to_epoch_ms(const LocalTime& t) {
  return days_from_civil(t.year, t.month, t.day) * kDayMs +
         ((t.hours * 60 + t.minutes) * 60 + t.seconds) * 1000LL + t.hundredths * 10;
}

LocalTime from_epoch_ms(int64_t ms) {
  int64_t days = ms / kDayMs;
  // Division truncates toward zero, so before 1970 the remainder is negative. Stepping back one
  // day keeps rest in 0..kDayMs-1. For example, ms = -1 gives days -1 and rest 86399999, which is
  // 23:59:59.99 on 1969-12-31.
  int64_t rest = ms % kDayMs;
  if (rest < 0) {
    rest += kDayMs;
    --days;
  }
  LocalTime t;
  civil_from_days(days, t.year, t.month, t.day);
  t.hours = static_cast<int>(rest / 3600000);
  t.minutes = static_cast<int>(rest / 60000 % 60);
  t.seconds = static_cast<int>(rest / 1000 % 60);
  t.hundredths = static_cast<int>(rest % 1000 / 10);
  t.weekday = weekday_of(t.year, t.month, t.day);
  return t;
}

int days_in_month(int year, int month) {
  // Indexed by month - 1, so month must already be 1..12.
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap rule: 2000 has 29 February, 1900 has not.
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}

std::mutex& clock_mutex() {
  static std::mutex m;
  return m;
}

// Never destroyed: a thread still running while the process ends (a sound feeder, a
// worker at its wait) reads the clock until the very end.
std::shared_ptr<Clock>& current_clock() {
  static auto* c = new std::shared_ptr<Clock>(std::make_shared<RealClock>());
  return *c;
}

}  // namespace

bool is_valid_local_time(const LocalTime& t) {
  // Because && short-circuits, the day check runs only after the month is known to be 1..12.
  return t.year >= 1970 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= days_in_month(t.year, t.month) && t.hours >= 0 && t.hours < 24 && t.minutes >= 0 &&
         t.minutes < 60 && t.seconds >= 0 && t.seconds < 60 && t.hundredths >= 0 && t.hundredths < 100;
}

int weekday_of(int year, int month, int day) {
  const int64_t days = days_from_civil(year, month, day);  // 1970-01-01 was a Thursday
  // Adding 11 keeps the sum positive even when days % 7 is -6. For example, 1970-01-01 (days 0)
  // gives 4, Thursday, and 1970-01-04 (days 3) gives 0, Sunday.
  return static_cast<int>(((days % 7) + 11) % 7);
}

uint64_t RealClock::uptime_ms() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

LocalTime RealClock::local_time() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  localtime_r(&ts.tv_sec, &parts);
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hours = parts.tm_hour;
  t.minutes = parts.tm_min;
  t.seconds = parts.tm_sec;
  // Nanoseconds divided by 10^7 give 0..99 hundredths.
  t.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  t.weekday = parts.tm_wday;
  return t;
}

bool RealClock::set_local_time(const LocalTime& t) {
  if (!is_valid_local_time(t)) return false;
  tm parts{};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day;
  parts.tm_hour = t.hours;
  parts.tm_min = t.minutes;
  parts.tm_sec = t.seconds;
  // -1 lets mktime decide whether daylight saving time applies to that date.
  parts.tm_isdst = -1;
  const time_t secs = mktime(&parts);
  if (secs == time_t(-1)) return false;
  timespec ts{secs, long(t.hundredths) * 10000000};
  return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

int RealClock::poll_timeout(uint64_t deadline_ms) {
  const uint64_t now = uptime_ms();
  // A deadline already reached makes poll return at once. The one-hour cap keeps the value within
  // int, and a longer wait simply polls again.
  if (deadline_ms <= now) return 0;
  const uint64_t left = deadline_ms - now;
  return left > 3600000 ? 3600000 : static_cast<int>(left);
}

// The weekday in start is not stored; local_time derives it again from the date.
ManualClock::ManualClock(const LocalTime& start) : local_epoch_ms_(to_epoch_ms(start)) {}

uint64_t ManualClock::uptime_ms() {
  std::lock_guard lock(mutex_);
  return uptime_ms_;
}

LocalTime ManualClock::local_time() {
  std::lock_guard lock(mutex_);
  return from_epoch_ms(local_epoch_ms_);
}

bool ManualClock::set_local_time(const LocalTime& t) {
  if (!is_valid_local_time(t)) return false;
  {
    std::lock_guard lock(mutex_);
    local_epoch_ms_ = to_epoch_ms(t);
  }
  // Waiters are woken after mutex_ is released, so threads that read the clock on waking do not
  // block on it.
  wake_all_waiters();
  return true;
}

// -1 makes poll wait without a timeout; only advancing the clock or installing another one wakes
// the waiter.
int ManualClock::poll_timeout(uint64_t deadline_ms) { return deadline_ms <= uptime_ms() ? 0 : -1; }

void ManualClock::advance_ms(uint64_t ms) {
  {
    std::lock_guard lock(mutex_);
    uptime_ms_ += ms;
    // Local time moves together with uptime, whereas set_uptime_ms moves only uptime.
    local_epoch_ms_ += static_cast<int64_t>(ms);
  }
  wake_all_waiters();
}

void ManualClock::set_uptime_ms(uint64_t ms) {
  {
    std::lock_guard lock(mutex_);
    uptime_ms_ = ms;
  }
  wake_all_waiters();
}

Clock& clock() {
  // The lock only guards reading the pointer against a concurrent install_clock.
  std::lock_guard lock(clock_mutex());
  return *current_clock();
}

std::shared_ptr<Clock> install_clock(std::shared_ptr<Clock> c) {
  std::shared_ptr<Clock> previous;
  {
    std::lock_guard lock(clock_mutex());
    previous = current_clock();
    current_clock() = std::move(c);
  }
  // Threads waiting on a timeout from the old clock are woken to compute it again against the new
  // one.
  wake_all_waiters();
  return previous;
}

}  // namespace tvx
