// Event semaphores on the scheduler lock: posting wakes waiters in the same step, so the
// test helpers never see a waiter idle while its semaphore is posted.
#include "platform/dos/semaphores.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/activity.h"
#include "platform/time/clock.h"

namespace {

// Each post adds one to posts until a reset sets it back to zero; closed lets waiters that still
// hold the object see that its handle is gone.
struct EventSem {
  std::string name;
  ULONG posts = 0;
  bool closed = false;
  std::vector<tvx::ThreadSlot*> waiters;
};

// Guarded by the scheduler lock.
struct SemTable {
  // A waiter keeps its own shared_ptr, so the semaphore outlives its erasure here on close.
  std::map<HEV, std::shared_ptr<EventSem>> by_handle;
  HEV next = 0x1000;
};

SemTable& table() {
  static SemTable* t = new SemTable;
  return *t;
}

// Callers hold the scheduler lock; null for an unknown or closed handle.
std::shared_ptr<EventSem> find_locked(HEV hev) {
  auto it = table().by_handle.find(hev);
  return it == table().by_handle.end() ? nullptr : it->second;
}

}  // namespace

APIRET DosCreateEventSem(PCSZ name, HEV* hev, ULONG /*attributes*/, BOOL posted) {
  if (!hev) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(tvx::scheduler_lock());
  // Only non-empty names are checked, so any number of unnamed semaphores can exist.
  if (name && *name) {
    for (auto& [h, sem] : table().by_handle) {
      if (sem->name == name) return ERROR_DUPLICATE_NAME;
    }
  }
  auto sem = std::make_shared<EventSem>();
  sem->name = name ? name : "";
  sem->posts = posted ? 1 : 0;
  *hev = table().next++;
  table().by_handle[*hev] = sem;
  return NO_ERROR;
}

APIRET DosCloseEventSem(HEV hev) {
  std::lock_guard lock(tvx::scheduler_lock());
  auto sem = find_locked(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  // Marked closed before the waiters are woken, so their wait condition ends and they return
  // ERROR_INVALID_HANDLE.
  sem->closed = true;
  for (tvx::ThreadSlot* waiter : sem->waiters) tvx::wake_locked(waiter);
  table().by_handle.erase(hev);
  return NO_ERROR;
}

APIRET DosPostEventSem(HEV hev) {
  std::lock_guard lock(tvx::scheduler_lock());
  auto sem = find_locked(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  // A second post still counts and still wakes waiters; only the return code differs.
  const bool was_posted = sem->posts > 0;
  ++sem->posts;
  for (tvx::ThreadSlot* waiter : sem->waiters) tvx::wake_locked(waiter);
  return was_posted ? ERROR_ALREADY_POSTED : NO_ERROR;
}

APIRET DosResetEventSem(HEV hev, ULONG* posts) {
  std::lock_guard lock(tvx::scheduler_lock());
  auto sem = find_locked(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  // The count is reported as it was before the reset.
  if (posts) *posts = sem->posts;
  const bool was_reset = sem->posts == 0;
  sem->posts = 0;
  return was_reset ? ERROR_ALREADY_RESET : NO_ERROR;
}

APIRET DosQueryEventSem(HEV hev, ULONG* posts) {
  std::lock_guard lock(tvx::scheduler_lock());
  auto sem = find_locked(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  if (posts) *posts = sem->posts;
  return NO_ERROR;
}

APIRET DosWaitEventSem(HEV hev, ULONG timeout_ms) {
  tvx::ThreadSlot* self = tvx::this_thread_slot();
  std::shared_ptr<EventSem> sem;
  {
    std::lock_guard lock(tvx::scheduler_lock());
    sem = find_locked(hev);
    if (!sem) return ERROR_INVALID_HANDLE;
    // Waiting never consumes a post: the count stays until DosResetEventSem.
    if (sem->posts > 0) return NO_ERROR;
    if (timeout_ms == SEM_IMMEDIATE_RETURN) return ERROR_TIMEOUT;
    // Registered under the lock before waiting, so a post made before wait_until starts still
    // finds this thread to wake.
    sem->waiters.push_back(self);
  }
  std::optional<uint64_t> deadline;
  // A timeout of 500 at uptime 10000 ms gives a deadline of 10500.
  if (timeout_ms != SEM_INDEFINITE_WAIT) deadline = tvx::clock().uptime_ms() + timeout_ms;
  const tvx::WaitEnd end = tvx::wait_until([&] { return sem->posts > 0 || sem->closed; }, {}, deadline);
  std::lock_guard lock(tvx::scheduler_lock());
  std::erase(sem->waiters, self);
  // Closing wins over a timeout that ends at the same time.
  if (sem->closed) return ERROR_INVALID_HANDLE;
  return end == tvx::WaitEnd::Timeout ? ERROR_TIMEOUT : NO_ERROR;
}
