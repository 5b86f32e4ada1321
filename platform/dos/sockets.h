// The socket library that programs bind at run time by name: "INET_ADDR", "GETHOSTBYNAME"
// and "BSWAP" in module "TCP32DLL.DLL"; "SOCKET", "SOCLOSE", "IOCTL", "CONNECT", "RECV" and
// "SEND" in module "SO32DLL.DLL" (DosLoadModule, DosQueryProcAddr; the PFN_ types below).
// They are BSD sockets underneath. Sockets behave as blocking ones, but every wait goes
// through the platform's wait (tests see the thread idle and move time on) and ends after a
// time-out of the platform clock, so a silent server cannot hold a thread for ever; the host
// lookup runs beside the caller and is given up after its own time-out. IOCTL serves the
// interface statistics request from the host's /proc/net/dev, and sets a socket's deadline.
#pragma once

#include "platform/base/types.h"

constexpr int SO_FAMILY_INET = 2;  // the only family
constexpr int SO_TYPE_STREAM = 1;  // the only type

constexpr ULONG SO_CONNECT_TIMEOUT_MS = 10000;  // CONNECT gives up after this
constexpr ULONG SO_LOOKUP_TIMEOUT_MS = 10000;   // GETHOSTBYNAME gives up after this
constexpr ULONG SO_IO_TIMEOUT_MS = 30000;       // RECV, SEND give up after this without progress

#pragma pack(push, 1)
// An Internet address, 16 bytes; port and address in network byte order.
struct SOCKADDR_INET {
  USHORT family;  // SO_FAMILY_INET
  USHORT port;
  ULONG address;
  CHAR zero[8];
};

// A host entry; GETHOSTBYNAME's result stays valid until that thread's next call.
struct HOSTENTRY {
  char* name;
  char** aliases;    // empty list
  int address_type;  // SO_FAMILY_INET
  int address_length;
  char** addresses;  // 4-byte addresses in network order, null-terminated list
};

constexpr int IOCTL_INTERFACE_STATS = 0x6E30;
// Data: a 64-bit platform uptime in ms, 0 for none. From then on RECV and SEND on the socket
// (and CONNECT) end by that moment at the latest, so a caller bounds a whole exchange of
// several calls; size 8, else -1.
constexpr int IOCTL_SOCKET_DEADLINE = 0x7444;
constexpr int IFSTATS_MAX = 42;

// One interface, 111 bytes. The host's counters are 64-bit: the low halves stand where
// 32-bit counters are expected, the high halves beside them.
struct IFSTATS_RECORD {
  USHORT index;          //  0: 1 for the first interface listed
  CHAR description[45];  //  2: the interface name, zero-terminated
  CHAR reserved1[20];    // 47
  ULONG in_bytes;        // 67: low 32 bits
  ULONG out_bytes;       // 71: low 32 bits
  ULONG in_bytes_high;   // 75: high 32 bits
  ULONG out_bytes_high;  // 79: high 32 bits
  CHAR reserved2[28];    // 83
};

// The reply to IOCTL_INTERFACE_STATS, 4664 bytes: the host's first 42 interfaces in
// /proc/net/dev order.
struct IFSTATS {
  USHORT count;
  IFSTATS_RECORD records[IFSTATS_MAX];
};
#pragma pack(pop)
static_assert(sizeof(SOCKADDR_INET) == 16);
static_assert(sizeof(IFSTATS_RECORD) == 111 && sizeof(IFSTATS) == 4664);

// The entry points' types. Results follow BSD: -1 is a failure.
using PFN_INET_ADDR = ULONG (*)(const char* dotted);  // network order; 0xFFFFFFFF if not dotted
// Null if unknown, or when the system's resolver did not answer within SO_LOOKUP_TIMEOUT_MS.
using PFN_GETHOSTBYNAME = HOSTENTRY* (*)(const char* host);
using PFN_BSWAP = USHORT (*)(USHORT port);                   // host to network order
using PFN_SOCKET = int (*)(int family, int type, int protocol);
using PFN_SOCLOSE = int (*)(int socket);
// IOCTL_INTERFACE_STATS (data of at least sizeof(IFSTATS) bytes) and IOCTL_SOCKET_DEADLINE;
// anything else is -1.
using PFN_IOCTL = int (*)(int socket, int request, char* data, int size);
using PFN_CONNECT = int (*)(int socket, const SOCKADDR_INET* address, int size);
// RECV: bytes received, 0 when the peer closed, -1 on an error or after SO_IO_TIMEOUT_MS.
using PFN_RECV = int (*)(int socket, char* buffer, int size, int flags);
// SEND: bytes sent (all of them unless the time-out or an error stops it), -1 if none.
using PFN_SEND = int (*)(int socket, const char* buffer, int size, int flags);

namespace tvx::dos {
// The same functions for direct calls (tests).
ULONG so_inet_addr(const char* dotted);
HOSTENTRY* so_gethostbyname(const char* host);
USHORT so_bswap(USHORT port);
int so_socket(int family, int type, int protocol);
int so_close(int socket);
int so_ioctl(int socket, int request, char* data, int size);
int so_connect(int socket, const SOCKADDR_INET* address, int size);
int so_recv(int socket, char* buffer, int size, int flags);
int so_send(int socket, const char* buffer, int size, int flags);
// Fills the statistics reply from the host's interfaces (under the platform's host root).
void fill_interface_stats(IFSTATS* stats);

// Program end: every socket wait of that thread (lookup, CONNECT, RECV, SEND) ends at once
// and fails, now and from then on, so a thread in the middle of a conversation with a
// silent server can be waited for. Any thread may call it.
void so_interrupt_thread(TID thread);

// How GETHOSTBYNAME asks the system: the first IPv4 address of host in network order, or
// false. It runs on a thread of its own, so it may block. Tests put another in place;
// returns the previous one.
using HostResolver = bool (*)(const char* host, ULONG* address);
HostResolver set_host_resolver(HostResolver resolver);
}  // namespace tvx::dos
