// The one source of time for the whole platform: timers, the millisecond counter,
// DosGetDateTime and the samplers all read it. Production uses the real clocks; tests
// install a ManualClock and move time forward themselves (see platform/testing/settle.h).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace tvx {

// A broken-down local date and time as the date-time services report it.
struct LocalTime {
  int year = 1970;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
  int weekday = 4;  // 0 = Sunday
};

// True when the fields name a real calendar date and time of day (no 30 February).
bool is_valid_local_time(const LocalTime& t);
// Fills in the weekday of t's date.
int weekday_of(int year, int month, int day);

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the system started (boot time), 64 bits so it never wraps.
  virtual uint64_t uptime_ms() = 0;
  virtual LocalTime local_time() = 0;
  // Sets the system's local date and time; false when refused (bad date, no privilege).
  virtual bool set_local_time(const LocalTime& t) = 0;
  // poll() timeout in ms for a wait that ends at uptime deadline_ms. A manual clock never
  // times out by itself (-1): advancing it wakes every waiting thread instead.
  virtual int poll_timeout(uint64_t deadline_ms) = 0;
  virtual bool is_manual() const { return false; }
};

class RealClock final : public Clock {
 public:
  uint64_t uptime_ms() override;
  LocalTime local_time() override;
  bool set_local_time(const LocalTime& t) override;
  int poll_timeout(uint64_t deadline_ms) override;
};

// Time that moves only when a test says so. Starts at uptime 1 000 000 ms and at the local
// time given to the constructor.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(const LocalTime& start = LocalTime{2024, 3, 5, 14, 5, 9, 0, 2});
  uint64_t uptime_ms() override;
  LocalTime local_time() override;
  bool set_local_time(const LocalTime& t) override;
  int poll_timeout(uint64_t deadline_ms) override;
  bool is_manual() const override { return true; }

  // Moves uptime and local time forward and wakes every waiting program thread.
  void advance_ms(uint64_t ms);
  void set_uptime_ms(uint64_t ms);

 private:
  std::mutex mutex_;
  uint64_t uptime_ms_ = 1000000;
  int64_t local_epoch_ms_;  // local time as milliseconds since 1970-01-01 00:00 (no zone)
};

// The clock in use. Defaults to a RealClock.
Clock& clock();
// Installs a clock (tests); the previous one is returned so it can be restored.
std::shared_ptr<Clock> install_clock(std::shared_ptr<Clock> c);

}  // namespace tvx
