// The event pump: reads every event the server has sent, dispatching by type (the table
// below), and turns them into core input or window-manager answers. A server that went
// away closes the program through its normal path.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>

#include "platform/x11/keys.h"
#include "platform/x11/x11_backend.h"

namespace tvx::x11 {
namespace {

// One read takes an eventfd's whole count.
void drain(int fd) {
  uint64_t value;
  [[maybe_unused]] ssize_t n = read(fd, &value, sizeof value);
}

}  // namespace

bool X11Backend::anything_to_read() {
  std::lock_guard lock(mutex_);
  if (dead()) return !server_gone_reported_;
  // A burst of messages (the texts of a pass) comes through the loop without a wait in
  // between: the server is asked at most once a millisecond then. After every wait it is
  // asked at once, since the wait may have ended for it (see wait_fds).
  const auto now = std::chrono::steady_clock::now();
  if (!look_next_ && now - last_look_ < std::chrono::milliseconds(1)) return false;
  look_next_ = false;
  last_look_ = now;
  // Every locked section ends by handing over what Xlib already read (see Locked), so the
  // socket, the wake-up descriptor and Xlib's own queue tell it all, for one poll.
  pollfd p[2] = {{c_->fd(), POLLIN, 0}, {pending_fd_, POLLIN, 0}};
  if (poll(p, 2, 0) < 0) return true;
  return p[0].revents != 0 || p[1].revents != 0 || QLength(dpy()) > 0;
}

void X11Backend::pump() {
  // The loop asks on every message; most times the server has sent nothing.
  if (!anything_to_read()) return;
  std::vector<CoreWork> work;
  {
    Locked lock(*this);
    drain(pending_fd_);
    if (!dead()) c_->check_hangup();
    // What has arrived so far, and no more: a flood of events must not keep the loop from
    // its messages. Anything left wakes the loop again at once (see Locked).
    XEvent e;
    for (int n = dead() ? 0 : XPending(dpy()); n > 0 && !dead(); --n) {
      XNextEvent(dpy(), &e);
      handle(e, work);
    }
    if (dead() && !server_gone_reported_) {
      server_gone_reported_ = true;
      work.push_back(CoreWork{CoreWork::ServerGone});
    }
  }
  run(work);
}

void X11Backend::handle(XEvent& e, std::vector<CoreWork>& work) {
  using Handler = void (*)(X11Backend&, XEvent&, std::vector<CoreWork>&);
  static const std::array<Handler, LASTEvent> table = [] {
    std::array<Handler, LASTEvent> t{};
    t[KeyPress] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>& w) { b.on_key(ev, w); };
    t[ButtonPress] = t[ButtonRelease] = t[MotionNotify] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>& w) {
      b.on_pointer(ev, w);
    };
    t[EnterNotify] = t[LeaveNotify] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>&) { b.on_crossing(ev); };
    t[Expose] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>&) { b.on_expose(ev); };
    t[ClientMessage] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>& w) { b.on_client_message(ev, w); };
    t[PropertyNotify] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>& w) { b.on_property(ev, w); };
    t[SelectionRequest] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>&) { b.serve_selection(ev.xselectionrequest); };
    t[SelectionClear] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>&) {
      if (ev.xselectionclear.selection == b.c_->atoms().CLIPBOARD && ev.xselectionclear.window == b.helper_) {
        b.own_clipboard_ = false;  // another program took it
      }
    };
    t[ConfigureNotify] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>& w) {
      if (ev.xconfigure.window == b.c_->root()) {
        b.screen_resized(ev.xconfigure.width, ev.xconfigure.height);
      } else if (Top* top = b.top_by_xid(ev.xconfigure.window);
                 top && ev.xconfigure.send_event && ev.xconfigure.serial >= top->placed_serial) {
        // Only the window manager's own (synthetic) events say where a window is on the
        // screen: the server's are relative to the window manager's frame around it.
        b.on_configure(*top, ev.xconfigure.x, ev.xconfigure.y, w);
      }
    };
    t[DestroyNotify] = [](X11Backend& b, XEvent& ev, std::vector<CoreWork>& w) {
      if (!b.top_by_xid(ev.xdestroywindow.window)) b.forget_foreign(ev.xdestroywindow.window, w);
    };
    t[MappingNotify] = [](X11Backend&, XEvent& ev, std::vector<CoreWork>&) { XRefreshKeyboardMapping(&ev.xmapping); };
    return t;
  }();
  if (e.type == blitter_->completion_event()) {
    on_completion(e);
    return;
  }
  if (e.type >= 0 && e.type < LASTEvent && table[e.type]) table[e.type](*this, e, work);
}

void X11Backend::on_completion(const XEvent& e) {
  const auto& done = reinterpret_cast<const XShmCompletionEvent&>(e);
  if (Top* t = top_by_xid(done.drawable)) blitter_->completed(t->image, done.serial);
}

