// The file monitor cell: how many regular files match the cell's Unix path mask ("*" and
// "?" in it) and their total size, one search result at a time, sizes summed in 64 bits.
#include "pipe/core/numbers.h"
#include "pipe/sources/sources.h"
#include "platform/dos/files.h"

namespace tvx::pipe {

void files_text(SourceCall& call, char (&text)[kTextSize]) {
  const CELLCONFIG& cell = call.cell.config;
  LONG count = 0;
  uint64_t size_bytes = 0;
  FINDBUF_LEVEL1 found{};
  ULONG wanted = 1;
  // A search handle of its own: the process's system handle could be in use on another thread.
  HDIR search = HDIR_CREATE;
  APIRET rc = DosFindFirst(cell.data, &search, FILE_NORMAL, &found, sizeof found, &wanted, FIL_STANDARD);
  while (rc == NO_ERROR && wanted == 1 && count < INT32_MAX) {
    size_bytes += found.size_bytes64;
    ++count;
    rc = DosFindNext(search, &found, sizeof found, &wanted);
  }
  if (search != HDIR_CREATE) DosFindClose(search);
  format_count_and_size(text, sizeof text, count, static_cast<double>(size_bytes), cell.flags, cell.numbers,
                        call.texts.numbers);
}

}  // namespace tvx::pipe
