// Opening the display, interning atoms, the error and I/O-error handlers, and the small
// EWMH requests every other file sends.
#include "platform/x11/connection.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

namespace tvx::x11 {
namespace {

// The error trapped by the innermost live ErrorTrap (0: none). Every X call runs under the
// backend's lock, so one process-wide slot serves every connection.
int trap_depth = 0;
int trapped_error = 0;

int on_error(Display*, XErrorEvent* e) {
  if (trap_depth > 0 && trapped_error == 0) trapped_error = e->error_code;
  return 0;  // an untrapped error (a window that vanished) is not worth ending a program for
}

// Xlib calls this first on a broken connection; returning lets the exit handler decide.
int on_io_error(Display*) { return 0; }

// Xlib's handlers are process-wide, so they are set once however many connections are opened;
// call_once also covers two opens racing.
void install_handlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_io_error);
  });
}

}  // namespace

// The handlers go in before XOpenDisplay, so any X error from then on reaches on_error instead of
// Xlib's default handler.
std::unique_ptr<Connection> Connection::open(const char* name, std::string* why) {
  install_handlers();
  Display* display = XOpenDisplay(name);
  if (!display) {
    if (why) *why = std::string("cannot open the X display ") + XDisplayName(name);
    return nullptr;
  }
  std::unique_ptr<Connection> c(new Connection);
  c->display_ = display;
  c->root_ = DefaultRootWindow(display);
  c->fd_ = ConnectionNumber(display);
  // Instead of exit(): mark the connection dead and let the program close normally.
  XSetIOErrorExitHandler(display, on_io_exit, c.get());

  // The order must match the fields of Atoms, since the interned values are copied over the struct
  // as one block; the assert checks only the count, so names in the wrong order would still
  // compile.
  static const char* const names[] = {
      "UTF8_STRING", "CLIPBOARD", "TARGETS", "INCR", "TAVIX_SELECTION", "TAVIX_TIME",
      "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
      "_MOTIF_WM_HINTS",
      "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING",
      "_NET_ACTIVE_WINDOW", "_NET_CLOSE_WINDOW", "_NET_RESTACK_WINDOW", "_NET_WM_PING",
      "_NET_WM_NAME", "_NET_WM_PID", "_NET_WM_ICON", "_NET_WM_USER_TIME",
      "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
      "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
      "_NET_WM_WINDOW_TYPE_POPUP_MENU",
      "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_MOVERESIZE",
      "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE",
      "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_CLOSE",
      "_NET_WM_DESKTOP",
  };
  constexpr int count = sizeof names / sizeof names[0];
  static_assert(sizeof(Atoms) == count * sizeof(Atom), "one name per atom, in order");
  Atom interned[count];
  // One round trip interns every name; with only_if_exists False, names the server lacks are
  // created rather than returned as None.
  XInternAtoms(display, const_cast<char**>(names), count, False, interned);
  std::memcpy(&c->atoms_, interned, sizeof interned);
  return c;
}

// The list is allocated and never freed, so what it holds stays reachable even after static
// destructors run; the mutex serialises callers on different threads.
void keep_forever(void* allocation) {
  static std::mutex lock;
  static auto* kept = new std::vector<void*>;
  std::lock_guard guard(lock);
  kept->push_back(allocation);
}

// A dead display is never passed to XCloseDisplay: it is parked with keep_forever instead.
Connection::~Connection() {
  if (dead_) {
    keep_forever(display_);
  } else {
    XCloseDisplay(display_);
  }
}

// Runs in place of Xlib's exit; once dead_ is set, the methods below return early instead of
// touching the display.
void Connection::on_io_exit(Display*, void* self) { static_cast<Connection*>(self)->dead_ = true; }

// A timeout (poll returns 0) and plain readability both just return; only hang-up, error or
// invalid-descriptor flags mark the connection dead.
void Connection::wait_readable(int ms) {
  if (dead_) return;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, ms) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) dead_ = true;
}

// QLength counts events Xlib already queued, and a zero-timeout poll sees bytes still in the
// socket; either one means events are waiting. Neither reads anything.
bool Connection::has_unread_events() const {
  pollfd p{fd_, POLLIN, 0};
  return QLength(display_) > 0 || poll(&p, 1, 0) > 0;
}

void Connection::check_hangup() {
  if (dead_) return;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) dead_ = true;
}

// The root names a check window, and that window must name itself; a window left behind by a
// window manager that exited fails one of these tests or raises an error.
bool Connection::wm_running() {
  if (dead_) return false;
  ErrorTrap trap(*this);
  auto check_window = [&](::Window w) -> ::Window {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display_, w, atoms_.NET_SUPPORTING_WM_CHECK, 0, 1, False, XA_WINDOW, &type, &format, &n,
                           &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && n == 1) {
      found = static_cast<::Window>(reinterpret_cast<unsigned long*>(data)[0]);
    }
    if (data) XFree(data);
    return found;
  };
  const ::Window child = check_window(root_);
  // XGetWindowProperty waits for its reply, so any error has already arrived and failed_already
  // needs no XSync.
  return child != 0 && check_window(child) == child && !trap.failed_already();
}

void Connection::send_to_root(::Window about, Atom type, long l0, long l1, long l2, long l3, long l4) {
  if (dead_) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Other PropertyNotify events on `own` taken by this loop are dropped. The result is CurrentTime
// when the connection dies or one second passes.
Time Connection::server_time(::Window own) {
  if (dead_) return CurrentTime;
  // A zero-length append changes nothing but makes the server stamp a PropertyNotify.
  XChangeProperty(display_, own, atoms_.TAVIX_TIME, XA_STRING, 8, PropModeAppend, nullptr, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  XEvent e;
  while (!dead_ && std::chrono::steady_clock::now() < limit) {
    if (XCheckTypedWindowEvent(display_, own, PropertyNotify, &e)) {
      if (e.xproperty.atom == atoms_.TAVIX_TIME) return e.xproperty.time;
      continue;
    }
    wait_readable(10);
  }
  return CurrentTime;
}

ErrorTrap::ErrorTrap(Connection& connection) : connection_(connection), saved_(trapped_error) {
  ++trap_depth;
  trapped_error = 0;
}

// Example: outer trap holds BadWindow, inner catches nothing, so the outer sees BadWindow again.
// If both caught one, the inner's code is kept. Leaving the last trap clears the slot.
ErrorTrap::~ErrorTrap() {
  --trap_depth;
  // An enclosing trap also sees what this one caught.
  if (trapped_error == 0) trapped_error = saved_;
  if (trap_depth == 0) trapped_error = 0;
}

// XSync makes every earlier request's error reach on_error before the slot is read.
bool ErrorTrap::failed() {
  if (!connection_.dead()) XSync(connection_.display(), False);
  return trapped_error != 0 || connection_.dead();
}

bool ErrorTrap::failed_already() const { return trapped_error != 0 || connection_.dead(); }

}  // namespace tvx::x11
