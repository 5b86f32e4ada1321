// Named pipes: an inbound byte pipe "\PIPE\NAME" is a FIFO NAME in the user's private pipe
// folder, which outside programs write into like a file (echo 42 > "$(folder)/NAME").
// The process reads it through the pipe handle without ever blocking; an event semaphore
// attached to the pipe is posted when data arrives or when the writer closes its end.
//
// Folder: $XDG_RUNTIME_DIR/tavix/pipe/, else /tmp/tavix-<uid>/pipe/; each folder of the
// path that we make is created 0700 and must be a real folder (no symbolic link) owned by
// the user, else creating a pipe fails. FIFOs are 0600.
//
// A pipe's life, as the pipe listener drives it:
//   DosCreateNPipe  makes the FIFO and opens its read end; writers can open it from now on.
//   DosSetNPipeSem  attaches an event semaphore and a key (0..65535) to report it under.
//   DosConnectNPipe starts listening: from now on data or a writer's close posts the
//                   semaphore (at once if data is already waiting).
//   ... semaphore posted: DosQueryNPipeSemState lists the pipes with news, then
//       DosRead until ERROR_NO_DATA (drained) or 0 bytes (the writer closed its end);
//       after 0 bytes, or a NPSS_CLOSE record, DosDisConnectNPipe + DosConnectNPipe
//       ("reconnect") so that the next writer is seen.
//   DosClose        removes the FIFO, so later writers get "no such file" instead of
//                   blocking on a pipe nobody reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/dos/errors.h"

// Open mode: only inbound pipes (the process reads, outside programs write).
constexpr ULONG NP_ACCESS_INBOUND = 0x0000;
// Pipe mode: only non-blocking byte pipes of one instance (NP_NOWAIT | 1).
constexpr ULONG NP_NOWAIT = 0x8000;
constexpr ULONG NP_TYPE_BYTE = 0x0000;
constexpr ULONG NP_READMODE_BYTE = 0x0000;
constexpr ULONG NP_ICOUNT_MASK = 0x00FF;

// name: "\PIPE\" (any case) and a path inside the pipe folder, "\" or "/" between folders
// (sub-folders are made 0700); its case is kept. A name whose rest is empty, has an empty,
// "." or ".." component or one longer than 255 bytes is refused (ERROR_INVALID_NAME), as
// are other modes (ERROR_INVALID_PARAMETER); buffer sizes and time-out are ignored.
// One instance per name: ERROR_PIPE_BUSY when this process has the name open, or another
// live process has a FIFO of that name open for reading. A FIFO left by a dead process, or
// a plain file a writer made after the pipe was gone, is replaced; a folder of that name
// is not (ERROR_ACCESS_DENIED). ERROR_PATH_NOT_FOUND when no safe pipe folder can be made.
APIRET DosCreateNPipe(PCSZ name, HPIPE* pipe, ULONG open_mode, ULONG pipe_mode, ULONG out_buffer, ULONG in_buffer,
                      ULONG timeout_ms);
// Starts listening; returns NO_ERROR at once whether or not a writer is there.
APIRET DosConnectNPipe(HPIPE pipe);
// Stops listening and forgets the writer's close: the read end is opened afresh (before the
// old one is closed, so bytes already written stay readable). Writers keep their open ends.
APIRET DosDisConnectNPipe(HPIPE pipe);
// Attaches the semaphore (0 detaches) and the key; ERROR_INVALID_PARAMETER for a key above
// 65535, since the state records carry 16 bits.
APIRET DosSetNPipeSem(HPIPE pipe, HEV sem, ULONG key);

// DosRead on a pipe handle (files.h) never blocks:
//   NO_ERROR and 1..size bytes        data;
//   NO_ERROR and 0 bytes              the writer has closed its end and everything is read;
//   ERROR_NO_DATA                     nothing waiting (the pipe is watched again);
//   ERROR_PIPE_NOT_CONNECTED          not listening (before DosConnectNPipe, after a disconnect);
//   ERROR_INVALID_HANDLE              the pipe was closed.
// DosWrite on it fails (ERROR_ACCESS_DENIED): the process only reads.

constexpr BYTE NPSS_EOI = 0;    // end of the records
constexpr BYTE NPSS_RDATA = 1;  // data can be read
constexpr BYTE NPSS_CLOSE = 3;  // the writer closed its end and nothing is left to read

#pragma pack(push, 2)
struct PIPESEMSTATE {
  BYTE status;   // 0: NPSS_*
  BYTE flags;    // 1: 0
  USHORT key;    // 2: as given to DosSetNPipeSem
  USHORT avail;  // 4: bytes waiting (NPSS_RDATA), at most 65535
};
#pragma pack(pop)
static_assert(sizeof(PIPESEMSTATE) == 6);

// One record for each listening pipe attached to sem that has data (NPSS_RDATA) or whose
// writer closed (NPSS_CLOSE), in creation order, then an NPSS_EOI record; at most one
// record per pipe, so 6 x (pipes + 1) bytes always suffice. The buffer is never written
// past size: when the records do not fit, those that fit are followed by NPSS_EOI,
// ERROR_BUFFER_OVERFLOW is returned and the semaphore is posted again for the rest
// (size below 6: nothing is written). Pipes with nothing to report are watched again.
//
// A listener should reset the semaphore after its wait returns and before this query: a post
// made after the query is then never lost. If it resets later, a pipe that was posted but
// not yet reported by a query is posted again one second (platform clock) after its post.
APIRET DosQueryNPipeSemState(HEV sem, PIPESEMSTATE* buffer, ULONG size);

namespace tvx::dos {

// The pipe folder as it would be used now (not created by this call).
std::string pipe_folder();
// The folder components of a pipe name inside the pipe folder ("\PIPE\TP\fan1" gives
// {"TP", "fan1"}), or nullopt for a name DosCreateNPipe refuses.
std::optional<std::vector<std::string>> map_pipe_name(std::string_view name);
// The FIFO path of a pipe name (for clients and tests), or "" for a refused name.
std::string pipe_path(std::string_view name);

}  // namespace tvx::dos
