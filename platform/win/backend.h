// The display backend: what differs between showing windows on an X server and keeping
// them in memory. The core owns every window, its surface and its messages; a backend
// only mirrors top-level windows (children of the desktop) somewhere, delivers input,
// and answers for the desktop itself (screen size, pointer, stacking of other programs'
// windows, clipboard, switch list). Implementations: headless/ and x11/. A backend knows
// the core only through this header: copies of the top-level windows, their pixels, and
// the calls below that hand it input and other programs' windows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/gpi/surface.h"

namespace tvx::win {

// Pointer and key input as a backend reports it (screen coordinates, lower-left origin).
struct PointerInput {
  enum Kind { Move, Down, Up } kind = Move;
  int button = 0;  // 1..3 for Down and Up
  LONG x = 0, y = 0;
  // The top-level window the backend knows the event is for (X11), or 0 to hit-test.
  HWND top = 0;
};

struct KeyInput {
  USHORT flags = 0;  // KC_* (KC_CHAR, KC_VIRTUALKEY, KC_SHIFT, KC_CTRL, KC_ALT, KC_KEYUP)
  USHORT character = 0;
  USHORT virtual_key = 0;
  HWND top = 0;
};

// One entry of the desktop's switch list as a backend reports it.
struct SwitchEntry {
  HSWITCH handle = 0;
  HWND hwnd = 0;  // a window of ours or a foreign window handle
  PID pid = 0;
  std::string title;
  HPOINTER icon = 0;
  ULONG visibility = 4;  // SWL_VISIBLE
  ULONG jump = 2;        // SWL_JUMPABLE
  ULONG prog_type = 3;   // PROG_PM
};

// What a task's system menu offers (another program's window, as its window manager says).
struct TaskState {
  bool minimized = false;
  bool maximized = false;
  bool can_move = true;
  bool can_size = true;
  bool can_minimize = true;
  bool can_maximize = true;
  bool can_close = true;
};

// How a top-level window wants to be shown.
enum class TopKind {
  Frame,      // an undecorated floating program window (no title bar / border flags)
  Decorated,  // a window with title bar and border (dialogs, message boxes)
  Popup,      // override-redirect: menus, the description window; never takes the focus
};

// A top-level window (a child of the desktop) as the core describes it to a backend: a copy
// taken under the core's lock.
struct TopWindow {
  HWND hwnd = 0;
  TopKind kind = TopKind::Frame;
  ULONG frame_flags = 0;  // FCF_* of a frame (FCF_TASKLIST: listed in the switch list)
  std::string text;
  HPOINTER icon = 0;
  HWND owner = 0;  // the top-level window of its owner, 0 when it has none
  LONG x = 0, y = 0, cx = 0, cy = 0;  // screen position of the lower-left corner, size
  bool visible = false;
  // The window's pixels: the core's, valid until top_destroyed; touch them only on the
  // thread that owns the window (the one the core calls the backend on).
  gpi::Surface* surface = nullptr;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual SIZEL screen_size() = 0;
  // Each monitor's work area (the monitor less the room panels keep for themselves), in
  // screen coordinates; empty when the display knows no monitors (the screen is one).
  virtual std::vector<RECTL> work_areas() = 0;
  // True when the core draws title bars and borders of decorated frames itself (headless);
  // false when a window manager adds them around the window (X11).
  virtual bool draws_decorations() const = 0;

