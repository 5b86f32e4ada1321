// The display backend: what differs between showing windows on an X server and keeping
// them in memory. The core owns every window, its surface and its messages; a backend
// only mirrors top-level windows (children of the desktop) somewhere, delivers input,
// and answers for the desktop itself (screen size, pointer, stacking of other programs'
// windows, clipboard, switch list). Implementations: headless/ and x11/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/gpi/surface.h"

namespace tvx::win {

struct Window;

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

// How a top-level window wants to be shown.
enum class TopKind {
  Frame,      // an undecorated floating program window (no title bar / border flags)
  Decorated,  // a window with title bar and border (dialogs, message boxes)
  Popup,      // override-redirect: menus, the description window; never takes the focus
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual SIZEL screen_size() = 0;
  // True when the core draws title bars and borders of decorated frames itself (headless);
  // false when a window manager adds them around the window (X11).
  virtual bool draws_decorations() const = 0;

  // Mirror of the top-level windows. The core calls these on the thread that owns the window.
  virtual void top_created(Window* w) = 0;
  virtual void top_destroyed(Window* w) = 0;
  virtual void top_geometry_changed(Window* w) = 0;  // position and/or size
  virtual void top_visibility_changed(Window* w) = 0;
  // w was put directly behind `behind` (0: to the top; HWND_BOTTOM: to the bottom).
  virtual void top_restacked(Window* w, HWND behind) = 0;
  virtual void top_title_changed(Window* w) = 0;
  virtual void top_activate(Window* w) = 0;
  // Copies the damaged parts of w's surface to the screen.
  virtual void flush(Window* w) = 0;
  // The window directly above top-level w on the screen (may be another program's window,
  // represented by a foreign window handle), 0 when w is at the top.
  virtual HWND window_above(Window* w) = 0;
  // Grabs the pointer for w (frame dragging, menus) or releases it (null).
  virtual void set_capture(Window* w) = 0;
  virtual POINTL pointer_position() = 0;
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

  // The switch list in the desktop's order.
  virtual std::vector<SwitchEntry> switch_entries() = 0;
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

}  // namespace tvx::win
