// Entry points bound at run time when the platform has them: DosPerfSysCall (the CPU load
// cell's counter method) and the nine socket entry points (mailbox and traffic cells), the
// latter all or nothing.
#pragma once

#include "platform/dos/modules.h"
#include "platform/dos/system.h"

namespace tvx::pipe {

// The socket entry points, in the order they are looked up.
enum SocketEntry { INET_ADDR, GETHOSTBYNAME, BSWAP, SOCKET, SOCLOSE, IOCTL, CONNECT, RECV, SEND, SOCKET_ENTRY_COUNT };
const char* socket_entry_name(int entry);

struct Bindings {
  HMODULE doscall1 = NULLHANDLE;
  HMODULE so32 = NULLHANDLE;
  HMODULE tcp32 = NULLHANDLE;
  PFN_PERFSYSCALL perfsyscall = nullptr;
  PFN sockets[SOCKET_ENTRY_COUNT] = {};

  bool tcpip() const { return so32 != NULLHANDLE && tcp32 != NULLHANDLE; }
  // A socket entry point as its own type: entry<PFN_RECV>(RECV).
  template <class F>
  F entry(SocketEntry e) const {
    return reinterpret_cast<F>(sockets[e]);
  }
};

// Loads the modules and looks the entry points up; without all nine socket entry points
// both socket modules are freed again.
void bind_entry_points(Bindings& b);
// Frees what bind_entry_points loaded and clears the pointers.
void free_entry_points(Bindings& b);

}  // namespace tvx::pipe
