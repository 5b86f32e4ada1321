// The predefined window classes: the core's frame, and the controls, menus and dialogs
// of the controls layer (common.cpp lists those).
#include <mutex>

#include "platform/win/controls/internal.h"
#include "platform/win/core/internal.h"

namespace tvx::win {

void register_builtin_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    WinRegisterClass(0, WC_FRAME, frame_proc, CS_SIZEREDRAW, 0);
    ctl::register_control_classes();
  });
}

}  // namespace tvx::win
