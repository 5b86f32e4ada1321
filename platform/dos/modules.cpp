// Loadable modules as tables of optional entry points, plus resource-only modules.
#include "platform/dos/modules.h"

#include <strings.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A withdrawn entry stays in the list and is skipped by DosQueryProcAddr until restore_entries.
struct Entry {
  ULONG ordinal;
  std::string name;
  PFN address;
  bool withdrawn = false;
};

// loads counts DosLoadModule calls not yet freed. DosQueryProcAddr and DosFreeModule need it above
// 0.
struct Module {
  std::string name;
  std::vector<Entry> entries;
  bool loadable = true;  // resource-only modules are found, never loaded
  int loads = 0;
};

struct ModuleTable {
  std::mutex mutex;
  // Pointers into this vector are valid only under the lock and until the next push_back.
  std::vector<Module> modules;  // handle = index + 1 (stable: never erased)
};

ModuleTable& table() {
  static ModuleTable* t = new ModuleTable;
  return *t;
}

// Linear, case-insensitive search returning the first match, with its handle as index + 1.
Module* find_locked(const char* name, HMODULE* handle = nullptr) {
  auto& mods = table().modules;
  for (size_t i = 0; i < mods.size(); ++i) {
    if (strcasecmp(mods[i].name.c_str(), name) == 0) {
      if (handle) *handle = i + 1;
      return &mods[i];
    }
  }
  return nullptr;
}

Module& find_or_add_locked(const char* name) {
  if (Module* m = find_locked(name)) return *m;
  // An unknown module name starts as a loadable module without entries.
  table().modules.push_back(Module{name, {}, true, 0});
  return table().modules.back();
}

Module* by_handle_locked(HMODULE handle) {
  auto& mods = table().modules;
  // Handle 0, NULLHANDLE, and numbers past the end are refused.
  if (handle == 0 || handle > mods.size()) return nullptr;
  return &mods[handle - 1];
}

}  // namespace

namespace tvx::dos {

void register_entry(const char* module, ULONG ordinal, const char* name, PFN address) {
  std::lock_guard lock(table().mutex);
  // Duplicates are appended, not replaced; lookups take the first one not withdrawn. A null name
  // is stored as an empty one.
  find_or_add_locked(module).entries.push_back(Entry{ordinal, name ? name : "", address});
}

void withdraw_entry(const char* module, ULONG ordinal, const char* name) {
  std::lock_guard lock(table().mutex);
  Module* m = find_locked(module);
  if (!m) return;
  for (Entry& e : m->entries) {
    // By name this withdraws every entry of that name whatever its ordinal. An unknown module is
    // ignored.
    if (name ? e.name == name : e.ordinal == ordinal) e.withdrawn = true;
  }
}

void restore_entries() {
  std::lock_guard lock(table().mutex);
  for (Module& m : table().modules) {
    for (Entry& e : m.entries) e.withdrawn = false;
  }
}

HMODULE register_resource_module(const char* name) {
  std::lock_guard lock(table().mutex);
  HMODULE handle = 0;
  if (Module* m = find_locked(name, &handle)) {
    // An existing module becomes unloadable but keeps its entries.
    m->loadable = false;
    return handle;
  }
  table().modules.push_back(Module{name, {}, false, 0});
  // After push_back, the size is the new module's index + 1.
  return table().modules.size();
}

}  // namespace tvx::dos

APIRET DosLoadModule(PSZ failed_name, ULONG size, PCSZ name, HMODULE* module) {
  if (!name || !module) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(table().mutex);
  HMODULE handle = 0;
  Module* m = find_locked(name, &handle);
  if (!m || !m->loadable) {
    if (failed_name && size > 0) {
      // For example, with size 8, "SO32DLL.DLL" is stored as "SO32DLL".
      strncpy(failed_name, name, size - 1);
      failed_name[size - 1] = '\0';
    }
    return ERROR_MOD_NOT_FOUND;
  }
  ++m->loads;
  *module = handle;
  return NO_ERROR;
}

APIRET DosFreeModule(HMODULE module) {
  std::lock_guard lock(table().mutex);
  Module* m = by_handle_locked(module);
  // Freeing more times than loaded is refused.
  if (!m || m->loads == 0) return ERROR_INVALID_HANDLE;
  --m->loads;
  return NO_ERROR;
}

APIRET DosQueryProcAddr(HMODULE module, ULONG ordinal, PCSZ name, PFN* address) {
  if (!address) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(table().mutex);
  Module* m = by_handle_locked(module);
  if (!m || m->loads == 0) return ERROR_INVALID_HANDLE;
  for (const Entry& e : m->entries) {
    // With a name the ordinal is ignored.
    const bool match = name ? e.name == name : e.ordinal == ordinal;
    if (match && !e.withdrawn) {
      *address = e.address;
      return NO_ERROR;
    }
  }
  return name ? ERROR_INVALID_PROCNAME : ERROR_INVALID_ORDINAL;
}

// Also finds resource-only modules, and needs no load.
APIRET DosQueryModuleHandle(PCSZ name, HMODULE* module) {
  if (!name || !module) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(table().mutex);
  HMODULE handle = 0;
  if (!find_locked(name, &handle)) return ERROR_MOD_NOT_FOUND;
  *module = handle;
  return NO_ERROR;
}
