// What the Info and exception dialogs show of a task beyond its switch entry: the name of
// its program type and the executable its process runs.
#include <cstring>
#include <memory>
#include <new>

#include "platform/dos/system.h"
#include "switcher/model/switch_model.h"

namespace tvx::sw {

const char* program_type_name(ULONG type) {
  static const char* const kNames[] = {
      "default",
      "fullscreen",
      "windowable VIO",
      "PM application",
      "VDM",
      "group",
      "DLL",
      "widowed VDM",
      "PDD",
      "VDD",
      "window - real mode",
      "window - prot mode",
      "window - auto",
      "3.0 std seamless VDM",
      "3.0 std seamless common",
      "3.1 std seamless VDM",
      "3.1 std seamless common",
      "3.1 enh seamless VDM",
      "3.1 enh seamless common",
      "3.1 enhanced",
      "3.1 standard",
  };
  return type < std::size(kNames) ? kNames[type] : "";
}

std::string executable_path(PID pid) {
  constexpr ULONG kSize = 65536;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kSize]);
  if (!buffer) return std::string();
  std::memset(buffer.get(), 0, 4);
  if (DosQuerySysState(QS_PROCESS | QS_MTE, 0, pid, 0, buffer.get(), kSize) != NO_ERROR) return std::string();
  const auto* header = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.get());
  // Process records, each followed by its thread records, until a record of another type.
  for (const SYSSTATE_PROCESS_REC* p = header->processes; p && p->type == SYSSTATE_PROCESS;
       p = reinterpret_cast<const SYSSTATE_PROCESS_REC*>(p->threads + p->thread_count)) {
    if (p->process_id != pid) continue;
    for (const SYSSTATE_MODULE_REC* m = header->modules; m; m = m->next) {
      if (m->handle == p->module_handle && p->module_handle != 0) return m->name;
    }
    break;
  }
  return std::string();
}

}  // namespace tvx::sw
