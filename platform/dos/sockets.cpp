// The socket entry points over non-blocking BSD sockets: each call that would block waits
// in tvx::wait_until on the socket (or an epoll set for writability) until a platform-clock
// deadline: the call's own time-out, or the socket's deadline when that comes first. Host
// lookups run on a helper thread of their own. Registered by name in "SO32DLL.DLL" and
// "TCP32DLL.DLL" at load time.
#include "platform/dos/sockets.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/base/activity.h"
#include "platform/dos/modules.h"
#include "platform/dos/threads.h"
#include "platform/host/netdev.h"
#include "platform/time/clock.h"

namespace tvx::dos {
namespace {

// Threads whose socket waits are given up. Guarded by the scheduler lock, under which the
// wait conditions read it.
std::set<TID>& interrupted_threads() {
  // Allocated once and never destroyed, so the set stays usable by threads still waiting while
  // static objects are torn down.
  static auto* threads = new std::set<TID>;
  return *threads;
}

TID this_thread_id() {
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, nullptr);
  // The key stored in interrupted_threads: the platform's thread id from the thread information
  // block.
  return tib->tib_ptib2->tib2_ultid;
}

bool interrupted(TID thread) {
  // Taken because the wait conditions read the set under this lock, so an entry made by
  // so_interrupt_thread is seen here as soon as it is inserted.
  std::lock_guard lock(scheduler_lock());
  return interrupted_threads().count(thread) > 0;
}

// Deadlines set with IOCTL_SOCKET_DEADLINE, by socket.
struct SocketDeadlines {
  std::mutex mutex;
  std::unordered_map<int, uint64_t> by_socket;
};

SocketDeadlines& socket_deadlines() {
  static auto* d = new SocketDeadlines;
  return *d;
}

void set_socket_deadline(int socket, uint64_t deadline_ms) {
  std::lock_guard lock(socket_deadlines().mutex);
  // 0 means no deadline and removes the entry; any other value replaces the socket's earlier one.
  if (deadline_ms == 0) {
    socket_deadlines().by_socket.erase(socket);
  } else {
    socket_deadlines().by_socket[socket] = deadline_ms;
  }
}

// The call's deadline: its own time-out from now, or the socket's deadline when earlier.
uint64_t deadline_after(int socket, ULONG ms) {
  const uint64_t own = tvx::clock().uptime_ms() + ms;
  std::lock_guard lock(socket_deadlines().mutex);
  const auto it = socket_deadlines().by_socket.find(socket);
  // Example: uptime 5000 and ms 30000 give 35000 of its own; a socket deadline of 12000 makes the
  // result 12000, one of 50000 leaves 35000.
  return it == socket_deadlines().by_socket.end() ? own : std::min(own, it->second);
}

// Waits until fd is readable (or writable) or the deadline passes; false on the deadline and
// when the thread's waits were given up.
bool wait_for(int fd, bool writable, uint64_t deadline_ms) {
  int watched = fd;
  int epoll_fd = -1;
  if (writable) {  // wait_until watches readability; an epoll set is readable when fd is writable
    // A fresh set for each wait, closed below on every path; if it cannot be built, the wait fails
    // as it would at the deadline.
    epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLOUT;
    if (epoll_fd < 0 || epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &ev) != 0) {
      if (epoll_fd >= 0) close(epoll_fd);
      return false;
    }
    watched = epoll_fd;
  }
  const TID me = this_thread_id();
  // The condition reads the set without taking the lock itself, relying on wait conditions being
  // run under the scheduler lock.
  const tvx::WaitEnd end = tvx::wait_until([me] { return interrupted_threads().count(me) > 0; }, {watched}, deadline_ms);
  if (epoll_fd >= 0) close(epoll_fd);
  // Only a ready descriptor counts: the deadline and an interruption both give false.
  return end == tvx::WaitEnd::Descriptor;
}

bool system_resolver(const char* host, ULONG* address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Only IPv4 stream results are asked for, and the first one found is taken.
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return true;
}

// Atomic so set_host_resolver may swap it while lookups run; each lookup loads it once and keeps
// that resolver.
std::atomic<HostResolver> resolver{system_resolver};

// One lookup, shared by the caller and the helper thread: the caller may give up and leave,
// the helper finishes whenever the resolver returns.
struct Lookup {
  ~Lookup() {
    // Runs when the last of the caller and the helper drops the shared pointer, so the helper's
    // write never meets a closed descriptor.
    if (done_fd >= 0) close(done_fd);
  }
  std::mutex mutex;
  bool done = false;
  bool found = false;
  ULONG address = 0;
  int done_fd = -1;  // readable once done
};

