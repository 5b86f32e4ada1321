// Threads with a stack-size request, DosSleep on platform time, process information.
#include "platform/dos/threads.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/base/activity.h"
#include "platform/time/clock.h"

namespace {

struct ThreadStart {
  PFNTHREAD fn;
  PVOID arg;
  TID tid;
};

struct ThreadTable {
  std::mutex mutex;
  std::map<TID, pthread_t> running;
  std::atomic<TID> next{2};  // 1 is the main thread
};

ThreadTable& threads() {
  static ThreadTable* t = new ThreadTable;
  return *t;
}

thread_local TID current_tid = 1;

void* thread_main(void* p) {
  ThreadStart start = *static_cast<ThreadStart*>(p);
  delete static_cast<ThreadStart*>(p);
  current_tid = start.tid;
  tvx::track_announced_thread();
  start.fn(start.arg);
  return nullptr;
}

}  // namespace

// The lock is taken before pthread_create and held until the handle is in the table, so a
// DosWaitThread for the new id blocks until its entry exists, even when the thread has already
// ended.
APIRET DosCreateThread(TID* tid, PFNTHREAD fn, PVOID arg, ULONG /*flags*/, ULONG stack_bytes) {
  if (!tid || !fn) return ERROR_INVALID_PARAMETER;
  // The request is honoured as a minimum: sanitizers and the C library need more than the
  // small stacks that were enough elsewhere.
  const size_t stack = std::max<size_t>(stack_bytes, 256 * 1024);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stack);
  // The atomic post-increment hands each call its own id, starting at 2; ids are never reused.
  auto* start = new ThreadStart{fn, arg, threads().next++};
  const TID new_tid = start->tid;  // the new thread frees start, perhaps before we look again
  pthread_t handle;
  std::lock_guard lock(threads().mutex);
  tvx::announce_thread_start();
  const int rc = pthread_create(&handle, &attr, thread_main, start);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete start;
    // On failure no thread ran, so the ThreadStart is still ours to delete and the announced start
    // is withdrawn.
    tvx::cancel_thread_start();
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  threads().running[new_tid] = handle;
  *tid = new_tid;
  return NO_ERROR;
}

APIRET DosWaitThread(TID* tid, ULONG option) {
  if (!tid) return ERROR_INVALID_PARAMETER;
  pthread_t handle;
  {
    std::lock_guard lock(threads().mutex);
    auto it = threads().running.find(*tid);
    if (it == threads().running.end()) return ERROR_INVALID_HANDLE;
    handle = it->second;
    // DCWW_NOWAIT joins only a thread that has already ended; a running one stays in the table and
    // reports ERROR_NOT_READY.
    if (option == DCWW_NOWAIT && pthread_tryjoin_np(handle, nullptr) != 0) return ERROR_NOT_READY;
    // The entry is removed before the blocking join, so a second wait on the same id gets
    // ERROR_INVALID_HANDLE instead of joining twice.
    threads().running.erase(it);
  }
  // The join runs outside the lock so other threads can create and wait meanwhile.
  if (option != DCWW_NOWAIT) pthread_join(handle, nullptr);
  return NO_ERROR;
}

APIRET DosSleep(ULONG ms) {
  const uint64_t deadline = tvx::clock().uptime_ms() + ms;
  // The condition never holds, so the wait lasts until the deadline on the platform clock; ms of 0
  // gives a deadline of now.
  tvx::wait_until([] { return false; }, {}, deadline);
  return NO_ERROR;
}

APIRET DosGetInfoBlocks(TIB** tib, PIB** pib) {
  thread_local TIB2 tib2;
  thread_local TIB thread_block{&tib2};
  // Made once, on the first call from any thread, so the ids are read only once.
  static PIB process_block{static_cast<PID>(getpid()), static_cast<PID>(getppid()), ""};
  // Each thread has its own blocks; the id is refreshed on every call and is 1 on threads not
  // started by DosCreateThread.
  tib2.tib2_ultid = current_tid;
  if (tib) *tib = &thread_block;
  if (pib) *pib = &process_block;
  return NO_ERROR;
}

APIRET DosSetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* record) {
  // Only the pointer is checked; the record is not kept.
  return record ? NO_ERROR : ERROR_INVALID_PARAMETER;
}
