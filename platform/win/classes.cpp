// The predefined window classes the core itself provides. Controls, menus and dialogs
// register theirs from their own files through register_builtin_class_hook().
#include <mutex>

#include "platform/win/internal.h"

namespace tvx::win {

void register_builtin_classes() {
  static std::once_flag once;
  std::call_once(once, [] { WinRegisterClass(0, WC_FRAME, frame_proc, CS_SIZEREDRAW, 0); });
}

}  // namespace tvx::win
