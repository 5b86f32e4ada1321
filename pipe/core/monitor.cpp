// The program object: its parts wired together.
#include "pipe/core/monitor.h"

#include "pipe/sources/actions.h"

namespace tvx::pipe {

Monitor::Monitor() : settings(builtin_settings()), cells(settings.texts), engine(cells) {
  engine.use_bindings(&bindings);
  extensions.write_log = write_cell_log;
  extensions.run_action = start_action;
}

Monitor::~Monitor() {
  // Normally the bar's destruction has ended the workers already.
  engine.stop();
}

}  // namespace tvx::pipe
