// Helpers for the system service tests: a fixture tree installed as the host root and a
// manual clock. Waiting for the pipe watcher is tvx::testing::settle().
#pragma once

#include "platform/host/root.h"
#include "platform/host/tests/fixture_tree.h"
#include "platform/time/clock.h"

namespace tvx::dos::testing {

// A fixture tree that stands for "/" while it lives.
class ScopedHostTree : public tvx::host::testing::FixtureTree {
 public:
  ScopedHostTree() : previous_(tvx::host::install_host_root(root())) {}
  ~ScopedHostTree() { tvx::host::install_host_root(previous_); }

 private:
  tvx::host::HostRoot previous_;
};

class ScopedManualClock {
 public:
  ScopedManualClock() : clock_(std::make_shared<ManualClock>()), previous_(install_clock(clock_)) {}
  ~ScopedManualClock() { install_clock(previous_); }
  ManualClock& operator*() { return *clock_; }
  ManualClock* operator->() { return clock_.get(); }

 private:
  std::shared_ptr<ManualClock> clock_;
  std::shared_ptr<Clock> previous_;
};

}  // namespace tvx::dos::testing
