// The X11 backend's frame: connecting, the lock, the descriptors the message loop waits
// on, the screen and its picture. Start reading here, then frames.cpp and events.cpp.
#include "platform/x11/x11_backend.h"

#include <X11/Xutil.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <bit>

#include "platform/x11/x11.h"

namespace tvx::x11 {

X11Backend::Locked::Locked(X11Backend& b) : b_(b), guard_(b.mutex_) {
  if (!b.dead()) first_request_ = NextRequest(b.dpy());
}

X11Backend::Locked::~Locked() {
  if (b_.dead()) return;
  Display* d = b_.dpy();
  // A section that made no request has nothing to send, and read nothing that could lie
  // unseen in XCB's queue (a reply's wait can read events there, which only the read
  // behind the flush hands to Xlib's queue): its flush would only cost a read of the socket.
  if (NextRequest(d) != first_request_) XFlush(d);
  // Xlib may already have read events (while sending, or in the replies of round trips)
  // into its queue, where poll() on the socket cannot see them. Completion notices of our
  // own puts are taken here without waking the loop; anything else wakes it.
  while (XEventsQueued(d, QueuedAlready) > 0) {
    XEvent e;
    XPeekEvent(d, &e);  // does not block: the queue holds an event
    if (e.type != b_.blitter_->completion_event()) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = write(b_.pending_fd_, &one, sizeof one);
      break;
    }
    XNextEvent(d, &e);
    b_.on_completion(e);
  }
}

X11Backend::X11Backend(std::unique_ptr<Connection> connection) : c_(std::move(connection)) {
  pending_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  Display* d = dpy();
  const int screen = DefaultScreen(d);
  screen_ = SIZEL{DisplayWidth(d, screen), DisplayHeight(d, screen)};
  blitter_ = std::make_unique<Blitter>(*c_);
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  helper_ = XCreateWindow(d, c_->root(), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &a);
  // The root's own size changes (screen resized) move every window's X position.
  XSelectInput(d, c_->root(), StructureNotifyMask);
  XFlush(d);
}

X11Backend::~X11Backend() {
  {
    std::lock_guard lock(mutex_);
    for (auto& [hwnd, top] : tops_) {
      blitter_->release(top->image);
      if (!dead()) XDestroyWindow(dpy(), top->xid);
    }
    if (!dead()) XDestroyWindow(dpy(), helper_);
    blitter_.reset();
  }
  std::vector<HPOINTER> icons;
  for (auto& [xid, f] : foreign_) {
    if (f.icon) icons.push_back(f.icon);
  }
  c_.reset();
  for (HPOINTER icon : icons) GpiDeleteBitmap(icon);
  if (pending_fd_ >= 0) close(pending_fd_);
}

Top* X11Backend::top_by_xid(::Window xid) {
  auto it = by_xid_.find(xid);
  return it == by_xid_.end() ? nullptr : it->second;
}

Top* X11Backend::top_by_hwnd(HWND hwnd) {
  auto it = tops_.find(hwnd);
  return it == tops_.end() ? nullptr : it->second.get();
}

::Window X11Backend::xid_of(HWND hwnd) {
  std::lock_guard lock(mutex_);
  Top* t = top_by_hwnd(hwnd);
  return t ? t->xid : 0;
}

SIZEL X11Backend::screen_size() {
  std::lock_guard lock(mutex_);
  return screen_;
}

std::vector<int> X11Backend::wait_fds() {
  // No Xlib call here: whatever Xlib read was handed over when the last locked section ended.
  std::lock_guard lock(mutex_);
  look_next_ = true;  // the loop is about to wait: the next pump looks whatever ends it
  if (dead()) return {};  // a hung-up socket stays readable: watching it would spin
  return {c_->fd(), pending_fd_};
}

bool X11Backend::screenshot(gpi::Surface& out) {
  Locked lock(*this);
  if (dead()) return false;
  ErrorTrap trap(*c_);
  XImage* img = XGetImage(dpy(), c_->root(), 0, 0, unsigned(screen_.cx), unsigned(screen_.cy), AllPlanes, ZPixmap);
  if (!img) return false;
  const Visual* v = DefaultVisual(dpy(), DefaultScreen(dpy()));
  auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return uint32_t(((pixel & mask) >> shift) * 255 / max);
  };
  out = gpi::Surface(img->width, img->height);
  for (int row = 0; row < img->height; ++row) {
    gpi::Pixel* dest = out.row_top_down(row);
    for (int col = 0; col < img->width; ++col) {
      const unsigned long p = XGetPixel(img, col, row);
      dest[col] = gpi::rgb(uint8_t(channel(p, v->red_mask)), uint8_t(channel(p, v->green_mask)),
                           uint8_t(channel(p, v->blue_mask)));
    }
  }
  XDestroyImage(img);
  return true;
}

std::unique_ptr<win::Backend> make_backend(const char* name, std::string* why) {
  std::unique_ptr<Connection> c = Connection::open(name, why);
  if (!c) return nullptr;
  return std::make_unique<X11Backend>(std::move(c));
}

unsigned long window_id(HWND top) {
  auto* b = dynamic_cast<X11Backend*>(&win::backend());
  return b ? b->xid_of(top) : 0;
}

}  // namespace tvx::x11
