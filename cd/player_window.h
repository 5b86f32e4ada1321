// The player's window: its state, its client window procedure and the pieces the procedure
// is made of (commands.cpp, paint.cpp, buttons.cpp, play_menu.cpp, notebook.cpp with
// general_page.cpp, print.cpp). Start reading at window.cpp, which maps every message to its
// handler.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "cd/engine.h"
#include "cd/settings.h"
#include "cd/tvx_cd_res.h"
#include "kit/floating.h"
#include "platform/gpi/gpi.h"

namespace tvx::cd {

// One of the five buttons, made by the first size command and kept until the end.
struct PlayerButton {
  HWND window = NULLHANDLE;
  HBITMAP face = NULLHANDLE;
  ULONG id = 0;
  LONG x = 0, y = 0, cx = 0, cy = 0;
};

// What the player thread asks of the window, posted to the client as WM_PLAYER.
enum PlayerRequest : ULONG { RequestMenu = 1, RequestEmptyMenu, RequestAll, RequestDigits, RequestText };

class WindowRequests final : public PlayerWindow {
 public:
  void set_client(HWND client) { client_.store(client); }
  void rebuild_play_menu(bool empty) override { post(empty ? RequestEmptyMenu : RequestMenu); }
  void repaint_all() override { post(RequestAll); }
  void repaint_digits() override { post(RequestDigits); }
  void repaint_text() override { post(RequestText); }

 private:
  void post(PlayerRequest request);
  std::atomic<HWND> client_{NULLHANDLE};  // set and cleared by the window thread
};

// Everything the client window keeps for the whole run. One per program; start-up owns it
// and the client finds it through its QWL_USER word.
struct CdState {
  Settings settings;  // x, y and the drive letter are read only at start-up
  Player player;
  WindowRequests requests;
  kit::Floating floating;
  int creation_stage = 0;  // 0 before WM_CREATE, 1 after it, 2 once the buttons exist
  bool erase = false;      // draw the borders at the next paint
  HBITMAP glyphs[kGlyphCount] = {};
  HBITMAP marks[kMarkCount] = {};
  PlayerButton buttons[kButtons];
  HWND menu = NULLHANDLE;  // pop-up menu 300
  FATTRS font{};
  std::string config_file;   // derived once from the program's path
  ULONG library_module = 0;  // from TVX_INIT, for the notebook frame
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  FILE* print_to = nullptr;  // --print
  std::string printed;       // the last line printed
};

constexpr const char* kClientClass = "TavixCDClass";

// Registers the client class; creates the invisible frame and client for state.
bool register_client_class(HAB hab);
HWND create_player_frame(CdState& state);
SIZEL current_size(const CdState& s);

// commands.cpp: WM_COMMAND of the client, and posting commands to it.
void run_command(CdState& s, USHORT id);
void post_command(const CdState& s, USHORT id);
// Writes the settings file with the frame's place and the drive in use; nothing when the
// place cannot be read.
void save_settings(CdState& s);

// paint.cpp: WM_PAINT; the text the panel shows; the time the digits show.
void paint_player(CdState& s);
const char* panel_text(const DriveView& v, char* buffer, size_t size);
MsfAddress shown_time(const DriveView& v, int time_mode);
void invalidate_digits(const CdState& s);
void invalidate_text(const CdState& s);

// buttons.cpp: the five buttons, their faces and repaint all.
void place_buttons(CdState& s);  // creates them at stage 1, moves them at stage 2
void draw_button_face(const CdState& s, int index, HPS hps, bool pressed);
void repaint_all(CdState& s);

// play_menu.cpp: pop-up menu 300 and its Play submenu.
void load_menu(CdState& s);
void show_menu(CdState& s, POINTL at);
void RebuildPlayMenu(CdState& s, bool empty);

// notebook.cpp and general_page.cpp: the properties notebook.
void open_properties(CdState& s);
MRESULT general_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);

// print.cpp: --print, one line whenever what the window shows changes.
std::string shown_line(const DriveView& v, int time_mode);
void print_if_changed(CdState& s);

// resources.cpp
void register_resources();

// reload.cpp: the first CD-ROM drive's letter (D when there is none); the file edited from
// outside loaded again, as at start-up.
char detected_drive();
void reload_settings(CdState& s);

}  // namespace tvx::cd
