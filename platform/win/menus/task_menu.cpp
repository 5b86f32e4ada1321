// The system menu of a task that has none of its own (another program's window, or one of
// our frames without FCF_SYSMENU), built the way a frame's system menu is: item SC_SYSMENU
// opening Restore, Move, Size, Minimize, Maximize, Hide, a separator and Close, each a
// system command, enabled by what the task's state allows. Choosing one posts WM_SYSCOMMAND
// to the task, which the backend carries out for other programs' windows.
#include "platform/win/core/internal.h"
#include "platform/win/menus.h"

namespace tvx::win {
namespace {

// The menu of the last call on this thread; menus belong to the thread that makes them.
thread_local HWND last_menu = NULLHANDLE;

TaskState state_of(HWND task) {
  Window* w = find(task);
  if (!w) return TaskState{};
  if (w->foreign) return backend().foreign_task_state(task);
  // Our floating frames: shown or hidden (minimised); moved by dragging, never sized.
  TaskState s;
  s.minimized = !WinIsWindowVisible(task);
  s.can_move = s.can_size = s.can_maximize = false;
  return s;
}

// A hidden menu window; an owned one goes with its owner.
HWND new_menu(ULONG id, HWND owner) {
  const HWND h = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP, id, nullptr, nullptr);
  if (Window* w = find(h)) set_top_kind(w, TopKind::Popup);
  return h;
}

void add(HWND menu, USHORT style, USHORT id, const char* text, bool enabled, HWND submenu = NULLHANDLE) {
  MENUITEM item{MIT_END, style, static_cast<USHORT>(enabled ? 0 : MIA_DISABLED), id, submenu, 0};
  WinSendMsg(menu, MM_INSERTITEM, &item, const_cast<char*>(text));
}

}  // namespace

HWND task_system_menu(HWND task) {
  if (last_menu) WinDestroyWindow(last_menu);
  last_menu = NULLHANDLE;
  const TaskState s = state_of(task);
  const HWND root = new_menu(FID_SYSMENU, NULLHANDLE);
  const HWND items = root ? new_menu(SC_SYSMENU, root) : NULLHANDLE;
  if (!items) {
    if (root) WinDestroyWindow(root);
    return NULLHANDLE;
  }
  constexpr USHORT kCommand = MIS_TEXT | MIS_SYSCOMMAND;
  const bool normal = !s.minimized && !s.maximized;
  add(items, kCommand, SC_RESTORE, "~Restore", s.minimized || s.maximized);
  add(items, kCommand, SC_MOVE, "~Move", s.can_move && normal);
  add(items, kCommand, SC_SIZE, "~Size", s.can_size && normal);
  add(items, kCommand, SC_MINIMIZE, "Mi~nimize", s.can_minimize && !s.minimized);
  add(items, kCommand, SC_MAXIMIZE, "Ma~ximize", s.can_maximize && !s.maximized);
  add(items, kCommand, SC_HIDE, "~Hide", !s.minimized);
  add(items, MIS_SEPARATOR, 0, nullptr, true);
  add(items, kCommand, SC_CLOSE, "~Close", s.can_close);
  add(root, MIS_TEXT | MIS_SUBMENU, SC_SYSMENU, "", true, items);
  last_menu = root;
  return root;
}

}  // namespace tvx::win
