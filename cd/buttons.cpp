// The five buttons under the text panel: user buttons whose faces the client draws (when a
// button asks with BN_PAINT), made by the first size command and moved by the next ones. The
// play/pause and stop/eject/load faces follow the drive's state at each repaint all.
#include "cd/layout.h"
#include "cd/player_window.h"
#include "library/tavix.h"
#include "platform/win/controls.h"
#include "platform/win/win.h"

namespace tvx::cd {
namespace {

constexpr ULONG kButtonStyle = WS_VISIBLE | BS_USERBUTTON | BS_NOPOINTERFOCUS;

HBITMAP glyph(const CdState& s, ULONG id) { return s.glyphs[id - IDB_TIMEMODE]; }

}  // namespace

void place_buttons(CdState& s) {
  const Layout& l = layout(s.settings.large);
  for (int j = 0; j < kButtons; ++j) {
    PlayerButton& b = s.buttons[j];
    const Box& box = l.buttons[j];
    b.x = box.x1;
    b.y = box.y1;
    b.cx = box.x2 - box.x1 + 1;
    b.cy = box.y2 - box.y1 + 1;
    if (s.creation_stage == 1) {
      b.id = ID_BUTTON + ULONG(j);
      b.face = glyph(s, IDB_TIMEMODE + ULONG(j));
      b.window = WinCreateWindow(s.frame, WC_BUTTON, nullptr, kButtonStyle, b.x, b.y, b.cx, b.cy, s.frame, HWND_TOP,
                                 b.id, nullptr, nullptr);
    } else {
      WinSetWindowPos(b.window, NULLHANDLE, b.x, b.y, b.cx, b.cy, SWP_MOVE | SWP_SIZE);
    }
  }
  s.creation_stage = 2;
}

void draw_button_face(const CdState& s, int index, HPS hps, bool pressed) {
  const PlayerButton& b = s.buttons[index];
  TVX_BUTTON(hps, 0, 0, b.cx - 1, b.cy - 1, pressed ? 0 : 1, b.face, 16, 6);
}

void repaint_all(CdState& s) {
  const int state = s.player.view().state;
  s.buttons[2].face = glyph(s, state == Playing ? IDB_PAUSE : IDB_PLAY);
  s.buttons[3].face = glyph(s, state == Ejected ? IDB_LOAD : state == Playing || state == Paused ? IDB_STOP : IDB_EJECT);
  WinInvalidateRect(s.frame, nullptr, TRUE);
}

}  // namespace tvx::cd
