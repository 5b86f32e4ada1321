// Inside the platform: the table of named pipes and the watcher thread that posts their
// semaphores (pipe_watcher.cpp); the calls of pipes.h work on it (pipes.cpp). One lock
// guards every pipe and the watcher's set; nothing blocks under it.
//
// A pipe is "armed" (in the watcher's epoll set) while it listens with a semaphore and has
// not been reported yet: the watcher takes a pipe out of the set when it posts for it, so a
// pipe nobody reads cannot make it spin; reading the pipe empty, a query that finds nothing,
// or a reconnect puts it back.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/types.h"

namespace tvx::dos {

// A listener that resets its semaphore after our post but before its query would miss the
// post; a pipe posted and not reported by a query within this time is posted again.
constexpr uint64_t kRepostMs = 1000;
constexpr uint64_t kNudgeKey = 0;  // epoll key of the watcher's wake-up descriptor

struct Pipe {
  std::string relative;  // inside the pipe folder: the one-instance key
  std::string folder;    // the folder holding the FIFO, inside the pipe folder ("" or "TP/")
  int folder_fd = -1;    // the table's descriptor of that folder, shared by its pipes
  std::string leaf;
  int read_fd = -1;      // -1: broken (the FIFO vanished and could not be made again)
  dev_t device = 0;      // identity of our FIFO, so we never remove or read another
  ino_t inode = 0;
  HEV sem = 0;
  USHORT key = 0;
  bool listening = false;
  bool armed = false;
  std::optional<uint64_t> posted_at;  // posted, not yet reported by a query
};

struct Watcher {
  int epoll_fd = -1;
  int nudge_fd = -1;
  bool stop = false;  // guarded by the table lock
  std::thread thread;

  ~Watcher() {
    if (thread.joinable()) thread.join();
    if (nudge_fd >= 0) close(nudge_fd);
    if (epoll_fd >= 0) close(epoll_fd);
  }
  void nudge() const {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(nudge_fd, &one, sizeof one);
  }
};

// One descriptor per folder, however many pipes it holds: a bar of hundreds of pipe cells
// then costs one descriptor per pipe.
struct SharedFolder {
  int fd = -1;
  int users = 0;
};

struct PipeTable {
  std::mutex mutex;
  std::map<uint64_t, Pipe> pipes;  // by id, in creation order
  std::map<std::string, SharedFolder> folders;  // by Pipe::folder
  uint64_t next_id = kNudgeKey + 1;
  std::unique_ptr<Watcher> watcher;  // exists while there are pipes
};

PipeTable& pipe_table();

// With the table locked: put the pipe in the watcher's set (when it listens with a
// semaphore), or take it out.
void arm_locked(PipeTable& t, uint64_t id, Pipe& p);
void disarm_locked(PipeTable& t, Pipe& p);

// A running watcher, counted as a program thread before this returns; null on failure.
std::unique_ptr<Watcher> start_watcher();
// With the table locked: tells the watcher to stop and hands it out, to be destroyed
// (joined) once the lock is released.
std::unique_ptr<Watcher> stop_watcher_locked(PipeTable& t);

}  // namespace tvx::dos
