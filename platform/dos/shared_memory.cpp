// Shared memory blocks: zeroed allocations the process keeps track of, so that a free of
// anything else is refused instead of corrupting the heap.
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/dos/errors.h"
#include "platform/dos/system.h"

namespace {

struct Blocks {
  std::mutex mutex;
  std::set<void*> live;
};

Blocks& blocks() {
  static Blocks* b = new Blocks;
  return *b;
}

}  // namespace

APIRET DosAllocSharedMem(PVOID* base, PCSZ name, ULONG size, ULONG flags) {
  if (!base || name || size == 0 || !(flags & PAG_COMMIT)) return ERROR_INVALID_PARAMETER;
  void* block = std::calloc(1, size);
  if (!block) return ERROR_NOT_ENOUGH_MEMORY;
  std::lock_guard lock(blocks().mutex);
  blocks().live.insert(block);
  *base = block;
  return NO_ERROR;
}

APIRET DosGiveSharedMem(PVOID base, PID, ULONG) {
  std::lock_guard lock(blocks().mutex);
  return blocks().live.count(base) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

APIRET DosFreeMem(PVOID base) {
  {
    std::lock_guard lock(blocks().mutex);
    if (!blocks().live.erase(base)) return ERROR_INVALID_ADDRESS;
  }
  std::free(base);
  return NO_ERROR;
}
