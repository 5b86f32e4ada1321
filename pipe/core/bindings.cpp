// Run-time binding of the optional entry points.
#include "pipe/core/bindings.h"

namespace tvx::pipe {

namespace {

// Names in SocketEntry order. Entries up to BSWAP are looked up in TCP32DLL, the rest in SO32DLL.
constexpr const char* kSocketNames[SOCKET_ENTRY_COUNT] = {"INET_ADDR", "GETHOSTBYNAME", "BSWAP", "SOCKET", "SOCLOSE",
                                                          "IOCTL",     "CONNECT",       "RECV",  "SEND"};

// Returns NULLHANDLE on any load error. The failure name is not reported.
HMODULE load(const char* name) {
  char failed[64] = {};
  HMODULE module = NULLHANDLE;
  return DosLoadModule(failed, sizeof failed, name, &module) == NO_ERROR ? module : NULLHANDLE;
}

void unload(HMODULE& module) {
  if (module) DosFreeModule(module);
  module = NULLHANDLE;
}

}  // namespace

// Out-of-range entries give an empty name.
const char* socket_entry_name(int entry) { return entry >= 0 && entry < SOCKET_ENTRY_COUNT ? kSocketNames[entry] : ""; }

void bind_entry_points(Bindings& b) {
  b.doscall1 = load("DOSCALL1.DLL");
  if (b.doscall1) {
    PFN entry = nullptr;
    // perfsyscall is set only when DOSCALL1 loads and the ordinal resolves.
    if (DosQueryProcAddr(b.doscall1, ORD_DOSPERFSYSCALL, nullptr, &entry) == NO_ERROR) {
      b.perfsyscall = reinterpret_cast<PFN_PERFSYSCALL>(entry);
    }
  }

  b.so32 = load("SO32DLL.DLL");
  // TCP32DLL is tried only after SO32DLL loads.
  if (b.so32) b.tcp32 = load("TCP32DLL.DLL");
  int found = 0;
  if (b.so32 && b.tcp32) {
    for (int e = 0; e < SOCKET_ENTRY_COUNT; ++e) {
      const HMODULE module = e <= BSWAP ? b.tcp32 : b.so32;
      if (DosQueryProcAddr(module, 0, kSocketNames[e], &b.sockets[e]) == NO_ERROR && b.sockets[e]) ++found;
    }
  }
  // Fewer than all nine entry points found frees both socket modules and clears every pointer, so
  // tcpip() reports false.
  if (found != SOCKET_ENTRY_COUNT) {
    unload(b.so32);
    unload(b.tcp32);
    for (PFN& p : b.sockets) p = nullptr;
  }
}

void free_entry_points(Bindings& b) {
  // A second call finds null handles and only clears the pointers again.
  unload(b.doscall1);
  unload(b.so32);
  unload(b.tcp32);
  b.perfsyscall = nullptr;
  for (PFN& p : b.sockets) p = nullptr;
}

}  // namespace tvx::pipe
