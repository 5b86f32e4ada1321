// The generic part of table-made settings pages; see binding_page.h.
#include "kit/binding_page.h"

#include "platform/win/controls.h"

namespace tvx::kit {

// A radio value outside 0..count-1 checks no button; value 2 with the group at 500 checks 502.
void show_value(HWND page, const BoundControl& row) {
  if (row.kind == Bind::CheckBox) {
    WinCheckButton(page, row.control, row.value != 0 ? 1 : 0);
  } else if (row.value >= 0 && row.value < row.count) {
    WinCheckButton(page, row.control + ULONG(row.value), 1);
  }
}

bool binds(const BoundControl& row, ULONG id) { return id >= row.control && id < row.control + ULONG(row.count); }

USHORT command_for_change(HWND page, const BoundControl& row) {
  if (row.kind == Bind::CheckBox) {
    const bool checked = WinQueryButtonCheckstate(page, row.control) != 0;
    // The toggle only when the box disagrees with the setting, so a repeated notification posts
    // nothing.
    return checked != (row.value != 0) ? row.command : 0;
  }
  const LONG index = LONG(LONGFROMMR(WinSendDlgItemMsg(page, row.control, BM_QUERYCHECKINDEX, nullptr, nullptr)));
  // The checked index must name one of the group's buttons and differ from the setting; command
  // 300 with index 2 gives 302.
  if (index < 0 || index >= row.count || index == row.value) return 0;
  return USHORT(row.command + index);
}

void post_page_command(HWND client, USHORT command) {
  WinPostMsg(client, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

}  // namespace tvx::kit
