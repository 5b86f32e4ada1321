// Threads and process information. Threads started here count as program threads for
// the test helpers that wait until every thread is idle.
#pragma once

#include "platform/base/types.h"
#include "platform/dos/errors.h"

// A thread's function; its argument is pointer-wide, so a thread can be handed the object it
// serves instead of finding it through a global.
using PFNTHREAD = void (*)(PVOID arg);
constexpr ULONG CREATE_READY = 0;
// Starts fn(arg) on a new thread with at least stack_bytes of stack (the platform may
// round the request up to a size the host needs).
APIRET DosCreateThread(TID* tid, PFNTHREAD fn, PVOID arg, ULONG flags, ULONG stack_bytes);
// Waits until the thread has ended (DCWW_WAIT) or reports whether it has (DCWW_NOWAIT).
constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;
APIRET DosWaitThread(TID* tid, ULONG option);
// Waits the given milliseconds of platform time (a manual clock in tests).
APIRET DosSleep(ULONG ms);

struct TIB2 {
  ULONG tib2_ultid;
};
struct TIB {
  TIB2* tib_ptib2;
};
struct PIB {
  PID pib_ulpid;
  PID pib_ulppid;
  PCSZ pib_pchcmd;
};
APIRET DosGetInfoBlocks(TIB** tib, PIB** pib);

// Exception handling: the registration record is accepted; on this host faults are not turned
// into exceptions, so handlers are never called.
struct EXCEPTIONREGISTRATIONRECORD {
  EXCEPTIONREGISTRATIONRECORD* prev_structure;
  void* handler;
};
APIRET DosSetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* record);
