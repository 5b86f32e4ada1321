// System queries: processor counters (DosPerfSysCall), processes and threads
// (DosQuerySysState), available memory (DosMemAvail), country settings (DosQueryCtryInfo)
// and the power management device "APM$". Figures come from the host readers (host/) under
// the platform's host root.
#pragma once

#include "platform/base/types.h"
#include "platform/dos/errors.h"
#include "platform/host/power.h"

// ---- Processor counters --------------------------------------------------------------------

constexpr ULONG CMD_KI_RDCNT = 0x63;  // read the processors' time counters

// One record per processor, in clock ticks since boot, each counter as two 32-bit halves.
// total = idle + busy + interrupt.
struct CPUUTIL {
  ULONG total_low, total_high;          //  0,  4
  ULONG idle_low, idle_high;            //  8, 12
  ULONG busy_low, busy_high;            // 16, 20
  ULONG interrupt_low, interrupt_high;  // 24, 28
};
static_assert(sizeof(CPUUTIL) == 32);

// CMD_KI_RDCNT: arg1 is the address of an array of CPUUTIL, one per processor
// (tvx::dos::processor_count()). arg2 is the array's size in bytes, or 0 when the caller
// vouches for room for every processor; with a size, only the records that fit are written
// (room for one gets the first processor). ERROR_INVALID_FUNCTION for another command,
// ERROR_GEN_FAILURE when the host counters cannot be read. Also entry 976 of "DOSCALL1.DLL".
APIRET DosPerfSysCall(ULONG command, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3);
using PFN_PERFSYSCALL = APIRET (*)(ULONG, uintptr_t, uintptr_t, uintptr_t);
constexpr ULONG ORD_DOSPERFSYSCALL = 976;

namespace tvx::dos {
// Processors that DosPerfSysCall reports (those online); at least 1.
ULONG processor_count();
}  // namespace tvx::dos

// ---- Processes and threads ---------------------------------------------------------------
//
// DosQuerySysState fills the buffer with: a header, the global record, then for each process
// its process record directly followed by its thread records, and an end record (a process
// record of type SYSSTATE_END). Pointers are native and point into the same buffer.
// Records are packed to 4 bytes so that walking by whole thread records (28 bytes) stays
// aligned. With 32-bit pointers every offset is the classic one (process id at 8, thread
// count at 26); with 64-bit pointers each field after the thread pointer sits 4 bytes further
// on (process id at 12, thread count at 30). Read the fields by name.

// QS_PROCESS alone lists processes with summary thread records, made from each process's
// own stat line: as many records as it has threads, ids 0, the first carrying the process's
// whole times (one read per process of a stat file kept open from one query to the next:
// cheap enough for a counter refreshed every second).
// With any other bit as well (QS_ALL), each thread is read on its own: ids, states and own
// times (one file per thread). Semaphore, module, file system and shared memory lists are
// never produced; the module count is in the global record.
// QS_MTE adds one module record per listed process that names its executable (from
// /proc/[pid]/exe): the process record's module_handle is the record's handle, 0 when the
// executable is unknown. The module records follow the end record, from the first address
// aligned for them on (bytes_needed counts that gap for the buffer given).
//
// A list of every process starts with process 0, which stands for the processors' idle
// time: its system time is the idle time (idle and waiting for I/O) of /proc/stat, one
// thread record per processor (thread ids 1, 2, ...), its user time 0. It is left out when
// /proc/stat cannot be read, and it is not counted in the global record.
constexpr ULONG QS_PROCESS = 0x01;
constexpr ULONG QS_MTE = 0x04;
constexpr ULONG QS_THREAD_DETAIL = 0x1E;
constexpr ULONG QS_ALL = 0x1F;

constexpr ULONG SYSSTATE_PROCESS = 1;
constexpr ULONG SYSSTATE_END = 3;
constexpr ULONG SYSSTATE_THREAD = 0x100;

