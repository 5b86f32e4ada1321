// DosMemAvail and its 64-bit form over /proc/meminfo.
#include <algorithm>

#include "platform/dos/system.h"
#include "platform/host/memory.h"

APIRET DosMemAvail64(uint64_t* avail_bytes) {
  if (!avail_bytes) return ERROR_INVALID_PARAMETER;
  // On failure the output is left untouched and ERROR_GEN_FAILURE is returned.
  const auto bytes = tvx::host::read_mem_available_bytes(tvx::host::host_root());
  if (!bytes) return ERROR_GEN_FAILURE;
  *avail_bytes = *bytes;
  return NO_ERROR;
}

APIRET DosMemAvail(ULONG* avail_bytes) {
  if (!avail_bytes) return ERROR_INVALID_PARAMETER;
  uint64_t bytes = 0;
  const APIRET rc = DosMemAvail64(&bytes);
  // Saturates rather than wrapping: 6 GiB reads as 0xFFFFFFFF. On failure *avail_bytes is left as
  // it was.
  if (rc == NO_ERROR) *avail_bytes = static_cast<ULONG>(std::min<uint64_t>(bytes, UINT32_MAX));
  return rc;
}
