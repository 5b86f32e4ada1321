// The processes cell: the number of tasks in the switch list, and the system's thread and
// module counts from the process query, joined by "/" in that order as the options ask.
#include <cstdio>
#include <cstring>

#include "pipe/sources/process_table.h"
#include "pipe/sources/sources.h"
#include "pipe/sources/system_sources.h"
#include "platform/win/win.h"

namespace tvx::pipe {

void format_processes(char (&text)[kTextSize], ULONG flags, ULONG tasks, const SYSSTATE_GLOBAL* global) {
  text[0] = '\0';
  bool first = true;
  auto add = [&](ULONG n) {
    const size_t used = std::strlen(text);
    std::snprintf(text + used, sizeof text - used, "%s%lu", first ? "" : "/", static_cast<unsigned long>(n));
    first = false;
  };
  if (flags & CELL_OPTION1) add(tasks);
  if (global == nullptr) return;
  if (flags & CELL_OPTION2) add(global->thread_count);
  if (flags & CELL_OPTION3) add(global->module_count);
}

void processes_text(SourceCall& call, char (&text)[kTextSize]) {
  const ULONG flags = call.cell.config.flags;
  const ULONG tasks = (flags & CELL_OPTION1) ? WinQuerySwitchList(NULLHANDLE, nullptr, 0) : 0;
  if (!(flags & (CELL_OPTION2 | CELL_OPTION3))) {
    format_processes(text, flags, tasks, nullptr);
    return;
  }
  // Only the global record is read: asked for alone, the query takes the system's thread
  // count from the kernel's own figure instead of one file per process, every second.
  constexpr ULONG kGlobalRecordOnly = 0;
  // Kept by the thread between refreshes (the query clears it): no allocation a second. The
  // global record alone is small: a list-sized buffer would be cleared for nothing each time
  // (it grows by itself should the answer not fit).
  thread_local std::vector<unsigned char> buffer(1024);
  const APIRET rc = query_sys_state(kGlobalRecordOnly, buffer);
  const auto* global = reinterpret_cast<const SYSSTATE_HEADER*>(buffer.data())->global;
  format_processes(text, flags, tasks, rc == NO_ERROR ? global : nullptr);
}

}  // namespace tvx::pipe