  // Mirror of the top-level windows. The core calls these on the thread that owns the window.
  virtual void top_created(const TopWindow& w) = 0;
  virtual void top_destroyed(HWND top) = 0;
  virtual void top_geometry_changed(const TopWindow& w) = 0;  // position and/or size
  virtual void top_visibility_changed(const TopWindow& w) = 0;
  // top was put directly behind `behind` (0: to the top; HWND_BOTTOM: to the bottom).
  virtual void top_restacked(HWND top, HWND behind) = 0;
  virtual void top_title_changed(const TopWindow& w) = 0;  // title, kind, flags or icon
  virtual void top_activate(HWND top) = 0;
  // Copies the damaged parts of the window's surface to the screen (and takes the damage).
  virtual void flush(HWND top, gpi::Surface& surface) = 0;
  // The window directly above top-level `top` on the screen (may be another program's
  // window, represented by a foreign window handle), 0 when it is at the top.
  virtual HWND window_above(HWND top) = 0;
  // Grabs the pointer for top-level `top` (frame dragging, menus) or releases it (0).
  virtual void set_capture(HWND top) = 0;
  virtual POINTL pointer_position() = 0;
  // True when the desktop told that the pointer left top-level `top` and it has not come
  // back: what lies under the pointer is then known without asking the display. False when
  // that is not known (the position must be asked for).
  virtual bool pointer_known_outside(HWND top) = 0;
  // The window the desktop has active (ours or foreign; 0 when none) per the backend.
  virtual HWND active_window() = 0;

  // Descriptors the owning thread's message loop watches, and the work to do when one is
  // readable (read events, turn them into input for the core).
  virtual std::vector<int> wait_fds() = 0;
  virtual void pump() = 0;

  // The whole screen as it looks now (for --snapshot); false when it cannot be read.
  virtual bool screenshot(gpi::Surface& out) = 0;

  // The clipboard: a text the backend serves to others / hands back.
  virtual void set_clipboard_text(const std::string& text) = 0;
  virtual std::string clipboard_text() = 0;

  // Windows of other programs (the switch list, stacking). Foreign handles come from the
  // core's foreign-window table; the backend keeps its own mapping.
  // Handles a message sent or posted to a foreign window (WM_CLOSE, WM_SYSCOMMAND,
  // WM_QUERYICON...); false when the window is gone.
  virtual bool foreign_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) = 0;
  // Text, process and visibility of a foreign window.
  virtual std::string foreign_text(HWND hwnd) = 0;
  virtual PID foreign_process(HWND hwnd) = 0;
  // The state and allowed actions of a foreign window (its system menu is built from them).
  virtual TaskState foreign_task_state(HWND) { return TaskState{}; }

  // The switch list in the desktop's order.
  // The same list object comes back while nothing in it changed (a poll of an unchanged
  // desktop copies nothing).
  virtual std::shared_ptr<const std::vector<SwitchEntry>> switch_entries() = 0;
  virtual bool switch_to(HSWITCH handle) = 0;
  // Changes visibility, jump flag and title of an entry.
  virtual bool change_switch_entry(HSWITCH handle, const SwitchEntry& entry) = 0;
};

Backend& backend();
// Installs the backend for this process; the core calls the factory on first use.
using BackendFactory = std::unique_ptr<Backend> (*)();
void set_backend_factory(BackendFactory factory);
// Replaces the backend (tests); windows must not exist.
void install_backend(std::unique_ptr<Backend> b);

// ---- The core, as backends (and their tests) may call it, from any thread ----------------
// The top-level windows, bottom first (the order they are stacked in).
std::vector<TopWindow> top_windows();
// One top-level window; nothing when hwnd is not a live top-level window.
std::optional<TopWindow> top_window(HWND hwnd);
// A copy of a top-level window's pixels as drawn; false when hwnd is not one.
bool copy_top_pixels(HWND hwnd, gpi::Surface& out);
// The display went away: every program window in the switch list closes as if the user
// closed it (programs save their settings there), then every loop that owns one ends, and
// the calling thread's loop too.
void close_program_windows();

// The desktop (a window manager) moved top-level window hwnd to (x, y): the core takes that
// as the window's position (WM_MOVE is posted to it) without moving it on the backend again.
void top_moved_by_desktop(HWND hwnd, LONG x, LONG y);

// Input for the core; the thread that owns the target window turns it into messages.
void post_pointer_input(const PointerInput& in);
void post_key_input(const KeyInput& in);

// Foreign windows: handles standing for other programs' windows.
HWND foreign_handle(uint64_t backend_id);  // finds or makes the handle for a backend id
uint64_t foreign_id(HWND hwnd);             // 0 when hwnd is not foreign
void forget_foreign(HWND hwnd);

}  // namespace tvx::win
