// Run-time binding of optional entry points. The modules a program may ask for by name
// ("DOSCALL1.DLL", "SO32DLL.DLL", "TCP32DLL.DLL") are tables of entry points that the
// platform registers; a test can withdraw any entry point to see the program without it.
// Resource modules (the tavix library, a program) are found by DosQueryModuleHandle.
#pragma once

#include "platform/base/types.h"
#include "platform/dos/errors.h"

using PFN = void (*)();

APIRET DosLoadModule(PSZ failed_name, ULONG size, PCSZ name, HMODULE* module);
APIRET DosFreeModule(HMODULE module);
// By ordinal (name null) or by name (ordinal 0).
APIRET DosQueryProcAddr(HMODULE module, ULONG ordinal, PCSZ name, PFN* address);
APIRET DosQueryModuleHandle(PCSZ name, HMODULE* module);

namespace tvx::dos {

// Adds an entry point to a loadable module's table (module names compare case-insensitively).
void register_entry(const char* module, ULONG ordinal, const char* name, PFN address);
// Withdraws an entry point (by name, or by ordinal when name is null) until restore_entries().
void withdraw_entry(const char* module, ULONG ordinal, const char* name);
void restore_entries();

// A module that owns resources but has no loadable entry points (the tavix library);
// returns its handle. The program itself is NULLHANDLE.
HMODULE register_resource_module(const char* name);

}  // namespace tvx::dos
