// Thread slots, the scheduler lock and the one blocking wait of the platform.
#include "platform/base/activity.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/time/clock.h"

namespace tvx {

struct ThreadSlot {
  int wake_fd = -1;
  bool waiting = false;  // blocked in wait_until (or about to be)
  bool woken = false;    // a wake arrived since the wait began
  bool tracked = false;
  uint64_t waits = 0;  // waits begun, so that a wait that ended and began again shows
  std::optional<uint64_t> deadline;
  std::vector<int> fds;
};

namespace {

struct Registry {
  std::vector<ThreadSlot*> slots;
  int starting = 0;  // announced threads that have not begun yet
  // Wake descriptors of ended threads, for the next ones. They are never closed, since a
  // wake-up written after the lock was released may still be on its way to one: it then
  // only makes a later thread look at its condition once more.
  std::vector<int> spare_wake_fds;
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives every thread's slot
  return *r;
}

// The calling thread's slot once it has one (looked at under the scheduler lock, where a
// slot must not be made).
thread_local ThreadSlot* own_slot = nullptr;

// Owns the calling thread's slot; unregisters it when the thread ends.
struct SlotHolder {
  ThreadSlot slot;
  SlotHolder() {
    own_slot = &slot;
    std::lock_guard lock(scheduler_lock());
    auto& spare = registry().spare_wake_fds;
    if (spare.empty()) {
      slot.wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    } else {
      slot.wake_fd = spare.back();
      spare.pop_back();
    }
    registry().slots.push_back(&slot);
  }
  ~SlotHolder() {
    own_slot = nullptr;
    std::lock_guard lock(scheduler_lock());
    auto& slots = registry().slots;
    slots.erase(std::remove(slots.begin(), slots.end(), &slot), slots.end());
    if (slot.wake_fd >= 0) registry().spare_wake_fds.push_back(slot.wake_fd);
  }
};

// Wake-ups asked for by this thread under the scheduler lock, written when it releases it
// (or, while HeldWakes live, when the last of them ends).
struct PendingWakes {
  static constexpr int kMax = 8;
  int fds[kMax];
  int count = 0;
  int held = 0;
};
thread_local PendingWakes pending_wakes;

void write_wake(int fd) {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

// Writes what this thread asked for; `release` runs between taking the list and writing.
template <class Release>
void write_pending_wakes(Release&& release) {
  PendingWakes& p = pending_wakes;
  int fds[PendingWakes::kMax];
  const int count = p.count;
  std::copy(p.fds, p.fds + count, fds);
  p.count = 0;
  release();
  for (int i = 0; i < count; ++i) write_wake(fds[i]);
}

// One read takes an eventfd's whole count.
void drain(int fd) {
  uint64_t value;
  [[maybe_unused]] ssize_t n = read(fd, &value, sizeof value);
}

bool any_readable(const std::vector<int>& fds) {
  if (fds.empty()) return false;
  std::vector<pollfd> p;
  for (int fd : fds) p.push_back({fd, POLLIN, 0});
  return poll(p.data(), p.size(), 0) > 0;
}

}  // namespace

void SchedulerMutex::unlock() {
  if (pending_wakes.held > 0) {
    mutex_.unlock();
    return;
  }
  write_pending_wakes([this] { mutex_.unlock(); });
}

HeldWakes::HeldWakes() { ++pending_wakes.held; }

HeldWakes::~HeldWakes() {
  if (--pending_wakes.held == 0) write_pending_wakes([] {});
}

SchedulerMutex& scheduler_lock() {
  static SchedulerMutex* m = new SchedulerMutex;
  return *m;
}

ThreadSlot* this_thread_slot() {
  thread_local SlotHolder holder;
  return &holder.slot;
}

void wake_locked(ThreadSlot* slot) {
  if (!slot) return;
  // Once woken, the thread looks at its condition again before it blocks (woken is cleared
  // only then), so further wakes until that look need no write: a burst of posts costs the
  // receiver one wake-up, not one per message. Every waker changes what the condition sees.
  const bool pending = slot->woken;
  slot->woken = true;
  slot->waiting = false;
  // A thread waking itself (it invalidated its own window) is not waiting: it looks before
  // it blocks.
  if (pending || slot == own_slot) return;
  // Written even when the thread is not blocked yet, so the wait it is about to begin ends.
  PendingWakes& p = pending_wakes;
  if (p.count < PendingWakes::kMax) {
    p.fds[p.count++] = slot->wake_fd;
  } else {
    write_wake(slot->wake_fd);
  }
}

void track_this_thread() {
  ThreadSlot* slot = this_thread_slot();
  std::lock_guard lock(scheduler_lock());
  slot->tracked = true;
}

void announce_thread_start() {
  std::lock_guard lock(scheduler_lock());
  ++registry().starting;
}

void track_announced_thread() {
  ThreadSlot* slot = this_thread_slot();
  std::lock_guard lock(scheduler_lock());
  slot->tracked = true;
  --registry().starting;
}

void cancel_thread_start() {
  std::lock_guard lock(scheduler_lock());
  --registry().starting;
}

WaitEnd wait_until_fn(bool (*ready)(void*), void* ctx, const std::vector<int>& fds,
                      std::optional<uint64_t> deadline_ms) {
  ThreadSlot* slot = this_thread_slot();
  std::vector<pollfd> polled;
  polled.push_back({slot->wake_fd, POLLIN, 0});
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});

