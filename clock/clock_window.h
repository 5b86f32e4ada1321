// The clock's window: its state, its client window procedure and the pieces the procedure
// is made of (commands.cpp, paint.cpp with canvas.cpp, menu.cpp, notebook.cpp). It floats by
// the kit's rules (kit/floating.h). Start reading at window.cpp, which maps every message to
// its handler.
#pragma once

#include <string>

#include "clock/canvas.h"
#include "clock/settings.h"
#include "kit/floating.h"
#include "platform/base/types.h"

namespace tvx::clk {

// Everything the client window keeps for the whole run. One per program; start-up owns it
// and the client finds it through its QWL_USER word.
struct ClockState {
  Settings settings;            // x and y are read only at start-up
  bool erase = false;           // draw the borders at the next paint
  kit::Floating floating;       // display on top, from WM_CREATE on
  HBITMAP strips[4] = {};       // month strips 202..205, each loaded when first shown
  Canvas canvas;                // the face as last drawn (from WM_CREATE to WM_DESTROY)
  HWND menu = NULLHANDLE;       // pop-up menu 300
  std::string config_file;      // derived once from the program's path
  ULONG library_module = 0;     // from TVX_INIT, for the notebook frame
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
};

constexpr const char* kClientClass = "TavixClockClass";

// Registers the client class (once per process is enough; repeating does no harm).
bool register_client_class(HAB hab);
// Creates the invisible frame and client for state (frame id 1, icon 1, task list).
HWND create_clock_frame(ClockState& state);

// Current size of the window from the settings.
LONG current_width(const ClockState& s);
LONG current_height(const ClockState& s);
SIZEL current_size(const ClockState& s);

// commands.cpp: WM_COMMAND of the client.
void run_command(ClockState& s, USHORT id);
// Posts command id to the client (the settings page, the notebook and commands themselves).
void post_command(const ClockState& s, USHORT id);
// Invalidates what the timer repaints every second: the inside of the panel.
void invalidate_refresh(const ClockState& s);
// Writes the settings file with the frame's current position; nothing when the position
// cannot be read or the file cannot be written.
void save_settings(ClockState& s);

// reload.cpp: the file edited from outside is loaded again, as at start-up.
void reload_settings(ClockState& s);

// paint.cpp: WM_PAINT of the client.
void paint_clock(ClockState& s);

// menu.cpp: pop-up menu 300.
void load_menu(ClockState& s);  // at WM_CREATE
void show_menu(ClockState& s);  // at the pointer

// notebook.cpp: the modal properties notebook (command 310); general_page.cpp: its page.
void open_properties(ClockState& s);
MRESULT general_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);

// resources.cpp: registers the program's bitmaps, icon, menu and dialog templates.
void register_resources();

}  // namespace tvx::clk
