// Starting programs (DosExecPgm) and collecting them once they have ended (DosWaitChild).
// A program starts from an argument vector, never through a shell, with the caller's
// environment, and runs on its own; its end is kept until the caller collects it, so a
// caller that collects what it started leaves no ended process behind.
#pragma once

#include "platform/base/types.h"
#include "platform/dos/errors.h"
#include "platform/dos/threads.h"

// How a program ended; DosExecPgm puts the new process id in terminate_code instead.
struct RESULTCODES {
  ULONG terminate_code;  // TC_EXIT or TC_KILLPROCESS
  ULONG result_code;     // the exit status, or the number of the signal that ended it
};
constexpr ULONG TC_EXIT = 0;         // ended by itself
constexpr ULONG TC_KILLPROCESS = 3;  // ended by a signal

// Start without waiting; the end is kept for DosWaitChild.
constexpr ULONG EXEC_ASYNCRESULT = 2;

// Starts program with args (the arguments it sees, its own name first, ended by a null
// pointer). A name without "/" is looked for in the directories of PATH. The program starts
// with no signal blocked and every signal at its default action, whatever the caller's are.
// flags: EXEC_ASYNCRESULT. ERROR_INVALID_PARAMETER for anything else or a missing program or
// argument list, ERROR_FILE_NOT_FOUND when there is no such program, ERROR_ACCESS_DENIED when
// it may not be run, ERROR_NOT_ENOUGH_MEMORY when the host could not start a process.
APIRET DosExecPgm(ULONG flags, const PCSZ* args, RESULTCODES* result, PCSZ program);

constexpr ULONG DCWA_PROCESS = 0;
// Collects process pid, which DosExecPgm started, once it has ended: result (may be null)
// gets how it ended, ended_pid (may be null) its id. DCWW_WAIT waits for the end;
// DCWW_NOWAIT returns ERROR_CHILD_NOT_COMPLETE while it still runs. ERROR_WAIT_NO_CHILDREN
// when pid is no process of ours, or was collected already.
APIRET DosWaitChild(ULONG action, ULONG option, RESULTCODES* result, PID* ended_pid, PID pid);
