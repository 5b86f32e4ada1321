// The switcher's window: the state its bar window keeps for the whole run, and the pieces the
// bar's procedure is made of. Start reading at window.cpp, which maps every message to its
// handler; layout.cpp sizes and places the bar, paint.cpp draws the cells, mouse.cpp turns
// clicks into task actions, menus.cpp and commands.cpp are the menus and the bar commands,
// reload.cpp takes in an outside edit of the configuration file.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/floating.h"
#include "library/tavix.h"
#include "platform/win/dialogs.h"
#include "switcher/bar/geometry.h"
#include "switcher/model/switch_model.h"
#include "switcher/settings.h"

namespace tvx::sw {

// One item of the cell menu copied from the task's system menu.
struct CopiedCommand {
  USHORT id = 0;           // the task's own command id
  bool syscommand = false; // posted as WM_SYSCOMMAND rather than WM_COMMAND
};

struct SwitcherState {
  Settings settings;  // x and y are read only at start-up
  SwitchModel model;
  kit::Floating floating;

  // Layout.
  LONG fit_size = 36;  // the system icon's width + 4, for size mode 2
  BarGeometry geometry;

  // Interaction.
  bool menu_open = false;
  int desc_cell = -1;          // the cell whose description shows, -1 none
  bool full_redraw = false;    // the next paint draws the body and the cell borders
  ULONG swallowed = 0;         // a button-up message to ignore once
  int current_cell = -1;       // the cell the cell menu was opened on
  std::array<CopiedCommand, 128> copied{};
  int copied_count = 0;

  // Drawing resources, from WM_CREATE to WM_DESTROY.
  HBITMAP default_image = NULLHANDLE;
  HDC scratch_dc = NULLHANDLE;
  HPS scratch_ps = NULLHANDLE;
  HBITMAP scratch_bitmap = NULLHANDLE;
  HWND main_menu = NULLHANDLE;
  HWND cell_menu = NULLHANDLE;

  // The dialogs.
  HWND display_page = NULLHANDLE;  // while the notebook is open
  ExceptionEntry working;          // the exception being edited
  std::array<char, 256> executable{};
  FONTDLG font_dialog{};
  std::array<char, 32> font_family{};

  std::unique_ptr<DESCWINDOW> desc;
  std::string config_file;
  ULONG library_module = 0;
  HAB hab = NULLHANDLE;
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
};

constexpr const char* kBarClass = "TavixSwClass";
constexpr const char* kDescClass = "TavixSwDescClass";

// window.cpp
bool register_classes(HAB hab);
HWND create_bar_frame(SwitcherState& s);  // the invisible frame with the bar as its client
bool create_description(SwitcherState& s);

// layout.cpp
LONG system_fit_size();  // SV_CXICON + 4
// Sizes the bar for the model's task count (or the fixed cell count) and shows it; a change
// of the slot count keeps South bars' top edge and West bars' right edge where they are.
void layout(SwitcherState& s);
void bind_to_corner(SwitcherState& s, int corner);
// The poll tick: the switch list polled (outside menus), the bar laid out and the task list
// rebuilt when it changed, the active window tracked.
void poll_tick(SwitcherState& s);

// paint.cpp
bool open_drawing_resources(SwitcherState& s);
void close_drawing_resources(SwitcherState& s);
void paint_bar(SwitcherState& s);

// mouse.cpp
void hover(SwitcherState& s, POINTL p, bool from_timer);
void hide_description(SwitcherState& s);
MRESULT button1_down(SwitcherState& s, POINTL p);
void button_up(SwitcherState& s, ULONG msg, POINTL p);

// menus.cpp
void load_menus(SwitcherState& s);
void open_main_menu(SwitcherState& s, POINTL p);
void open_cell_menu(SwitcherState& s, int cell, POINTL p);
void rebuild_task_list(SwitcherState& s);

// commands.cpp
void run_command(SwitcherState& s, USHORT id);
void post_command(const SwitcherState& s, USHORT id);
// Writes the configuration file with the frame's position; nothing when the position cannot
// be read or the file cannot be written.
void save_settings(SwitcherState& s);

// reload.cpp: the file edited from outside is loaded again, as at start-up.
void reload_configuration(SwitcherState& s);

// dialogs/
void open_properties(SwitcherState& s);
// Runs the exception dialog for the working exception; stores it at index (-1: new) when
// confirmed. copy: the executable text becomes a copy of the working text first.
bool run_exception_dialog(SwitcherState& s, HWND owner, int index, bool copy);
void run_info_dialog(SwitcherState& s);

// resources.cpp
void register_resources();

}  // namespace tvx::sw
