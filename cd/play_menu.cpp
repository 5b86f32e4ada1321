// Pop-up menu 300 (template in resources.cpp) and its Play submenu, which lists the audio
// tracks of the disc: rebuilt whenever the player thread reports a new table, disabled
// while it is empty, so that no go-to-track command can come without a table.
#include <cstdio>

#include "cd/player_window.h"
#include "platform/win/menus.h"

namespace tvx::cd {

void load_menu(CdState& s) {
  s.menu = WinLoadMenu(s.client, NULLHANDLE, IDM_POPUP);
  RebuildPlayMenu(s, true);
}

void show_menu(CdState& s, POINTL at) {
  if (!s.menu) return;
  WinPopupMenu(s.client, s.client, s.menu, at.x, at.y, 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
}

void RebuildPlayMenu(CdState& s, bool empty) {
  MENUITEM play{};
  if (!s.menu || !WinSendMsg(s.menu, MM_QUERYITEM, MPFROM2SHORT(IDM_PLAY, TRUE), &play) || !play.hwndSubMenu) return;
  const HWND submenu = play.hwndSubMenu;
  while (SHORT1FROMMR(WinSendMsg(submenu, MM_QUERYITEMCOUNT, nullptr, nullptr)) > 0) {
    const USHORT id = SHORT1FROMMR(WinSendMsg(submenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    WinSendMsg(submenu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), nullptr);
  }
  SHORT inserted = 0;
  if (!empty) {
    const DriveView v = s.player.view();
    for (size_t j = 0; j < v.tracks.size() && CMD_TRACK + j <= CMD_TRACK_LAST; ++j) {
      if (!v.tracks[j].audio) continue;
      char text[32];
      // Tracks 1 to 9 get their digit as the mnemonic.
      std::snprintf(text, sizeof text, "Track %s%i", v.tracks[j].number <= 9 ? "~" : "", v.tracks[j].number);
      MENUITEM item{};
      item.iPosition = inserted++;
      item.afStyle = MIS_TEXT;
      item.id = USHORT(CMD_TRACK + j);
      WinSendMsg(submenu, MM_INSERTITEM, &item, text);
    }
  }
  WinSendMsg(s.menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_PLAY, TRUE), MPFROM2SHORT(MIA_DISABLED, inserted ? 0 : MIA_DISABLED));
}

}  // namespace tvx::cd