struct HostEntryStore {
  // The returned HOSTENTRY points into this same store (name, addresses, aliases), so the store
  // must stay in place between calls.
  HOSTENTRY entry{};
  std::string name;
  in_addr address{};
  char* addresses[2] = {};
  char* aliases[1] = {};
};

// Runs during static initialization, so the names are registered before a program can look them
// up.
[[maybe_unused]] const bool registered = [] {
  register_entry("TCP32DLL.DLL", 0, "INET_ADDR", reinterpret_cast<PFN>(&so_inet_addr));
  register_entry("TCP32DLL.DLL", 0, "GETHOSTBYNAME", reinterpret_cast<PFN>(&so_gethostbyname));
  register_entry("TCP32DLL.DLL", 0, "BSWAP", reinterpret_cast<PFN>(&so_bswap));
  register_entry("SO32DLL.DLL", 0, "SOCKET", reinterpret_cast<PFN>(&so_socket));
  register_entry("SO32DLL.DLL", 0, "SOCLOSE", reinterpret_cast<PFN>(&so_close));
  register_entry("SO32DLL.DLL", 0, "IOCTL", reinterpret_cast<PFN>(&so_ioctl));
  register_entry("SO32DLL.DLL", 0, "CONNECT", reinterpret_cast<PFN>(&so_connect));
  register_entry("SO32DLL.DLL", 0, "RECV", reinterpret_cast<PFN>(&so_recv));
  register_entry("SO32DLL.DLL", 0, "SEND", reinterpret_cast<PFN>(&so_send));
  return true;
}();

}  // namespace

ULONG so_inet_addr(const char* dotted) {
  in_addr a{};
  if (!dotted || inet_aton(dotted, &a) == 0) return 0xFFFFFFFF;
  return a.s_addr;
}

HOSTENTRY* so_gethostbyname(const char* host) {
  // One store per thread: the result stays valid until the same thread calls again.
  thread_local HostEntryStore store;
  const TID me = this_thread_id();
  // An interrupted thread fails before any helper thread is started.
  if (!host || interrupted(me)) return nullptr;
  auto lookup = std::make_shared<Lookup>();
  lookup->done_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (lookup->done_fd < 0) return nullptr;
  try {
    // The helper owns a share of the lookup, a copy of the name and the resolver, so after detach
    // it needs nothing from this frame and may outlive the caller.
    std::thread([lookup, name = std::string(host), ask = resolver.load()] {
      ULONG address = 0;
      const bool found = ask(name.c_str(), &address);
      {
        // The result is stored before the eventfd is written, so a caller woken by the write finds
        // done set.
        std::lock_guard lock(lookup->mutex);
        lookup->done = true;
        lookup->found = found;
        lookup->address = address;
      }
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = write(lookup->done_fd, &one, sizeof one);
    }).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  // Fixed once: wakes and loop turns never extend it, and socket deadlines play no part here.
  const uint64_t deadline = tvx::clock().uptime_ms() + SO_LOOKUP_TIMEOUT_MS;
  for (;;) {
    {
      std::lock_guard lock(lookup->mutex);
      // Checked before each wait, so a helper that already finished is seen without waiting; the
      // eventfd is never read and stays readable after the write.
      if (lookup->done) {
        if (!lookup->found) return nullptr;
        store.address.s_addr = lookup->address;
        break;
      }
    }
    if (!wait_for(lookup->done_fd, false, deadline)) return nullptr;  // the helper finishes alone
  }
  store.name = host;
  store.addresses[0] = reinterpret_cast<char*>(&store.address);
  store.addresses[1] = nullptr;
  store.aliases[0] = nullptr;
  // A one-entry, null-terminated address list with no aliases; the address length is 4.
  store.entry = HOSTENTRY{store.name.data(), store.aliases, SO_FAMILY_INET, static_cast<int>(sizeof(in_addr)), store.addresses};
  return &store.entry;
}

// Example on a little-endian host: port 80 (0x0050) becomes 0x5000.
USHORT so_bswap(USHORT port) { return htons(port); }

int so_socket(int family, int type, int protocol) {
  if (family != SO_FAMILY_INET || type != SO_TYPE_STREAM) return -1;
  // Non-blocking, so no call blocks in the kernel; every wait goes through wait_for and its
  // deadline.
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
  if (s >= 0) set_socket_deadline(s, 0);  // a deadline of a closed socket with this number
  return s;
}

int so_close(int socket) {
  if (socket < 0) return -1;
  // Cleared before the close, so a later socket given the same number starts without this
  // deadline.
  set_socket_deadline(socket, 0);
  return close(socket);
}

int so_ioctl(int socket, int request, char* data, int size) {
  if (socket < 0 || !data) return -1;
  if (request == IOCTL_SOCKET_DEADLINE && size == sizeof(uint64_t)) {
    uint64_t deadline_ms = 0;
    // Copied byte by byte because data need not be aligned for a 64-bit read.
    std::memcpy(&deadline_ms, data, sizeof deadline_ms);
    set_socket_deadline(socket, deadline_ms);
    return 0;
  }
  if (request != IOCTL_INTERFACE_STATS || size < static_cast<int>(sizeof(IFSTATS))) return -1;
  fill_interface_stats(reinterpret_cast<IFSTATS*>(data));
  return 0;
}

int so_connect(int socket, const SOCKADDR_INET* address, int size) {
  if (!address || size < static_cast<int>(sizeof(SOCKADDR_INET)) || address->family != SO_FAMILY_INET) return -1;
  if (interrupted(this_thread_id())) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = address->port;
  to.sin_addr.s_addr = address->address;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
  // EINPROGRESS means the connection continues in the background; any other error fails at once.
  if (errno != EINPROGRESS) return -1;
  // Writable means the attempt ended, either way; SO_ERROR tells which.
  if (!wait_for(socket, true, deadline_after(socket, SO_CONNECT_TIMEOUT_MS))) return -1;
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return -1;
  return 0;
}

int so_recv(int socket, char* buffer, int size, int flags) {
  if (!buffer || size < 0) return -1;
  const TID me = this_thread_id();
  // Computed once: EINTR retries and repeated waits all spend the same budget.
  const uint64_t deadline = deadline_after(socket, SO_IO_TIMEOUT_MS);
  for (;;) {
    if (interrupted(me)) return -1;
    const ssize_t n = recv(socket, buffer, static_cast<size_t>(size), flags | MSG_DONTWAIT);
    // 0 means the peer closed and is passed on as is.
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!wait_for(socket, false, deadline)) return -1;
  }
}

