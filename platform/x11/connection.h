// The connection to the X server: the display, the atoms the backend speaks, trapping of
// X errors (other programs' windows vanish at any moment), and noticing that the server
// went away. Not thread-safe: the backend serialises every use under its own lock.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace tvx::x11 {

struct Atoms {
  Atom UTF8_STRING, CLIPBOARD, TARGETS, INCR, TAVIX_SELECTION, TAVIX_TIME;
  Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_CHANGE_STATE, WM_STATE;
  Atom MOTIF_WM_HINTS;
  Atom NET_SUPPORTED, NET_SUPPORTING_WM_CHECK, NET_CLIENT_LIST, NET_CLIENT_LIST_STACKING;
  Atom NET_ACTIVE_WINDOW, NET_CLOSE_WINDOW, NET_RESTACK_WINDOW, NET_WM_PING;
  Atom NET_WM_NAME, NET_WM_PID, NET_WM_ICON, NET_WM_USER_TIME;
  Atom NET_WM_STATE, NET_WM_STATE_SKIP_TASKBAR, NET_WM_STATE_SKIP_PAGER;
  Atom NET_WM_WINDOW_TYPE, NET_WM_WINDOW_TYPE_NORMAL, NET_WM_WINDOW_TYPE_DIALOG;
  Atom NET_WM_WINDOW_TYPE_POPUP_MENU;
  Atom NET_WM_STATE_HIDDEN, NET_WM_STATE_MAXIMIZED_VERT, NET_WM_STATE_MAXIMIZED_HORZ, NET_WM_MOVERESIZE;
  Atom NET_WM_ALLOWED_ACTIONS, NET_WM_ACTION_MOVE, NET_WM_ACTION_RESIZE, NET_WM_ACTION_MINIMIZE;
  Atom NET_WM_ACTION_MAXIMIZE_HORZ, NET_WM_ACTION_MAXIMIZE_VERT, NET_WM_ACTION_CLOSE;
  Atom NET_WM_DESKTOP;
};

class Connection {
 public:
  // Null when the display cannot be opened; `why` then says so.
  static std::unique_ptr<Connection> open(const char* name, std::string* why);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }
  ::Window root() const { return root_; }
  int fd() const { return fd_; }
  const Atoms& atoms() const { return atoms_; }

  // True once the server is gone: from then on nothing may be sent or read.
  bool dead() const { return dead_; }
  // Looks at the socket without reading; marks the connection dead on a hang-up.
  void check_hangup();
  // Blocks until the socket has something to read or ms milliseconds passed.
  void wait_readable(int ms);
  // Events Xlib already read or the socket holds, not yet taken from the queue (no read).
  bool has_unread_events() const;

  // An EWMH window manager runs (its check window names itself).
  bool wm_running();
  // A client message to the root window as EWMH asks for requests to the window manager.
  void send_to_root(::Window about, Atom type, long l0, long l1 = 0, long l2 = 0, long l3 = 0, long l4 = 0);
  // A timestamp from the server (a property change on `own`, waited for).
  Time server_time(::Window own);

 private:
  Connection() = default;
  static void on_io_exit(Display* display, void* self);

  Display* display_ = nullptr;
  ::Window root_ = 0;
  int fd_ = -1;
  Atoms atoms_{};
  bool dead_ = false;
};

// Xlib cannot free anything of a dead connection safely (its broken-connection path
// unlocks the display's lock a second time), so what belonged to one is kept, reachable,
// for the life of the process.
void keep_forever(void* allocation);

// Catches the X errors of every request made while it lives (they are otherwise ignored:
// the backend never lets an error end the program). Traps nest.
class ErrorTrap {
 public:
  explicit ErrorTrap(Connection& connection);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Waits for the server to answer every request so far; true when one of them failed.
  bool failed();
  // Whether an error has arrived so far, without waiting (requests with replies).
  bool failed_already() const;

 private:
  Connection& connection_;
  int saved_;
};

}  // namespace tvx::x11
