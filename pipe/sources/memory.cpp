// The available physical memory cell: the host's available memory in bytes, in the cell's
// number format. The 64-bit figure is read: the 32-bit one stops at 4 GiB.
#include "pipe/core/numbers.h"
#include "pipe/sources/sources.h"
#include "platform/dos/system.h"

namespace tvx::pipe {

void physmem_text(SourceCall& call, char (&text)[kTextSize]) {
  uint64_t avail_bytes = 0;
  if (DosMemAvail64(&avail_bytes) != NO_ERROR) return;
  append_byte_amount(text, sizeof text, call.cell.config.numbers, call.texts.numbers, static_cast<double>(avail_bytes),
                     false);
}

}  // namespace tvx::pipe