#pragma pack(push, 4)
struct SYSSTATE_GLOBAL {
  ULONG thread_count;   // 0: every thread of every process
  ULONG process_count;  // 4: the processes listed (0 when no list was asked for)
  ULONG module_count;   // 8: kernel modules loaded (host/memory.h)
  ULONG bytes_needed;   // 12: buffer size that holds the whole answer
};

// 28 bytes; times in clock ticks (USER_HZ), low 32 bits. The first thread record of a
// process also carries the time of the process's ended threads (all of its time without
// thread detail), so the sum over a process's records is the process's own total and never
// goes back while it lives: sums of deltas stay right when threads end.
struct SYSSTATE_THREAD_REC {
  ULONG type;          //  0: SYSSTATE_THREAD
  ULONG thread_id;     //  4
  ULONG state;         //  8: the host's state letter (R, S, D, ...)
  ULONG reserved;      // 12
  ULONG system_ticks;  // 16
  ULONG user_ticks;    // 20
  ULONG reserved2;     // 24
};

struct SYSSTATE_PROCESS_REC {
  ULONG type;                    // SYSSTATE_PROCESS, or SYSSTATE_END
  SYSSTATE_THREAD_REC* threads;  // the first of thread_count thread records, never null:
                                 // the next process record begins at threads + thread_count
  USHORT process_id16;           // low 16 bits of the process id: use process_id
  USHORT parent_id16;
  ULONG state;                   // the host's state letter
  ULONG user_ticks;              // the process's own totals, low 32 bits
  ULONG system_ticks;
  USHORT module_handle;          // the executable's module record (QS_MTE), else 0
  USHORT thread_count;           // thread records that follow
  ULONG process_id;              // the whole process id (Linux ids exceed 16 bits)
  ULONG parent_id;
};

struct SYSSTATE_MODULE_REC;

struct SYSSTATE_HEADER {
  SYSSTATE_GLOBAL* global;
  SYSSTATE_PROCESS_REC* processes;  // the first process record
  SYSSTATE_MODULE_REC* modules;     // the first module record (QS_MTE), else null
};
#pragma pack(pop)

// One executable (QS_MTE); its name follows the record in the buffer. Not packed: module
// records are walked by their pointers alone, so each starts on an address aligned for it
// (the end record before them may end at any multiple of 4).
struct SYSSTATE_MODULE_REC {
  SYSSTATE_MODULE_REC* next;  // null after the last
  USHORT handle;              // what process records name in module_handle
  USHORT reserved;
  const char* name;           // the executable's full path, zero-terminated
};
static_assert(sizeof(SYSSTATE_THREAD_REC) == 28);
static_assert(offsetof(SYSSTATE_GLOBAL, module_count) == 8);
static_assert(offsetof(SYSSTATE_THREAD_REC, system_ticks) == 16 && offsetof(SYSSTATE_THREAD_REC, user_ticks) == 20);
static_assert(offsetof(SYSSTATE_PROCESS_REC, threads) == 4);
static_assert(offsetof(SYSSTATE_PROCESS_REC, process_id16) == 4 + sizeof(void*));
static_assert(offsetof(SYSSTATE_PROCESS_REC, thread_count) == 22 + sizeof(void*));

// entities: QS_PROCESS or QS_ALL (without QS_PROCESS the list holds only the end record,
// and the global record of all processes takes its thread count from the kernel's own count
// of the system's threads, /proc/loadavg, when it can be read: no file per process is read,
// and no process is counted);
// level is ignored; process 0 for every process or one process id; thread is ignored.
// The buffer is never written past size: when the process list does not fit, it is cut
// after the last whole process, closed with an end record, and ERROR_BUFFER_OVERFLOW is
// returned. The header and the global record are then still whole (when size allows them
// at all): its counts cover every process, and bytes_needed tells the size to ask again
// with. A desktop with a few thousand threads needs more than 64 KiB.
APIRET DosQuerySysState(ULONG entities, ULONG level, PID process, TID thread, PVOID buffer, ULONG size);

// ---- Memory --------------------------------------------------------------------------------

