// Where program threads wait. Every blocking wait of the platform (message queues,
// event semaphores, cross-thread sends, descriptor watchers) goes through wait_until(), so
// the platform knows at any moment which threads are idle. Tests use that to wait until
// nothing is left to do instead of sleeping (platform/testing/settle.h).
//
// One scheduler lock guards every queue and semaphore state: whoever makes a wait
// condition true does so under it and marks the waiter woken in the same step, so a thread
// is never seen idle while work for it is pending.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace tvx {

// The scheduler lock. The wake-ups asked for while it is held (wake_locked) are written
// when it is released: a thread woken under the lock would otherwise run straight into it.
class SchedulerMutex {
 public:
  void lock() { mutex_.lock(); }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock();

 private:
  std::mutex mutex_;
};

SchedulerMutex& scheduler_lock();

// Holds the calling thread's wake-ups back until it ends, for a caller that takes another
// lock around the scheduler lock (made before that lock, it ends after it), or that makes a
// burst of posts and wakes each receiver once at its end. A wait of the thread meanwhile
// sends what was held first.
class HeldWakes {
 public:
  HeldWakes();
  ~HeldWakes();
  HeldWakes(const HeldWakes&) = delete;
  HeldWakes& operator=(const HeldWakes&) = delete;
};

// The waiting state of one thread; created on the thread's first wait.
struct ThreadSlot;
ThreadSlot* this_thread_slot();
// Marks the slot's thread runnable and interrupts its wait (once the lock is released).
// Call with scheduler_lock() held.
void wake_locked(ThreadSlot* slot);

// Counts the calling thread as a program thread (DosCreateThread and WinInitialize do
// this); all_threads_idle() looks at counted threads only. Undone when the thread ends.
void track_this_thread();
// A thread about to be started: no thread counts as idle until it has begun (and called
// track_announced_thread), so its first steps are never missed.
void announce_thread_start();
void track_announced_thread();
void cancel_thread_start();  // the announced thread could not be started

enum class WaitEnd { Ready, Descriptor, Timeout };

// Blocks until ready(ctx) holds (evaluated with scheduler_lock() held; it must not lock it
// again), one of fds is readable, or the uptime deadline passes.
WaitEnd wait_until_fn(bool (*ready)(void*), void* ctx, const std::vector<int>& fds,
                      std::optional<uint64_t> deadline_ms);

template <class Ready>
WaitEnd wait_until(Ready&& ready, const std::vector<int>& fds = {},
                   std::optional<uint64_t> deadline_ms = std::nullopt) {
  auto thunk = [](void* c) -> bool { return (*static_cast<std::remove_reference_t<Ready>*>(c))(); };
  return wait_until_fn(thunk, &ready, fds, deadline_ms);
}

// Wakes every waiting thread (the clock moved, a deadline may have passed).
void wake_all_waiters();

// True when every counted thread other than the caller is blocked in wait_until with nothing
// ready for it: no wake pending, no watched descriptor readable, no deadline passed.
bool all_threads_idle();

}  // namespace tvx
