// What the dialog files share with the controls, the notebook and the built-in dialogs
// (message box, font and file dialogs): making a dialog from a template in memory, its
// module, dialog units, and the keyboard walk over tab stops.
#pragma once

#include <vector>

#include "platform/win/resources.h"
#include "platform/win/win.h"

namespace tvx::win::dlg {

enum class Placement {
  Template,        // the template's position from the owner (kept on the screen)
  CentreOnOwner,   // centred on the owner's frame (on the screen without one)
  CentreOnScreen,
};

// WinLoadDlg for a template that is not registered (built-in dialogs build theirs).
HWND create_dialog(const DlgTemplate& t, HWND parent, HWND owner, PFNWP proc, HMODULE module, PVOID params,
                   Placement placement = Placement::Template);

bool is_dialog(HWND hwnd);
// The module a dialog was loaded from (its icons come from there); 0 for other windows.
HMODULE dialog_module(HWND hwnd);

// Dialog units of the dialog font for a size in pixels (built-in dialogs measure their
// texts in pixels), rounded up.
SHORT units_x(LONG pixels);
SHORT units_y(LONG pixels);

// Pixel line height of a font of this many points (8 -> 13, as the dialog font).
int points_to_pixels(int points);

// The enabled, shown WS_TABSTOP windows inside root, in tab order.
std::vector<HWND> tab_stops(HWND root);
// The outermost dialog that contains hwnd (hwnd itself when none does).
HWND navigation_root(HWND hwnd);
// Moves the focus to hwnd, or, for a radio button, to the checked one of its group.
void focus_control(HWND hwnd);

// Resizes a dialog used as a notebook page, keeping its controls at their distance from
// its top edge.
void resize_page(HWND page, LONG cx, LONG cy);

// The keyboard part of WinDefDlgProc (keys.cpp); TRUE when the key was used.
MRESULT dialog_key(HWND dlg, MPARAM mp1, MPARAM mp2);

}  // namespace tvx::win::dlg
