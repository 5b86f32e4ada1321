// Virtual time and settling for tests.
#include "platform/testing/settle.h"

#include <chrono>
#include <thread>

#include "platform/base/activity.h"
#include "platform/headless/headless.h"
#include "platform/win/core/internal.h"
#include "platform/win/win.h"

namespace tvx::testing {
namespace {

// Dispatches everything the calling thread's queue has now; true when it had something.
bool pump_own_queue() {
  if (!win::this_queue()) return false;
  bool any = false;
  QMSG msg;
  while (WinPeekMsg(0, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
    any = true;
    if (msg.msg == WM_QUIT) continue;
    WinDispatchMsg(0, &msg);
  }
  return any;
}

}  // namespace

VirtualDesktop::VirtualDesktop(const LocalTime& start, int width, int height)
    : clock_(std::make_shared<ManualClock>(start)) {
  previous_ = install_clock(clock_);
  win::install_backend(headless::make_backend(width, height));
}

VirtualDesktop::~VirtualDesktop() {
  settle();
  install_clock(previous_);
}

bool settle() {
  using namespace std::chrono;
  const auto limit = steady_clock::now() + seconds(20);
  int quiet = 0;
  while (steady_clock::now() < limit) {
    const bool worked = pump_own_queue();
    if (!worked && all_threads_idle()) {
      // Twice in a row: a thread may be between two waits.
      if (++quiet >= 2) return true;
    } else {
      quiet = 0;
    }
    std::this_thread::sleep_for(microseconds(200));
  }
  return false;
}

void pass_ms(uint64_t ms) {
  auto* manual = dynamic_cast<ManualClock*>(&tvx::clock());
  while (ms > 0) {
    const uint64_t step = ms > 1000 ? 1000 : ms;
    settle();
    if (manual) manual->advance_ms(step);
    settle();
    ms -= step;
  }
}

}  // namespace tvx::testing