  for (;;) {
    {
      std::lock_guard lock(scheduler_lock());
      slot->woken = false;
      if (ready(ctx)) {
        slot->waiting = false;
        return WaitEnd::Ready;
      }
      if (deadline_ms && clock().uptime_ms() >= *deadline_ms) {
        slot->waiting = false;
        return WaitEnd::Timeout;
      }
      slot->waiting = true;
      ++slot->waits;
      slot->deadline = deadline_ms;
      slot->fds = fds;
    }
    // Wakes this thread held back go out before it blocks: whoever they wake may be what it
    // waits for.
    if (pending_wakes.count > 0) write_pending_wakes([] {});
    const int timeout = deadline_ms ? clock().poll_timeout(*deadline_ms) : -1;
    for (auto& p : polled) p.revents = 0;
    int n = poll(polled.data(), polled.size(), timeout);
    if (n < 0 && errno != EINTR) n = 0;
    if (polled[0].revents & POLLIN) drain(slot->wake_fd);
    bool descriptor = false;
    for (size_t i = 1; i < polled.size(); ++i) descriptor |= (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    {
      std::lock_guard lock(scheduler_lock());
      slot->waiting = false;
      slot->fds.clear();
      if (descriptor && !ready(ctx)) return WaitEnd::Descriptor;
    }
  }
}

void wake_all_waiters() {
  std::lock_guard lock(scheduler_lock());
  for (ThreadSlot* slot : registry().slots) {
    if (slot->waiting) wake_locked(slot);
  }
}

bool all_threads_idle() {
  ThreadSlot* self = this_thread_slot();
  std::vector<std::vector<int>> watched;
  std::vector<std::pair<ThreadSlot*, uint64_t>> seen;
  {
    std::lock_guard lock(scheduler_lock());
    if (registry().starting > 0) return false;
    const uint64_t now = clock().uptime_ms();
    for (ThreadSlot* slot : registry().slots) {
      if (slot == self || !slot->tracked) continue;
      if (!slot->waiting || slot->woken) return false;
      if (slot->deadline && *slot->deadline <= now) return false;
      watched.push_back(slot->fds);
      seen.emplace_back(slot, slot->waits);
    }
  }
  for (const auto& fds : watched) {
    if (any_readable(fds)) return false;
  }
  // While the descriptors were looked at, a thread may have woken and already taken what was
  // readable: it is idle only if it is still in the same wait.
  std::lock_guard lock(scheduler_lock());
  if (registry().starting > 0) return false;
  for (ThreadSlot* slot : registry().slots) {
    if (slot == self || !slot->tracked) continue;
    const auto it = std::find_if(seen.begin(), seen.end(), [slot](const auto& s) { return s.first == slot; });
    if (it == seen.end() || !slot->waiting || slot->woken || slot->waits != it->second) return false;
  }
  return true;
}

}  // namespace tvx
