// Whether the pointer moved since its position was last asked for, wherever it is on the
// screen, so that asking again every second costs no round trip while it rests. XInput 2
// raw motion events on the root report every motion of a pointer device (also under other
// programs' grabs); they are selected only from one question to the first motion after it,
// so a moving pointer costs at most one event per question. A program that moves the
// pointer itself (a warp) makes no raw event: the backend sees such a move only when it
// crosses one of our windows, which is all that the bars' questions depend on.
#pragma once

#include <X11/Xlib.h>

#include "platform/x11/connection.h"

namespace tvx::x11 {

class PointerWatch {
 public:
  // Unavailable (always ask) without XInput 2.1 on the server.
  explicit PointerWatch(Connection& connection);
  bool available() const { return opcode_ >= 0; }
  // Reports the next motion from now on. Called before the position is asked for, so a
  // motion after the answer cannot go unreported.
  void arm();
  // True for the report of a motion; the watch is then disarmed until the next arm().
  bool is_motion(const XEvent& e);

 private:
  void select(bool motion);

  Connection& connection_;
  int opcode_ = -1;
  bool armed_ = false;
};

}  // namespace tvx::x11
