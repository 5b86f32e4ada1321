// The pipe watcher: one thread waits (through tvx::wait_until, so tests see it idle) on an
// epoll set of the armed pipes' read ends, and posts a pipe's semaphore when the pipe has
// data or its writer closed; it posts again for pipes whose news no query has collected.
#include <sys/epoll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <future>
#include <vector>

#include "platform/base/activity.h"
#include "platform/dos/pipe_table.h"
#include "platform/dos/semaphores.h"
#include "platform/time/clock.h"

namespace tvx::dos {
namespace {

void watch(Watcher* w, std::promise<void> counted) {
  tvx::track_this_thread();
  counted.set_value();
  PipeTable& t = pipe_table();
  for (;;) {
    std::optional<uint64_t> deadline;
    {
      std::lock_guard lock(t.mutex);
      if (w->stop) return;
      for (const auto& [id, p] : t.pipes) {
        if (p.posted_at) deadline = std::min(deadline.value_or(UINT64_MAX), *p.posted_at + kRepostMs);
      }
    }
    tvx::wait_until([] { return false; }, {w->epoll_fd}, deadline);
    epoll_event events[64];
    const int n = epoll_wait(w->epoll_fd, events, 64, 0);
    uint64_t drained;
    while (read(w->nudge_fd, &drained, sizeof drained) > 0) {
    }
    std::vector<HEV> posts;
    {
      std::lock_guard lock(t.mutex);
      if (w->stop) return;
      const uint64_t now = tvx::clock().uptime_ms();
      for (int i = 0; i < n; ++i) {
        const auto it = t.pipes.find(events[i].data.u64);
        if (it == t.pipes.end() || !it->second.armed) continue;
        disarm_locked(t, it->second);
        it->second.posted_at = now;
        posts.push_back(it->second.sem);
      }
      for (auto& [id, p] : t.pipes) {
        if (p.posted_at && now >= *p.posted_at + kRepostMs) {
          p.posted_at = now;
          posts.push_back(p.sem);
        }
      }
    }
    std::sort(posts.begin(), posts.end());
    posts.erase(std::unique(posts.begin(), posts.end()), posts.end());
    for (HEV sem : posts) {
      if (DosPostEventSem(sem) != ERROR_INVALID_HANDLE) continue;
      std::lock_guard lock(t.mutex);  // closed semaphore: stop posting it
      for (auto& [id, p] : t.pipes) {
        if (p.sem == sem) p.posted_at.reset();
      }
    }
  }
}

}  // namespace

PipeTable& pipe_table() {
  static PipeTable* t = new PipeTable;
  return *t;
}

void arm_locked(PipeTable& t, uint64_t id, Pipe& p) {
  if (p.armed || !p.listening || !p.sem || p.read_fd < 0 || !t.watcher) return;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = id;
  p.armed = epoll_ctl(t.watcher->epoll_fd, EPOLL_CTL_ADD, p.read_fd, &ev) == 0;
}

void disarm_locked(PipeTable& t, Pipe& p) {
  if (!p.armed) return;
  epoll_ctl(t.watcher->epoll_fd, EPOLL_CTL_DEL, p.read_fd, nullptr);
  p.armed = false;
}

// Hands the watcher out of the table to be joined once the lock is released.
std::unique_ptr<Watcher> stop_watcher_locked(PipeTable& t) {
  if (!t.watcher) return nullptr;
  t.watcher->stop = true;
  t.watcher->nudge();
  return std::move(t.watcher);
}

std::unique_ptr<Watcher> start_watcher() {
  auto w = std::make_unique<Watcher>();
  w->epoll_fd = epoll_create1(EPOLL_CLOEXEC);
  w->nudge_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kNudgeKey;
  if (w->epoll_fd < 0 || w->nudge_fd < 0 || epoll_ctl(w->epoll_fd, EPOLL_CTL_ADD, w->nudge_fd, &ev) != 0) return nullptr;
  // Wait until the thread counts as a program thread, so that nobody sees every thread idle
  // while a pipe's news has no watcher yet.
  std::promise<void> counted;
  std::future<void> ready = counted.get_future();
  w->thread = std::thread(watch, w.get(), std::move(counted));
  ready.wait();
  return w;
}

}  // namespace tvx::dos
