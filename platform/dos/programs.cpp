// Programs started with posix_spawnp (no shell, PATH searched, a clean signal state) and
// collected with waitpid on the one process asked for, never on any child: the caller may
// have children of its own.
#include "platform/dos/programs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace {

// The child starts clean: no blocked signals, and those the caller ignores (SIGPIPE, say)
// back to their defaults.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  SpawnAttributes() {
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

APIRET start_error(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case ENOEXEC:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace

APIRET DosExecPgm(ULONG flags, const PCSZ* args, RESULTCODES* result, PCSZ program) {
  if (flags != EXEC_ASYNCRESULT || program == nullptr || args == nullptr || args[0] == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  static const SpawnAttributes attributes;
  pid_t pid = 0;
  // posix_spawnp reads the argument vector and never writes it.
  const int rc = posix_spawnp(&pid, program, nullptr, &attributes.attr, const_cast<char* const*>(args), environ);
  if (rc != 0) return start_error(rc);
  if (result) *result = RESULTCODES{static_cast<ULONG>(pid), 0};
  return NO_ERROR;
}

APIRET DosWaitChild(ULONG action, ULONG option, RESULTCODES* result, PID* ended_pid, PID pid) {
  const bool wait = option == DCWW_WAIT;
  if (action != DCWA_PROCESS || (!wait && option != DCWW_NOWAIT) || pid == 0 || pid > INT32_MAX) {
    return ERROR_INVALID_PARAMETER;
  }
  int status = 0;
  pid_t ended = 0;
  do {
    ended = waitpid(static_cast<pid_t>(pid), &status, wait ? 0 : WNOHANG);
  } while (ended < 0 && errno == EINTR && wait);
  if (ended == 0) return ERROR_CHILD_NOT_COMPLETE;
  if (ended < 0) return errno == ECHILD ? ERROR_WAIT_NO_CHILDREN : ERROR_INTERRUPT;
  if (result) {
    *result = WIFSIGNALED(status) ? RESULTCODES{TC_KILLPROCESS, static_cast<ULONG>(WTERMSIG(status))}
                                  : RESULTCODES{TC_EXIT, static_cast<ULONG>(WEXITSTATUS(status))};
  }
  if (ended_pid) *ended_pid = static_cast<PID>(ended);
  return NO_ERROR;
}
