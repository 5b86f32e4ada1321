// The Pipe Monitor as one object: settings, the cell table, the bar and description
// windows, the worker threads and the optional entry points. Everything the program keeps
// for its whole run lives here; main() makes one, tests make their own. The operations below
// are those the bar window, the engine's messages and the settings pages share.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "kit/floating.h"
#include "kit/settings_reload.h"
#include "kit/startup_report.h"
#include "library/tavix.h"
#include "pipe/core/bindings.h"
#include "pipe/core/cell_table.h"
#include "pipe/core/cells_config.h"
#include "pipe/core/engine.h"
#include "pipe/core/settings.h"
#include "pipe/core/status_line.h"
#include "pipe/sources/actions.h"
#include "platform/app/line_printer.h"
#include "platform/dos/dos.h"

namespace tvx::pipe {

class Monitor;

// What later parts plug in; each is optional (null: the feature is not built in yet).
struct Extensions {
  // Cell log (actions and logging): one entry for cell i.
  void (*write_log)(Monitor& m, size_t i, const char* text, bool remove_line_ends) = nullptr;
  // Starts (or keeps for later) a cell action's program with the cell text; true when it
  // replaced an action of the same cell and kind that was still waiting.
  bool (*run_action)(ActionKey key, const char* command_line, const char* text) = nullptr;
  // The properties notebook (command 307) and the cell set-up notebook (command 394).
  void (*open_properties)(Monitor& m) = nullptr;
  void (*open_cell_setup)(Monitor& m, size_t i) = nullptr;
};

// The bar window's own state.
struct BarState {
  LONG heights[4] = {20, 27, 20, 20};  // cell height per size mode; auto and custom set at layout
  int hovered = -1;                    // cell whose description is shown
  int target = -1;                     // cell that menu commands and the double-click act on
  kit::Floating floating;              // display on top (the kit's rules), from WM_CREATE on
  bool menu_open = false;
  bool frame_due = false;          // the next paint draws the bar's outer frame too
  HWND menu = NULLHANDLE;          // pop-up menu 300
  HWND display_page = NULLHANDLE;  // the properties notebook's Display page while it is open
};

class Monitor {
 public:
  Monitor();
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  Settings settings;
  CellTable cells;
  Engine engine;
  Bindings bindings;
  Extensions extensions;
  BarState bar;
  std::unique_ptr<DESCWINDOW> desc;

  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  ULONG library_module = 0;  // TVX_INIT's result: where dialog 2100 comes from
  bool library_started = false;
  std::string config_file;
  UnshownCells unshown;  // cells the file lists past the shown ones, saved back unchanged
  EXCEPTIONREGISTRATIONRECORD exception_record{};
  kit::StartupReport startup{"Tavix Pipe Monitor startup error :("};
  // Loads the file again when it is edited from outside (reload.cpp), once start-up is done.
  std::unique_ptr<kit::SettingsReload> reload;

  // --print and --i3bar: the shown cells as a line (status_line.h), whenever it changes.
  std::unique_ptr<app::LinePrinter> printer;
  StatusFormat print_format = StatusFormat::Plain;
  std::string printed;
};

// ---- Geometry (bar_geometry.cpp) ----
LONG cell_height(const Monitor& m);
LONG bar_height(const Monitor& m);
LONG bar_width(const Monitor& m);
LONG cell_left(const Monitor& m, size_t i);
// Cell under bar coordinate x (cells with width 0 take no room), -1 when none.
int cell_at(const Monitor& m, LONG x);
SIZEL bar_size(const Monitor& m);
// A saved position cut to what a display can address.
LONG addressable(LONG coordinate);
// Lays the bar out after widths, size or orientation changed by d pixels in all.
void layout(Monitor& m, LONG d);
// Measures cell i's text again and resizes and repaints it (lazy shrink applies).
void update_cell_width(Monitor& m, size_t i);
// The text's width in the cell font.
LONG text_width(Monitor& m, const char* text);

// ---- Painting (bar_paint.cpp) ----
void paint_bar(Monitor& m);
void repaint_cell(Monitor& m, size_t i, bool border);

// ---- Cells (cell_ops.cpp) ----
void set_cell_text(Monitor& m, size_t i, const char* text);
// Logs text for cell i (the bar's log hook; cell_log.h).
void write_cell_log(Monitor& m, size_t i, const char* text, bool remove_line_ends);
// A worker's record (command 399): applied to the cell it was made for, if it still exists.
void apply_cell_text(Monitor& m, const CELLTEXT& record);
// A pipe cell's expiry (command 390).
void expire_cell(Monitor& m, ULONG cell_id, ULONG text_serial);
void hide_cell(Monitor& m, size_t i);
void start_cell(Monitor& m, size_t i);
void stop_cell(Monitor& m, size_t i);
void remove_cell(Monitor& m, size_t i);
void copy_cell(Monitor& m, size_t i);
// Runs cell i's click or change action with its shown text. An action of the cell still
// waiting for room that this one replaces is noted in the cell's log, or (when the cell
// logs nothing) once on standard error.
void run_cell_action(Monitor& m, size_t i, bool click);
// Runs cell i's click program with its text (a double click, or a click of a status bar).
void run_click_action(Monitor& m, size_t i);
// Writes the --print line when the shown texts changed.
void print_cells(Monitor& m);

// ---- Description window and the bar window (bar_window.cpp, bar_menu.cpp) ----
constexpr const char* kBarClass = "TavixPipeClass";
constexpr const char* kDescClass = "TavixPipeDescClass";
// Creates the bar's frame and client (hidden) and the description window; 0 on failure.
HWND create_bar_window(Monitor& m);
HWND create_description_window(Monitor& m);
// The program's resources: its icon and menu 300 (registered once, before the bar exists).
void register_bar_resources();
// Pop-up menu 300: made with the client window, shown on the context-menu request with its
// cell items enabled only when a cell is the target.
void create_bar_menu(Monitor& m);
void destroy_bar_menu(Monitor& m);
void show_bar_menu(Monitor& m, LONG x, LONG y);
void hide_description(Monitor& m);
// Hover check at bar coordinates (x, y); quiet: the hovered cell changes, nothing is shown.
void hover_check(Monitor& m, LONG x, LONG y, bool quiet);
MRESULT bar_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT desc_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Outside edits of the configuration file (reload.cpp) ----
// Loads the file as at start-up: cells, bar-wide settings, the bar's place.
void reload_configuration(Monitor& m);
// From now on an outside edit of the file is loaded (start-up calls it last).
void watch_configuration(Monitor& m);

// ---- The configuration file (save.cpp) ----
// Writes the whole file (atomically, owner-only); false when nothing was written.
bool save(Monitor& m);

}  // namespace tvx::pipe
