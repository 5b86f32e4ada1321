// The program object: its parts wired together.
#include "pipe/core/monitor.h"

namespace tvx::pipe {

Monitor::Monitor() : settings(builtin_settings()), cells(settings.texts), engine(cells) {
  engine.use_bindings(&bindings);
}

Monitor::~Monitor() {
  // Normally the bar's destruction has ended the workers already.
  engine.stop();
}

}  // namespace tvx::pipe
