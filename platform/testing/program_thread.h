// A call run on a program thread of its own (DosCreateThread), which settle() counts: the
// test moves the manual clock and looks whether the call has ended yet.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <utility>

#include "platform/dos/threads.h"
#include "platform/testing/settle.h"

namespace tvx::testing {

template <class Result>
class ProgramThread {
 public:
  // Starts the call and settles: it runs until it first waits.
  explicit ProgramThread(std::function<Result()> call) : call_(std::move(call)) {
    EXPECT_EQ(DosCreateThread(&tid_, run, this, CREATE_READY, 0), NO_ERROR);
    settle();
  }
  ~ProgramThread() { DosWaitThread(&tid_, DCWW_WAIT); }
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;

  TID tid() const { return tid_; }
  bool done() const { return done_.load(); }
  // Waits for the end of the call.
  Result result() {
    DosWaitThread(&tid_, DCWW_WAIT);
    tid_ = 0;
    return result_;
  }

 private:
  static void run(void* argument) {
    auto* self = static_cast<ProgramThread*>(argument);
    self->result_ = self->call_();
    self->done_ = true;
  }
  std::function<Result()> call_;
  TID tid_ = 0;
  Result result_{};
  std::atomic<bool> done_{false};
};

}  // namespace tvx::testing
