// Files and devices by handle (DosOpen, DosRead, DosWrite, DosSetFilePtr, DosDevIOCtl,
// DosClose), file search (DosFindFirst...), and the drives (DosQueryFSInfo,
// DosQueryCurrentDisk). Names are Unix paths; a name registered as a device (devices.h),
// such as "APM$", opens that device instead. Named pipe handles (pipes.h) share the handle
// space: DosRead and DosClose serve them too.
#pragma once

#include "platform/base/types.h"
#include "platform/dos/errors.h"
#include "platform/host/mounts.h"

// DosOpen open flags: what to do when the file exists (low nibble) or not (high nibble).
constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;
// DosOpen open mode: access in the low bits; sharing modes are accepted and not enforced.
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
constexpr ULONG OPEN_FLAGS_DASD = 0x8000;  // a whole drive ("D:"), for device handlers
// DosOpen action taken.
constexpr ULONG FILE_EXISTED = 1;
constexpr ULONG FILE_CREATED = 2;
constexpr ULONG FILE_TRUNCATED = 3;

// File attributes (search results and the search attribute of DosFindFirst).
constexpr ULONG FILE_NORMAL = 0x00;
constexpr ULONG FILE_READONLY = 0x01;   // we may not write it
constexpr ULONG FILE_HIDDEN = 0x02;     // a name beginning with "."
constexpr ULONG FILE_SYSTEM = 0x04;     // neither a regular file nor a folder (device, FIFO, socket)
constexpr ULONG FILE_DIRECTORY = 0x10;

// New files get mode 0666 less the umask (0444 with FILE_READONLY). The handle is closed on exec.
APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG initial_size, ULONG attribute, ULONG open_flags,
               ULONG open_mode, PVOID extended_attributes);
APIRET DosClose(HFILE file);
APIRET DosRead(HFILE file, PVOID buffer, ULONG size, ULONG* actual);
APIRET DosWrite(HFILE file, const void* buffer, ULONG size, ULONG* actual);

constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;
// Fails with ERROR_NOT_SUPPORTED, leaving the position, when the new one would not fit 32 bits.
APIRET DosSetFilePtr(HFILE file, LONG distance, ULONG method, ULONG* position);

// Device request. The parameter and data packets are in and out; their lengths are in and out
// too (null when unused). ERROR_INVALID_FUNCTION for a handle that is not a device. Handle -1
// sends a request of a category that names its device in the parameter packet (devices.h).
APIRET DosDevIOCtl(HFILE device, ULONG category, ULONG function, PVOID params, ULONG params_max, ULONG* params_len,
                   PVOID data, ULONG data_max, ULONG* data_len);

// ---- File search ----------------------------------------------------------------------

constexpr HDIR HDIR_SYSTEM = 1;                      // the process's one system handle
constexpr HDIR HDIR_CREATE = static_cast<HDIR>(-1);  // make a new handle and return it

constexpr ULONG FIL_STANDARD = 1;

#pragma pack(push, 2)
// A level-1 search result, 286 bytes. The 32-bit size at offset 16 saturates at 0xFFFFFFFF;
// size_bytes64 holds the whole size so that sums over big files stay right.
struct FINDBUF_LEVEL1 {
  ULONG next_entry_offset;  //  0: bytes from this entry to the next; 0 for the last
  ULONG reserved;           //  4
  uint64_t size_bytes64;    //  8: aligned when the buffer is; read it by value
  ULONG size_bytes;         // 16
  ULONG allocated_bytes;    // 20: space taken on disk, saturated like size_bytes
  ULONG attributes;         // 24: FILE_* bits
  UCHAR name_length;        // 28
  CHAR name[257];           // 29: the last path component, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(FINDBUF_LEVEL1) == 286);

// Searches a Unix path pattern whose last component may hold "*" and "?" (other
// characters, "[" included, match themselves; folder components may hold them too).
// Entries come sorted by name. Directories, names beginning with "." and anything that is
// not a regular file are left out unless the attribute asks for them (FILE_DIRECTORY,
// FILE_HIDDEN, FILE_SYSTEM); a symbolic link counts as what it points to.
// *dir: HDIR_SYSTEM (restarts the process's system search), HDIR_CREATE (a new handle is
// stored in *dir), or a handle from an earlier call (restarted). *count: entries wanted in,
// entries stored out; each stored entry takes sizeof(FINDBUF_LEVEL1) bytes of the buffer.
// ERROR_NO_MORE_FILES when nothing matches (an HDIR_CREATE handle is then not made),
// ERROR_BUFFER_OVERFLOW when the buffer cannot hold one entry.
APIRET DosFindFirst(PCSZ pattern, HDIR* dir, ULONG attribute, PVOID buffer, ULONG size, ULONG* count, ULONG level);
APIRET DosFindNext(HDIR dir, PVOID buffer, ULONG size, ULONG* count);
APIRET DosFindClose(HDIR dir);

// ---- Drives ------------------------------------------------------------------------------
// Drive C: (number 3) is "/", then the host's real file systems in mount order
// (host/mounts.h, read under the platform's host root). There is no A: or B:.

constexpr ULONG FSIL_ALLOC = 1;

#pragma pack(push, 2)
struct FSINFO_ALLOCATION {
  ULONG fs_id;             //  0
  ULONG sectors_per_unit;  //  4
  ULONG total_units;       //  8
  ULONG avail_units;       // 12: available to an unprivileged user
  USHORT bytes_per_sector; // 16
};
#pragma pack(pop)
static_assert(sizeof(FSINFO_ALLOCATION) == 18);

// drive: 0 the current drive (C:), 1 A:, 2 B:, 3 C: ... ERROR_INVALID_DRIVE for a drive the
// table lacks; ERROR_BUFFER_OVERFLOW when size is below 18; ERROR_INVALID_PARAMETER for a
// level other than FSIL_ALLOC.
APIRET DosQueryFSInfo(ULONG drive, ULONG level, PVOID buffer, ULONG size);
// *drive = 3 (C:); *map has bit n set for each drive n+1 in the table (bit 2 for C:).
APIRET DosQueryCurrentDisk(ULONG* drive, ULONG* map);

namespace tvx::dos {
// The allocation record for statvfs figures: 512-byte sectors when the block size allows;
// the unit grows by powers of two until the counts fit 32 bits, so units x sectors x bytes
// is the exact size up to 2^32 units and is rounded down to whole units beyond.
FSINFO_ALLOCATION fs_allocation(const tvx::host::FsSpace& space);
}  // namespace tvx::dos
