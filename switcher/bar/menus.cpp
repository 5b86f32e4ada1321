// The bar's two pop-up menus: the main menu with its live Task list, and the cell menu, whose
// lower part is the task's own system menu copied item by item at each opening (its commands
// then go back to the task, table entry j standing for menu id 1000 + j).
#include <cstring>

#include "platform/dos/system.h"
#include "platform/win/menus.h"
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

constexpr ULONG kPopupOptions = PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD;
constexpr ULONG kTextRoom = 512;
constexpr SHORT kFixedItems = 3;  // Exception, Info and the separator stay

void append(HWND menu, USHORT style, USHORT attributes, USHORT id, const char* text) {
  MENUITEM item{MIT_END, style, attributes, id, NULLHANDLE, 0};
  WinSendMsg(menu, MM_INSERTITEM, &item, const_cast<char*>(text));
}

// Copies the items of one source menu onto the end of the cell menu. `shared` (kTextRoom
// bytes) takes each item record, which is copied out at once, and then the item's text.
class SystemMenuCopy {
 public:
  SystemMenuCopy(SwitcherState& s, char* shared) : s_(s), item_(reinterpret_cast<MENUITEM*>(shared)), text_(shared) {}

  void copy(HWND source) {
    USHORT last = MIS_SEPARATOR;  // a separator at the start of a menu is never copied
    const LONG count = LONGFROMMR(WinSendMsg(source, MM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG pos = 0; pos < count; ++pos) {
      const USHORT id = SHORT1FROMMR(WinSendMsg(source, MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(pos)), nullptr));
      if (!WinSendMsg(source, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), item_)) continue;
      const MENUITEM item = *item_;
      if (item.afStyle & MIS_SEPARATOR) {
        if (last & MIS_SEPARATOR) continue;
        append(s_.cell_menu, item.afStyle, item.afAttribute, item.id, nullptr);
        last = MIS_SEPARATOR;
      } else if (item.afStyle & MIS_SUBMENU) {
        if (!(last & MIS_SEPARATOR)) append(s_.cell_menu, MIS_SEPARATOR, 0, 0, nullptr);
        query_text(source, item.id);
        append(s_.cell_menu, MIS_STATIC, item.afAttribute, item.id, text_);
        copy(item.hwndSubMenu);
        last = MIS_SUBMENU;
      } else if (item.afStyle & (MIS_TEXT | MIS_STATIC)) {
        if (last & MIS_SUBMENU) append(s_.cell_menu, MIS_SEPARATOR, 0, 0, nullptr);
        USHORT new_id = item.id;
        if (item.afStyle & MIS_TEXT) {
          if (s_.copied_count >= static_cast<int>(s_.copied.size())) continue;  // the table is full
          s_.copied[static_cast<size_t>(s_.copied_count)] = {item.id, (item.afStyle & MIS_SYSCOMMAND) != 0};
          new_id = static_cast<USHORT>(CMD_SYSMENU_FIRST + s_.copied_count++);
        }
        query_text(source, item.id);
        const USHORT style = static_cast<USHORT>(item.afStyle & ~MIS_SYSCOMMAND);
        append(s_.cell_menu, style, item.afAttribute, new_id, text_);
        last = style;
      }
      // Bitmaps and owner-drawn items are not copied.
    }
  }

 private:
  void query_text(HWND source, USHORT id) {
    text_[0] = '\0';
    WinSendMsg(source, MM_QUERYITEMTEXT, MPFROM2SHORT(id, USHORT(kTextRoom)), text_);
    text_[kTextRoom - 1] = '\0';
  }

  SwitcherState& s_;
  MENUITEM* item_;
  char* text_;
};

}  // namespace

