// XInput 2 raw motion on the root window, switched on and off; see pointer_watch.h.
#include "platform/x11/pointer_watch.h"

#include <X11/extensions/XInput2.h>

namespace tvx::x11 {

PointerWatch::PointerWatch(Connection& connection) : connection_(connection) {
  Display* d = connection.display();
  int opcode = 0, first_event = 0, first_error = 0;
  if (!XQueryExtension(d, "XInputExtension", &opcode, &first_event, &first_error)) return;
  // Raw events reach the root whatever grabs are active from version 2.1 on.
  int major = 2, minor = 1;
  if (XIQueryVersion(d, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) return;
  opcode_ = opcode;
}

void PointerWatch::select(bool motion) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (motion) XISetMask(bits, XI_RawMotion);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(connection_.display(), connection_.root(), &mask, 1);
}

void PointerWatch::arm() {
  if (!available() || armed_) return;
  select(true);
  armed_ = true;
}

bool PointerWatch::is_motion(const XEvent& e) {
  if (!available() || e.type != GenericEvent || e.xcookie.extension != opcode_ || e.xcookie.evtype != XI_RawMotion) {
    return false;
  }
  if (armed_) {
    select(false);
    armed_ = false;
  }
  return true;
}

}  // namespace tvx::x11
