// Named pipes over FIFOs: the calls of pipes.h on the pipe table (pipe_table.h). Start at
// DosCreateNPipe; the FIFO's making and replacing is in make_fifo and clear_leaf.
#include "platform/dos/pipes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/handle_table.h"
#include "platform/dos/pipe_folder.h"
#include "platform/dos/pipe_table.h"
#include "platform/dos/semaphores.h"
#include "platform/time/clock.h"

namespace tvx::dos {
namespace {

bool writer_closed(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  return poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP) != 0;
}

// What a query reports for the pipe now, if anything.
std::optional<PIPESEMSTATE> live_state(const Pipe& p) {
  int avail = 0;
  if (ioctl(p.read_fd, FIONREAD, &avail) == 0 && avail > 0) {
    return PIPESEMSTATE{NPSS_RDATA, 0, p.key, static_cast<USHORT>(std::min(avail, 0xFFFF))};
  }
  if (writer_closed(p.read_fd)) return PIPESEMSTATE{NPSS_CLOSE, 0, p.key, 0};
  return std::nullopt;
}

bool out_of_descriptors(int error) { return error == EMFILE || error == ENFILE; }

// Makes a FIFO at leaf (0600) and opens its read end; APIRET and the pipe's fields.
APIRET make_fifo(Pipe& p) {
  if (mkfifoat(p.folder_fd, p.leaf.c_str(), 0600) != 0) return errno == EEXIST ? ERROR_PIPE_BUSY : ERROR_ACCESS_DENIED;
  const int fd = openat(p.folder_fd, p.leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && out_of_descriptors(errno)) {
    unlinkat(p.folder_fd, p.leaf.c_str(), 0);
    return ERROR_TOO_MANY_OPEN_FILES;
  }
  struct stat s {};
  if (fd < 0 || fstat(fd, &s) != 0 || !S_ISFIFO(s.st_mode) || s.st_uid != geteuid() || fchmod(fd, 0600) != 0) {
    if (fd >= 0) close(fd);
    return ERROR_ACCESS_DENIED;
  }
  p.read_fd = fd;
  p.device = s.st_dev;
  p.inode = s.st_ino;
  return NO_ERROR;
}

// Clears the way for a new FIFO: a live one (someone reads it) is busy; a stale FIFO or a
// plain file is removed; a folder stays.
APIRET clear_leaf(const Pipe& p) {
  struct stat s {};
  if (fstatat(p.folder_fd, p.leaf.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) return NO_ERROR;
  if (S_ISDIR(s.st_mode)) return ERROR_ACCESS_DENIED;
  if (S_ISFIFO(s.st_mode)) {
    const int probe = openat(p.folder_fd, p.leaf.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (probe >= 0) {
      close(probe);
      return ERROR_PIPE_BUSY;
    }
  }
  return unlinkat(p.folder_fd, p.leaf.c_str(), 0) == 0 ? NO_ERROR : ERROR_ACCESS_DENIED;
}

// With the table locked: the shared descriptor of the pipe's folder, opened (and checked)
// for its first pipe. APIRET.
APIRET use_folder_locked(PipeTable& t, Pipe& p, const std::vector<std::string>& components) {
  SharedFolder& folder = t.folders[p.folder];
  if (folder.users == 0) {
    folder.fd = open_pipe_parent(components);
    if (folder.fd < 0) {
      const int error = errno;
      t.folders.erase(p.folder);
      return out_of_descriptors(error) ? ERROR_TOO_MANY_OPEN_FILES : ERROR_PATH_NOT_FOUND;
    }
  }
  ++folder.users;
  p.folder_fd = folder.fd;
  return NO_ERROR;
}

void release_folder_locked(PipeTable& t, const Pipe& p) {
  const auto it = t.folders.find(p.folder);
  if (it == t.folders.end() || --it->second.users > 0) return;
  ::close(it->second.fd);
  t.folders.erase(it);
}

// A handle's pipe; ERROR_BAD_PIPE for a handle of something else.
class PipeObject final : public OpenObject {
 public:
  explicit PipeObject(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  APIRET read(void* buffer, ULONG size, ULONG* actual) override;
  APIRET close() override;

 private:
  uint64_t id_;
};

APIRET pipe_of(HPIPE handle, uint64_t* id) {
  const auto object = find_handle(handle);
  if (!object) return ERROR_INVALID_HANDLE;
  const auto* pipe = dynamic_cast<const PipeObject*>(object.get());
  if (!pipe) return ERROR_BAD_PIPE;
  *id = pipe->id();
  return NO_ERROR;
}

// Runs work(table, id, pipe) on a handle's pipe with the table locked; ERROR_INVALID_HANDLE
// when the pipe is gone.
template <class Work>
APIRET on_pipe(HPIPE handle, Work work) {
  uint64_t id = 0;
  if (const APIRET rc = pipe_of(handle, &id)) return rc;
  PipeTable& t = pipe_table();
  std::lock_guard lock(t.mutex);
  const auto it = t.pipes.find(id);
  if (it == t.pipes.end()) return ERROR_INVALID_HANDLE;
  return work(t, id, it->second);
}

APIRET PipeObject::read(void* buffer, ULONG size, ULONG* actual) {
  PipeTable& t = pipe_table();
  std::lock_guard lock(t.mutex);
  const auto it = t.pipes.find(id_);
  if (it == t.pipes.end()) return ERROR_INVALID_HANDLE;
  Pipe& p = it->second;
  if (p.read_fd < 0) return ERROR_BROKEN_PIPE;
  if (!p.listening) return ERROR_PIPE_NOT_CONNECTED;
  ssize_t n;
  do n = ::read(p.read_fd, buffer, size);
  while (n < 0 && errno == EINTR);
  if (n > 0 || (n == 0 && (size == 0 || writer_closed(p.read_fd)))) {
    *actual = static_cast<ULONG>(n);
    return NO_ERROR;
  }
  if (n < 0 && errno != EAGAIN) return ERROR_BROKEN_PIPE;
  arm_locked(t, id_, p);
  return ERROR_NO_DATA;
}

APIRET PipeObject::close() {
  PipeTable& t = pipe_table();
  std::unique_ptr<Watcher> stopping;
  {
    std::lock_guard lock(t.mutex);
    const auto it = t.pipes.find(id_);
    if (it == t.pipes.end()) return ERROR_INVALID_HANDLE;
    Pipe& p = it->second;
    disarm_locked(t, p);
    if (p.read_fd >= 0) ::close(p.read_fd);
    struct stat s {};
    if (fstatat(p.folder_fd, p.leaf.c_str(), &s, AT_SYMLINK_NOFOLLOW) == 0 && s.st_dev == p.device &&
        s.st_ino == p.inode) {
      unlinkat(p.folder_fd, p.leaf.c_str(), 0);
    }
    release_folder_locked(t, p);
    t.pipes.erase(it);
    if (t.pipes.empty()) stopping = stop_watcher_locked(t);
  }
  return NO_ERROR;  // stopping joins the watcher here, outside the lock
}

}  // namespace
}  // namespace tvx::dos

using namespace tvx::dos;

APIRET DosCreateNPipe(PCSZ name, HPIPE* pipe, ULONG open_mode, ULONG pipe_mode, ULONG /*out_buffer*/,
                      ULONG /*in_buffer*/, ULONG /*timeout_ms*/) {
  if (!name || !pipe) return ERROR_INVALID_PARAMETER;
  constexpr ULONG kMessageModes = 0x0500;  // message type and message read mode
  if ((open_mode & 0x3) != NP_ACCESS_INBOUND || !(pipe_mode & NP_NOWAIT) || (pipe_mode & NP_ICOUNT_MASK) != 1 ||
      (pipe_mode & kMessageModes) != 0) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto components = map_pipe_name(name);
  if (!components) return ERROR_INVALID_NAME;
  Pipe p;
  for (const std::string& c : *components) p.relative += (p.relative.empty() ? "" : "/") + c;
  p.leaf = components->back();
  p.folder = p.relative.substr(0, p.relative.size() - p.leaf.size());

  PipeTable& t = pipe_table();
  uint64_t id = 0;
  {
    std::lock_guard lock(t.mutex);
    for (const auto& [other_id, other] : t.pipes) {
      if (other.relative == p.relative) return ERROR_PIPE_BUSY;
    }
    if (const APIRET rc = use_folder_locked(t, p, *components)) return rc;
    APIRET rc = clear_leaf(p);
    if (rc == NO_ERROR) rc = make_fifo(p);
    if (rc == NO_ERROR && !t.watcher && !(t.watcher = start_watcher())) {
      close(p.read_fd);
      unlinkat(p.folder_fd, p.leaf.c_str(), 0);
      rc = ERROR_GEN_FAILURE;
    }
    if (rc != NO_ERROR) {
      release_folder_locked(t, p);
      return rc;
    }
    id = t.next_id++;
    t.pipes.emplace(id, std::move(p));
  }
  *pipe = add_handle(std::make_shared<PipeObject>(id));
  return NO_ERROR;
}

APIRET DosConnectNPipe(HPIPE pipe) {
  return on_pipe(pipe, [](PipeTable& t, uint64_t id, Pipe& p) -> APIRET {
    if (p.read_fd < 0) return ERROR_BROKEN_PIPE;
    p.listening = true;
    arm_locked(t, id, p);
    return NO_ERROR;
  });
}

APIRET DosDisConnectNPipe(HPIPE pipe) {
  return on_pipe(pipe, [](PipeTable& t, uint64_t, Pipe& p) -> APIRET {
    disarm_locked(t, p);
    p.listening = false;
    p.posted_at.reset();
    if (p.read_fd < 0) return ERROR_BROKEN_PIPE;
    // The new read end opens before the old one closes: the FIFO always has a reader, so what
    // a writer has put in is kept and writers opening meanwhile do not block.
    const int old_fd = p.read_fd;
    int fd = openat(p.folder_fd, p.leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat s {};
    if (fd >= 0 && (fstat(fd, &s) != 0 || s.st_dev != p.device || s.st_ino != p.inode)) {
      close(fd);
      fd = -1;
    }
    APIRET rc = NO_ERROR;
    if (fd >= 0) {
      p.read_fd = fd;
    } else if ((rc = clear_leaf(p)) == NO_ERROR) {
      rc = make_fifo(p);  // the FIFO was removed or replaced behind our back: make it again
    }
    if (rc != NO_ERROR) p.read_fd = -1;
    close(old_fd);
    return rc == NO_ERROR ? NO_ERROR : ERROR_BROKEN_PIPE;
  });
}

APIRET DosSetNPipeSem(HPIPE pipe, HEV sem, ULONG key) {
  if (key > 0xFFFF) return ERROR_INVALID_PARAMETER;
  return on_pipe(pipe, [&](PipeTable& t, uint64_t id, Pipe& p) -> APIRET {
    if (p.sem != sem) {
      disarm_locked(t, p);
      p.posted_at.reset();
      p.sem = sem;
    }
    p.key = static_cast<USHORT>(key);
    arm_locked(t, id, p);
    return NO_ERROR;
  });
}

APIRET DosQueryNPipeSemState(HEV sem, PIPESEMSTATE* buffer, ULONG size) {
  if (!buffer) return ERROR_INVALID_PARAMETER;
  if (size < sizeof(PIPESEMSTATE)) return ERROR_BUFFER_OVERFLOW;
  const size_t room = size / sizeof(PIPESEMSTATE) - 1;  // the end record always fits
  size_t n = 0;
  bool overflow = false;
  {
    PipeTable& t = pipe_table();
    std::lock_guard lock(t.mutex);
    const uint64_t now = tvx::clock().uptime_ms();
    for (auto& [id, p] : t.pipes) {
      if (p.sem != sem || !p.listening || p.read_fd < 0) continue;
      const auto state = live_state(p);
      if (!state) {
        p.posted_at.reset();
        arm_locked(t, id, p);
      } else if (n < room) {
        p.posted_at.reset();
        buffer[n++] = *state;
      } else {
        overflow = true;
        p.posted_at = now;  // left out: the watcher posts again if nobody comes back
      }
    }
    if (overflow && t.watcher) t.watcher->nudge();
  }
  buffer[n] = PIPESEMSTATE{NPSS_EOI, 0, 0, 0};
  if (!overflow) return NO_ERROR;
  DosPostEventSem(sem);
  return ERROR_BUFFER_OVERFLOW;
}
