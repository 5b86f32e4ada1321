// Event semaphores. Names ("\SEM32\...") are unique within the process. Closing a
// semaphore makes every wait on it, current or later, fail with ERROR_INVALID_HANDLE.
#pragma once

#include "platform/base/types.h"
#include "platform/dos/errors.h"

constexpr ULONG SEM_INDEFINITE_WAIT = 0xFFFFFFFF;
constexpr ULONG SEM_IMMEDIATE_RETURN = 0;
constexpr ULONG DC_SEM_SHARED = 1;

APIRET DosCreateEventSem(PCSZ name, HEV* hev, ULONG attributes, BOOL posted);
APIRET DosCloseEventSem(HEV hev);
APIRET DosPostEventSem(HEV hev);                 // ERROR_ALREADY_POSTED when it was posted
APIRET DosResetEventSem(HEV hev, ULONG* posts);  // ERROR_ALREADY_RESET when it was reset
APIRET DosWaitEventSem(HEV hev, ULONG timeout_ms);
APIRET DosQueryEventSem(HEV hev, ULONG* posts);