void X11Backend::on_pointer(const XEvent& e, std::vector<CoreWork>& work) {
  // Button and motion events share their layout up to the coordinates and the state.
  const ::Window window = e.xbutton.window;
  const int x = e.type == MotionNotify ? e.xmotion.x : e.xbutton.x;
  const int y = e.type == MotionNotify ? e.xmotion.y : e.xbutton.y;
  const int root_x = e.type == MotionNotify ? e.xmotion.x_root : e.xbutton.x_root;
  const int root_y = e.type == MotionNotify ? e.xmotion.y_root : e.xbutton.y_root;
  note_time(e.type == MotionNotify ? e.xmotion.time : e.xbutton.time);
  Top* t = top_by_xid(window);
  if (!t) return;
  last_pointer_ = core_point(root_x, root_y);

  win::PointerInput in;
  in.top = t->hwnd;
  if (e.type == MotionNotify) {
    in.kind = win::PointerInput::Move;
  } else {
    if (e.xbutton.button < Button1 || e.xbutton.button > Button3) return;  // wheels and extra buttons
    in.kind = e.type == ButtonPress ? win::PointerInput::Down : win::PointerInput::Up;
    // X numbers the middle button 2; the core calls the right one button 2.
    static const int core_button[] = {0, 1, 3, 2};
    in.button = core_button[e.xbutton.button];
  }
  if (grabbed_) {
    // While captured (frame dragging, menus) the window itself may be moving: screen
    // coordinates keep the motion steady.
    in.x = last_pointer_.x;
    in.y = last_pointer_.y;
  } else {
    // Relative to the window where the core believes it is, so a click hits what was
    // drawn there even if the window manager placed the window elsewhere.
    in.x = t->x + x;
    in.y = t->y + (t->cy - 1 - y);
  }
  if (in.kind == win::PointerInput::Move && !work.empty() && work.back().kind == CoreWork::Pointer &&
      work.back().pointer.kind == win::PointerInput::Move && work.back().pointer.top == in.top) {
    work.back().pointer = in;  // only the latest position of a run of moves matters
    return;
  }
  CoreWork w{CoreWork::Pointer};
  w.pointer = in;
  work.push_back(w);
}

void X11Backend::on_key(XEvent& e, std::vector<CoreWork>& work) {
  note_time(e.xkey.time);
  Top* t = top_by_xid(e.xkey.window);
  if (!t) return;
  KeySym sym = NoSymbol;
  char text[16];
  XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
  std::optional<win::KeyInput> key = key_input(sym, e.xkey.state);
  if (!key) return;
  key->top = t->hwnd;
  CoreWork w{CoreWork::Key};
  w.key = *key;
  work.push_back(w);
}

void X11Backend::on_crossing(const XEvent& e) {
  Top* t = top_by_xid(e.xcrossing.window);
  if (!t) return;
  // Into one of the window's own parts is no leaving; nor is a grab's start, which sends the
  // window a leave while the pointer stays where it is.
  t->pointer_off = e.type == LeaveNotify && e.xcrossing.detail != NotifyInferior && e.xcrossing.mode != NotifyGrab;
}

void X11Backend::on_expose(const XEvent& e) {
  Top* t = top_by_xid(e.xexpose.window);
  if (!t) return;
  const gpi::PixelRect r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height};
  t->exposed = t->exposed ? gpi::unite(*t->exposed, r) : r;
  if (e.xexpose.count > 0) return;  // more of the same exposure follows
  // Drawn again from the surface: the program is not asked to paint.
  repaint(*t, *t->exposed);
  t->exposed.reset();
}

void X11Backend::on_client_message(const XEvent& e, std::vector<CoreWork>& work) {
  const Atoms& a = c_->atoms();
  if (e.xclient.message_type != a.WM_PROTOCOLS || e.xclient.format != 32) return;
  const Atom protocol = static_cast<Atom>(e.xclient.data.l[0]);
  Top* t = top_by_xid(e.xclient.window);
  if (!t) return;
  if (protocol == a.WM_DELETE_WINDOW) {
    CoreWork w{CoreWork::Close};
    w.hwnd = t->hwnd;
    work.push_back(w);
  } else if (protocol == a.NET_WM_PING) {
    // Answered at once: the pump runs whenever the program's loop does.
    XEvent reply = e;
    reply.xclient.window = c_->root();
    XSendEvent(dpy(), c_->root(), False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
  }
}

void X11Backend::on_property(const XEvent& e, std::vector<CoreWork>& work) {
  note_time(e.xproperty.time);
  if (e.xproperty.window == c_->root()) {
    if (e.xproperty.atom == c_->atoms().NET_CLIENT_LIST) client_list_.reset();
    if (e.xproperty.atom == c_->atoms().NET_ACTIVE_WINDOW) active_.reset();
    if (e.xproperty.atom == c_->atoms().NET_CLIENT_LIST_STACKING) stacking_top_.reset();
    return;
  }
  if (Top* t = top_by_xid(e.xproperty.window)) {
    if (e.xproperty.atom == c_->atoms().WM_STATE && e.xproperty.state == PropertyNewValue) on_wm_state(*t);
    return;
  }
  auto it = foreign_.find(e.xproperty.window);
  if (it == foreign_.end()) return;
  ++foreign_generation_;  // the switch list is built again
  const Atoms& a = c_->atoms();
  Foreign& f = it->second;
  const Atom p = e.xproperty.atom;
  if (p == a.NET_WM_NAME || p == XA_WM_NAME) f.title.reset();
  if (p == a.NET_WM_PID) f.pid.reset();
  if (p == a.NET_WM_STATE) f.state.reset();
  if (p == a.NET_WM_ICON) {
    if (f.icon) {
      CoreWork w{CoreWork::DeleteBitmap};
      w.bitmap = f.icon;
      work.push_back(w);
    }
    f.icon = 0;
    f.icon_loaded = false;
  }
}

void X11Backend::run(const std::vector<CoreWork>& work) {
  for (const CoreWork& w : work) {
    switch (w.kind) {
      case CoreWork::Pointer:
        win::post_pointer_input(w.pointer);
        break;
      case CoreWork::Key:
        win::post_key_input(w.key);
        break;
      case CoreWork::Close:
        WinPostMsg(w.hwnd, WM_CLOSE, nullptr, nullptr);
        break;
      case CoreWork::DeleteBitmap:
        GpiDeleteBitmap(w.bitmap);
        break;
      case CoreWork::ServerGone:
        win::close_program_windows();
        break;
      case CoreWork::Moved:
        win::top_moved_by_desktop(w.hwnd, w.x, w.y);
        break;
    }
  }
}

}  // namespace tvx::x11
