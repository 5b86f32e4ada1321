// The socket entry points over non-blocking BSD sockets: each call that would block waits
// in tvx::wait_until on the socket (or an epoll set for writability) until a platform-clock
// deadline. Registered by name in "SO32DLL.DLL" and "TCP32DLL.DLL" at load time.
#include "platform/dos/sockets.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/activity.h"
#include "platform/dos/modules.h"
#include "platform/host/netdev.h"
#include "platform/time/clock.h"

namespace tvx::dos {
namespace {

// Waits until fd is readable (or writable) or the deadline passes; false on the deadline.
bool wait_for(int fd, bool writable, uint64_t deadline_ms) {
  int watched = fd;
  int epoll_fd = -1;
  if (writable) {  // wait_until watches readability; an epoll set is readable when fd is writable
    epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLOUT;
    if (epoll_fd < 0 || epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &ev) != 0) {
      if (epoll_fd >= 0) close(epoll_fd);
      return false;
    }
    watched = epoll_fd;
  }
  const tvx::WaitEnd end = tvx::wait_until([] { return false; }, {watched}, deadline_ms);
  if (epoll_fd >= 0) close(epoll_fd);
  return end != tvx::WaitEnd::Timeout;
}

uint64_t deadline_after(ULONG ms) { return tvx::clock().uptime_ms() + ms; }

struct HostEntryStore {
  HOSTENTRY entry{};
  std::string name;
  in_addr address{};
  char* addresses[2] = {};
  char* aliases[1] = {};
};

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
  thread_local HostEntryStore store;
  if (!host) return nullptr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return nullptr;
  store.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  store.name = host;
  store.addresses[0] = reinterpret_cast<char*>(&store.address);
  store.addresses[1] = nullptr;
  store.aliases[0] = nullptr;
  store.entry = HOSTENTRY{store.name.data(), store.aliases, SO_FAMILY_INET, static_cast<int>(sizeof(in_addr)), store.addresses};
  return &store.entry;
}

USHORT so_bswap(USHORT port) { return htons(port); }

int so_socket(int family, int type, int protocol) {
  if (family != SO_FAMILY_INET || type != SO_TYPE_STREAM) return -1;
  return socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
}

int so_close(int socket) { return socket < 0 ? -1 : close(socket); }

int so_ioctl(int socket, int request, char* data, int size) {
  if (socket < 0 || request != IOCTL_INTERFACE_STATS || !data || size < static_cast<int>(sizeof(IFSTATS))) return -1;
  fill_interface_stats(reinterpret_cast<IFSTATS*>(data));
  return 0;
}

int so_connect(int socket, const SOCKADDR_INET* address, int size) {
  if (!address || size < static_cast<int>(sizeof(SOCKADDR_INET)) || address->family != SO_FAMILY_INET) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = address->port;
  to.sin_addr.s_addr = address->address;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
  if (errno != EINPROGRESS) return -1;
  if (!wait_for(socket, true, deadline_after(SO_CONNECT_TIMEOUT_MS))) return -1;
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return -1;
  return 0;
}

int so_recv(int socket, char* buffer, int size, int flags) {
  if (!buffer || size < 0) return -1;
  const uint64_t deadline = deadline_after(SO_IO_TIMEOUT_MS);
  for (;;) {
    const ssize_t n = recv(socket, buffer, static_cast<size_t>(size), flags | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!wait_for(socket, false, deadline)) return -1;
  }
}

int so_send(int socket, const char* buffer, int size, int flags) {
  if (!buffer || size < 0) return -1;
  int sent = 0;
  uint64_t deadline = deadline_after(SO_IO_TIMEOUT_MS);
  while (sent < size) {
    const ssize_t n = send(socket, buffer + sent, static_cast<size_t>(size - sent), flags | MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<int>(n);
      deadline = deadline_after(SO_IO_TIMEOUT_MS);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    if (!wait_for(socket, true, deadline)) break;
  }
  return sent > 0 || size == 0 ? sent : -1;
}

void fill_interface_stats(IFSTATS* stats) {
  std::memset(stats, 0, sizeof *stats);
  const auto interfaces = tvx::host::read_net_interfaces(tvx::host::host_root());
  const size_t count = std::min<size_t>(interfaces.size(), IFSTATS_MAX);
  for (size_t k = 0; k < count; ++k) {
    IFSTATS_RECORD& r = stats->records[k];
    r.index = static_cast<USHORT>(k + 1);
    std::strncpy(r.description, interfaces[k].name.c_str(), sizeof r.description - 1);
    r.in_bytes = static_cast<ULONG>(interfaces[k].rx_bytes);
    r.out_bytes = static_cast<ULONG>(interfaces[k].tx_bytes);
  }
  stats->count = static_cast<USHORT>(count);
}

}  // namespace tvx::dos