void load_menus(SwitcherState& s) {
  s.main_menu = WinLoadMenu(s.client, NULLHANDLE, IDM_MAIN);
  // The frame shares the client's coordinates; the client owns both menus, so that their
  // commands and their end reach the bar directly.
  s.cell_menu = WinLoadMenu(s.client, NULLHANDLE, IDM_CELL);
  MENUITEM exception{};
  if (s.cell_menu && WinSendMsg(s.cell_menu, MM_QUERYITEM, MPFROM2SHORT(IDM_EXCEPTION, TRUE), &exception) &&
      exception.hwndSubMenu) {
    WinSetWindowBits(exception.hwndSubMenu, QWL_STYLE, MS_CONDITIONALCASCADE, MS_CONDITIONALCASCADE);
  }
}

void open_main_menu(SwitcherState& s, POINTL p) {
  if (!s.main_menu) return;
  s.menu_open = true;
  WinPopupMenu(s.client, s.client, s.main_menu, p.x, p.y, 0, kPopupOptions);
}

void rebuild_task_list(SwitcherState& s) {
  MENUITEM list{};
  if (!s.main_menu || !WinSendMsg(s.main_menu, MM_QUERYITEM, MPFROM2SHORT(IDM_TASKLIST, TRUE), &list) ||
      !list.hwndSubMenu) {
    return;
  }
  const HWND sub = list.hwndSubMenu;
  for (LONG n = LONGFROMMR(WinSendMsg(sub, MM_QUERYITEMCOUNT, nullptr, nullptr)); n > 0; --n) {
    const USHORT id = SHORT1FROMMR(WinSendMsg(sub, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    WinSendMsg(sub, MM_REMOVEITEM, MPFROM2SHORT(id, FALSE), nullptr);
  }
  for (size_t i = 0; i < s.model.task_count() && CMD_TASK_FIRST + i <= CMD_TASK_LAST; ++i) {
    append(sub, MIS_TEXT, 0, static_cast<USHORT>(CMD_TASK_FIRST + i),
           s.model.display_title(static_cast<int>(i), s.settings.switch_list_titles));
  }
}

void open_cell_menu(SwitcherState& s, int cell, POINTL p) {
  if (!s.cell_menu || !s.model.is_cell(cell)) return;
  s.current_cell = cell;
  for (LONG n = LONGFROMMR(WinSendMsg(s.cell_menu, MM_QUERYITEMCOUNT, nullptr, nullptr)); n > kFixedItems; --n) {
    const USHORT id = SHORT1FROMMR(WinSendMsg(s.cell_menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(n - 1)), nullptr));
    WinSendMsg(s.cell_menu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), nullptr);
  }
  const SWCNTRL& task = s.model.cells()[static_cast<size_t>(cell)].swctl;
  const HWND sysmenu = WinWindowFromID(task.hwnd, FID_SYSMENU);
  s.copied_count = 0;
  if (!sysmenu) {
    append(s.cell_menu, MIS_TEXT, 0, CMD_CLOSE_TASK, "~Close");
  } else {
    PVOID shared = nullptr;
    if (DosAllocSharedMem(&shared, nullptr, kTextRoom, PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE) == NO_ERROR) {
      PID pid = 0;
      TID tid = 0;
      WinQueryWindowProcess(task.hwnd, &pid, &tid);
      DosGiveSharedMem(shared, pid, PAG_READ | PAG_WRITE);
      auto* pull_down = static_cast<MENUITEM*>(shared);
      if (WinSendMsg(sysmenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, TRUE), pull_down) && pull_down->hwndSubMenu) {
        SystemMenuCopy(s, static_cast<char*>(shared)).copy(pull_down->hwndSubMenu);
      }
      DosFreeMem(shared);
    }
  }
  s.menu_open = true;
  const bool has_exception = s.model.exceptions().find(task.szSwtitle) >= 0;
  WinEnableMenuItem(s.cell_menu, CMD_EDIT_EXCEPTION, has_exception);
  WinEnableMenuItem(s.cell_menu, CMD_REMOVE_EXCEPTION, has_exception);
  WinPopupMenu(s.client, s.client, s.cell_menu, p.x, p.y, 0, kPopupOptions);
}

}  // namespace tvx::sw