// Available memory in bytes (the host's MemAvailable), saturated at 0xFFFFFFFF.
APIRET DosMemAvail(ULONG* avail_bytes);
// The same figure in full; machines have far more than 4 GiB.
APIRET DosMemAvail64(uint64_t* avail_bytes);

// Shared memory: a block that a program hands to another process for that process's answers
// (a task's system menu writes its item records into it). Every window of this desktop that
// can answer lives in the caller's address space, so giving a block only checks it.
constexpr ULONG PAG_READ = 0x0001;
constexpr ULONG PAG_WRITE = 0x0002;
constexpr ULONG PAG_COMMIT = 0x0010;
constexpr ULONG OBJ_GIVEABLE = 0x0200;
// A committed, zeroed block of size bytes (name must be null: no named blocks here).
APIRET DosAllocSharedMem(PVOID* base, PCSZ name, ULONG size, ULONG flags);
APIRET DosGiveSharedMem(PVOID base, PID pid, ULONG flags);
// Frees a block from DosAllocSharedMem; ERROR_INVALID_ADDRESS for anything else.
APIRET DosFreeMem(PVOID base);

// ---- Country settings ----------------------------------------------------------------------

struct COUNTRYCODE {
  ULONG country;   // 0: the current one
  ULONG codepage;  // 0: the current one
};

constexpr ULONG DATEFMT_MM_DD_YY = 0;
constexpr ULONG DATEFMT_DD_MM_YY = 1;
constexpr ULONG DATEFMT_YY_MM_DD = 2;

#pragma pack(push, 1)
struct COUNTRYINFO {
  ULONG country;          //  0
  ULONG codepage;         //  4
  ULONG date_format;      //  8: DATEFMT_*
  CHAR reserved1[9];      // 12
  CHAR date_separator[2]; // 21: one character and a zero, or empty
  CHAR time_separator[2]; // 23
  CHAR reserved2[19];     // 25
};
#pragma pack(pop)
static_assert(sizeof(COUNTRYINFO) == 44);

// Date order and separators of the user's LC_TIME locale (host/locale_dates.h); other fields
// are zero. Fills min(size, 44) bytes and sets *actual to that; the country code asked for
// is ignored (there is one: the user's).
APIRET DosQueryCtryInfo(ULONG size, const COUNTRYCODE* code, COUNTRYINFO* info, ULONG* actual);

// ---- Power management device "APM$" ----------------------------------------------------------

constexpr ULONG IOCTL_POWER = 0x0C;
constexpr ULONG POWER_GETPOWERSTATUS = 0x60;

constexpr USHORT APM_FLAG_ENABLED = 0x0001;
constexpr BYTE APM_LINE_OFF = 0;
constexpr BYTE APM_LINE_ON = 1;
constexpr BYTE APM_BATTERY_HIGH = 0;      // above 25 %
constexpr BYTE APM_BATTERY_LOW = 1;       // 6 to 25 %
constexpr BYTE APM_BATTERY_CRITICAL = 2;  // 5 % or less
constexpr BYTE APM_BATTERY_CHARGING = 3;
constexpr BYTE APM_UNKNOWN = 255;         // line status, battery status or life unknown

// The parameter packet of POWER_GETPOWERSTATUS (in and out; the caller sets length to 7).
// The data packet (2 bytes, optional) is cleared. ERROR_INVALID_PARAMETER when the packet is
// shorter than 7 bytes, ERROR_GEN_FAILURE when the power supplies have vanished since DosOpen.
#pragma pack(push, 1)
struct APM_POWER_STATUS {
  USHORT length;              // 0
  USHORT flags;               // 2: APM_FLAG_ENABLED
  BYTE line_status;           // 4: APM_LINE_ON, APM_LINE_OFF or APM_UNKNOWN
  BYTE battery_status;        // 5
  BYTE battery_life_percent;  // 6: 0..100, APM_UNKNOWN without a battery figure
};
#pragma pack(pop)
static_assert(sizeof(APM_POWER_STATUS) == 7);

namespace tvx::dos {
// The reply for a host power status.
APM_POWER_STATUS apm_power_status(const tvx::host::PowerStatus& power);
}  // namespace tvx::dos
