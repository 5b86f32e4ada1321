// Test helpers: virtual time and "wait until nothing is left to do". A test installs a
// VirtualDesktop (manual clock + headless backend), lets time pass with pass_ms(), and
// settle()s instead of sleeping.
#pragma once

#include <memory>

#include "platform/time/clock.h"

namespace tvx::testing {

class VirtualDesktop {
 public:
  explicit VirtualDesktop(const LocalTime& start = LocalTime{2024, 3, 5, 14, 5, 9, 0, 2}, int width = 1024,
                          int height = 768);
  ~VirtualDesktop();
  VirtualDesktop(const VirtualDesktop&) = delete;
  VirtualDesktop& operator=(const VirtualDesktop&) = delete;

  ManualClock& clock() { return *clock_; }

 private:
  std::shared_ptr<ManualClock> clock_;
  std::shared_ptr<Clock> previous_;
};

// Waits until every program thread is blocked with nothing to do. When the calling thread
// has a message queue, its messages are dispatched meanwhile (single-threaded tests).
// Returns false when that did not happen within a generous real-time limit.
bool settle();
// Moves the manual clock forward in steps of at most one second, settling after each.
void pass_ms(uint64_t ms);

}  // namespace tvx::testing
