// The handle table and the defaults of an open object.
#include "platform/dos/handle_table.h"

#include <map>
#include <mutex>

namespace tvx::dos {
namespace {

// One mutex guards both the map and the counter.
struct Table {
  std::mutex mutex;
  std::map<HFILE, std::shared_ptr<OpenObject>> objects;
  HFILE next = 0x100;  // below: the standard handles of a process
};

Table& table() {
  // Never destroyed, so handles still work during process exit.
  static Table* t = new Table;
  return *t;
}

}  // namespace

// Defaults for objects that lack an operation: reads and writes are denied, while seeks and
// requests are invalid functions.
APIRET OpenObject::read(void*, ULONG, ULONG*) { return ERROR_ACCESS_DENIED; }
APIRET OpenObject::write(const void*, ULONG, ULONG*) { return ERROR_ACCESS_DENIED; }
APIRET OpenObject::seek(LONG, ULONG, ULONG*) { return ERROR_INVALID_FUNCTION; }
APIRET OpenObject::ioctl(ULONG, ULONG, void*, ULONG, ULONG*, void*, ULONG, ULONG*) { return ERROR_INVALID_FUNCTION; }

HFILE add_handle(std::shared_ptr<OpenObject> object) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // Numbers only increase, so a closed handle is never reissued.
  const HFILE handle = t.next++;
  t.objects.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<OpenObject> find_handle(HFILE handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.objects.find(handle);
  // Returns a shared copy, so the object outlives the lock while the caller uses it.
  return it == t.objects.end() ? nullptr : it->second;
}

std::shared_ptr<OpenObject> remove_handle(HFILE handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.objects.find(handle);
  if (it == t.objects.end()) return nullptr;
  // Moved out before erasing, so the object is destroyed outside the lock when the caller drops
  // it.
  auto object = std::move(it->second);
  t.objects.erase(it);
  return object;
}

}  // namespace tvx::dos
