// Saving: the whole configuration written to a temporary file that replaces the old one
// only when complete, readable by its owner only (the cells may hold a mailbox password).
#include <algorithm>

#include "pipe/core/config_io.h"
#include "pipe/core/monitor.h"
#include "platform/app/atomic_file.h"
#include "platform/win/win.h"

namespace tvx::pipe {

bool save(Monitor& m) {
  SWP swp;
  if (!m.frame || !WinQueryWindowPos(m.frame, &swp) || m.config_file.empty()) return false;
  // Growing left, the saved x is where the left edge of a bar without cells would be.
  int64_t x = swp.x;
  if (m.settings.orientation == 0) x += int64_t{bar_width(m)} - 8;
  app::AtomicFile file(m.config_file);
  if (!file.stream()) return false;
  write_configuration(file.stream(), m.settings, m.cells.cells(),
                      static_cast<LONG>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), swp.y, &m.unshown);
  return file.commit();
}

}  // namespace tvx::pipe
