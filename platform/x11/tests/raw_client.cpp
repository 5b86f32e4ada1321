// The raw Xlib client of the tests.
#include "platform/x11/tests/raw_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

namespace tvx::x11::testing {

// Holds the Xlib connection, which keeps Xlib's types out of the header.
struct RawClient::Impl {
  Display* display = nullptr;
};

std::unique_ptr<RawClient> RawClient::open() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  std::unique_ptr<RawClient> c(new RawClient);
  c->impl_ = std::make_unique<Impl>();
  c->impl_->display = d;
  return c;
}

RawClient::~RawClient() {
  // Closing the connection makes the X server destroy the windows this client created.
  if (impl_) XCloseDisplay(impl_->display);
}

unsigned long RawClient::window(const std::string& title, const std::vector<unsigned long>& icon_items) {
  Display* d = impl_->display;
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 60, 40, 0, 0, 0);
  XStoreName(d, w, title.c_str());
  if (!icon_items.empty()) {
    // Xlib takes format-32 items as an array of long, which is why the icon items are unsigned
    // long, and the count is in items, not bytes.
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon_items.data()), int(icon_items.size()));
  }
  XMapWindow(d, w);
  // XSync makes the window exist on the server before another client or tool looks for it.
  XSync(d, False);
  return w;
}

unsigned long RawClient::panel(int height) {
  Display* d = impl_->display;
  const int width = DisplayWidth(d, DefaultScreen(d));
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
  const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each side's span
  const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 12);
  // The first four items of the same array form the older _NET_WM_STRUT.
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(d, w);
  XSync(d, False);
  return w;
}

void RawClient::destroy(unsigned long window) {
  XDestroyWindow(impl_->display, window);
  // Syncs so the destroy has reached the server before the caller checks for it.
  XSync(impl_->display, False);
}

namespace {

void set_root_windows(Display* d, const char* property, const std::vector<unsigned long>& windows) {
  // Replaces the whole property with these ids in order; an empty vector writes an empty list.
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, property, False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(windows.data()), int(windows.size()));
  XSync(d, False);
}

}  // namespace

void RawClient::set_client_list(const std::vector<unsigned long>& windows) {
  set_root_windows(impl_->display, "_NET_CLIENT_LIST", windows);
}

void RawClient::set_active_window(unsigned long window) {
  set_root_windows(impl_->display, "_NET_ACTIVE_WINDOW", {window});
}

void RawClient::sync() { XSync(impl_->display, False); }

bool RawClient::sync_with_window_manager(int timeout_ms) {
  Display* d = impl_->display;
  const ::Window root = DefaultRootWindow(d);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // Reads at most one item; count stays 0 when the root has no such property.
  XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, AnyPropertyType, &type,
                     &format, &count, &left, &data);
  if (data) XFree(data);
  if (count == 0) return true;  // no window manager: nothing to wait for

  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  // The probe is never mapped. It selects PropertyChangeMask so that the PropertyNotify for
  // _NET_FRAME_EXTENTS set on it arrives on this connection.
  const ::Window probe = XCreateWindow(d, root, -100, -100, 10, 10, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWEventMask, &a);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  // Sent to the root with the substructure masks, the way client messages reach the window
  // manager, which answers by setting the property on the probe.
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(d);

  bool answered = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!answered) {
    // Drains the events already queued; every event other than the answer is dropped.
    while (!answered && XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      answered = e.type == PropertyNotify && e.xproperty.window == probe && e.xproperty.atom == extents;
    }
    const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
    if (answered || left_ms.count() <= 0) break;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    // Sleeps on the connection's socket for at most the time left, e.g. 2900 ms of a 3000 ms
    // limit. Any arriving data wakes it, and XPending then reads it.
    poll(&p, 1, int(left_ms.count()));
  }
  XDestroyWindow(d, probe);
  // The probe is destroyed whether or not the answer came, and the sync sends the destroy before
  // returning.
  XSync(d, False);
  return answered;
}

}  // namespace tvx::x11::testing
