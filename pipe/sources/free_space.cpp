// The drive free space cell: the cell's data names the drive ("2" is C:, which stands for
// "/"; then the host's mounted file systems in mount order), and the text is its available
// space in the cell's number format; nothing when the drive cannot be read.
#include "pipe/core/numbers.h"
#include "pipe/sources/sources.h"
#include "pipe/sources/system_sources.h"

namespace tvx::pipe {

ULONG drive_number(const char* data) { return static_cast<ULONG>(static_cast<unsigned char>(data[0])) - 47; }

double free_bytes(const FSINFO_ALLOCATION& a) {
  return static_cast<double>(a.avail_units) * static_cast<double>(a.sectors_per_unit) *
         static_cast<double>(a.bytes_per_sector);
}

void freespace_text(SourceCall& call, char (&text)[kTextSize]) {
  FSINFO_ALLOCATION allocation{};  // a failed query leaves it clear: no space, no text
  DosQueryFSInfo(drive_number(call.cell.config.data), FSIL_ALLOC, &allocation, sizeof allocation);
  const double bytes = free_bytes(allocation);
  if (bytes > 0) append_byte_amount(text, sizeof text, call.cell.config.numbers, call.texts.numbers, bytes, false);
}

}  // namespace tvx::pipe