int so_send(int socket, const char* buffer, int size, int flags) {
  if (!buffer || size < 0) return -1;
  const TID me = this_thread_id();
  int sent = 0;
  // Renewed after each byte of progress (below): only a stall of SO_IO_TIMEOUT_MS ends the call,
  // and a socket deadline still caps it.
  uint64_t deadline = deadline_after(socket, SO_IO_TIMEOUT_MS);
  while (sent < size && !interrupted(me)) {
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE signal.
    const ssize_t n = send(socket, buffer + sent, static_cast<size_t>(size - sent), flags | MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<int>(n);
      deadline = deadline_after(socket, SO_IO_TIMEOUT_MS);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    if (!wait_for(socket, true, deadline)) break;
  }
  // Example: 3000 of 5000 bytes sent, then a time-out, gives 3000; nothing sent gives -1; size 0
  // gives 0.
  return sent > 0 || size == 0 ? sent : -1;
}

void so_interrupt_thread(TID thread) {
  {
    std::lock_guard lock(scheduler_lock());
    // Never removed, so this thread's later waits fail too.
    interrupted_threads().insert(thread);
  }
  // Wakes waits already in progress so that they see the new entry at once.
  tvx::wake_all_waiters();
}

// Null puts the system resolver back; the previous resolver is returned either way.
HostResolver set_host_resolver(HostResolver r) { return resolver.exchange(r ? r : system_resolver); }

void fill_interface_stats(IFSTATS* stats) {
  // Zeroed first, so unused records and name tails are zero.
  std::memset(stats, 0, sizeof *stats);
  const auto interfaces = tvx::host::read_net_interfaces(tvx::host::host_root());
  const size_t count = std::min<size_t>(interfaces.size(), IFSTATS_MAX);
  for (size_t k = 0; k < count; ++k) {
    IFSTATS_RECORD& r = stats->records[k];
    r.index = static_cast<USHORT>(k + 1);
    // At most 44 bytes are copied and the last byte stays zero from the memset, so the name is
    // always terminated; longer names are cut.
    std::strncpy(r.description, interfaces[k].name.c_str(), sizeof r.description - 1);
    r.in_bytes = static_cast<ULONG>(interfaces[k].rx_bytes);
    r.out_bytes = static_cast<ULONG>(interfaces[k].tx_bytes);
    // Example: 5,000,000,000 bytes give a low half of 705,032,704 and a high half of 1.
    r.in_bytes_high = static_cast<ULONG>(interfaces[k].rx_bytes >> 32);
    r.out_bytes_high = static_cast<ULONG>(interfaces[k].tx_bytes >> 32);
  }
  stats->count = static_cast<USHORT>(count);
}

}  // namespace tvx::dos
