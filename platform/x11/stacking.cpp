// Z-order and the pointer: raising, putting a window back behind another one (ours or
// another program's), which window lies directly above, the pointer grab for capture, and
// the active window. With a window manager the order is its _NET_CLIENT_LIST_STACKING.
#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/properties.h"
#include "platform/x11/x11_backend.h"

namespace tvx::x11 {

std::vector<::Window> X11Backend::stacking_order() {
  const std::vector<unsigned long> items =
      read_items(*c_, c_->root(), c_->atoms().NET_CLIENT_LIST_STACKING, XA_WINDOW, kMaxWindows);
  return std::vector<::Window>(items.begin(), items.end());
}

::Window X11Backend::stacking_top() {
  if (!stacking_top_) {
    watch_root_properties();  // before the read: a change after it is announced
    const std::vector<::Window> order = stacking_order();
    stacking_top_ = order.empty() ? 0 : order.back();
  }
  return *stacking_top_;
}

HWND X11Backend::window_above(HWND top) {
  ::Window above = 0;
  HWND ours = 0;
  {
    Locked lock(*this);
    Top* t = top_by_hwnd(top);
    if (!t || dead() || !t->mapped) return NULLHANDLE;
    std::vector<::Window> order;
    bool found = false;
    if (!t->override_redirect && c_->wm_running()) order = stacking_order();
    found = std::find(order.begin(), order.end(), t->xid) != order.end();
    if (!found) {
      // No window manager (or a pop-up it does not manage): the root's children, bottom first.
      order.clear();
      ::Window root, parent, *children = nullptr;
      unsigned n = 0;
      ErrorTrap trap(*c_);
      if (XQueryTree(dpy(), c_->root(), &root, &parent, &children, &n) && children) order.assign(children, children + n);
      if (children) XFree(children);
    }
    auto it = std::find(order.begin(), order.end(), t->xid);
    if (it != order.end()) {
      for (++it; it != order.end() && !above; ++it) {
        const std::optional<XWindowAttributes> a = read_attributes(*c_, *it);
        if (a && a->map_state == IsViewable) above = *it;
      }
    }
    if (Top* other = above ? top_by_xid(above) : nullptr) ours = other->hwnd;
  }
  if (!above) return NULLHANDLE;
  return ours ? ours : win::foreign_handle(above);
}

void X11Backend::raise(::Window xid, bool managed) {
  if (managed && !top_by_xid(xid)) {
    c_->send_to_root(xid, c_->atoms().NET_RESTACK_WINDOW, 2, 0, Above);  // as a pager: another program's window
  } else {
    XRaiseWindow(dpy(), xid);
  }
}

void X11Backend::put_behind(Top& t, ::Window sibling) {
  if (!t.override_redirect && c_->wm_running()) {
    // Window managers may ignore the sibling of a restack request (openbox lowers to the
    // bottom), so the order is built by raising: first us, then the sibling and everything
    // above it in their present order, which leaves us directly behind the sibling.
    const std::vector<::Window> order = stacking_order();
    auto from = std::find(order.begin(), order.end(), sibling);
    if (from == order.end()) return;  // gone, or not a managed window
    raise(t.xid, true);
    for (auto it = from; it != order.end(); ++it) {
      if (*it != t.xid) raise(*it, true);
    }
    return;
  }
  ErrorTrap trap(*c_);  // the sibling may be gone or not a sibling at all
  XWindowChanges changes{};
  changes.sibling = sibling;
  changes.stack_mode = Below;
  XConfigureWindow(dpy(), t.xid, CWSibling | CWStackMode, &changes);
  trap.failed();
}

void X11Backend::top_restacked(HWND top, HWND behind) {
  ::Window sibling = 0;
  const bool special = behind == NULLHANDLE || behind == HWND_TOP || behind == HWND_BOTTOM;
  if (!special) sibling = static_cast<::Window>(win::foreign_id(behind));
  Locked lock(*this);
  Top* t = top_by_hwnd(top);
  if (!t || dead() || !t->mapped) return;
  if (behind == HWND_BOTTOM) {
    XLowerWindow(dpy(), t->xid);
    return;
  }
  if (special) {
    // A window manager rewrites its stacking list at every raise, changed or not, and so
    // wakes every program that watches the root: a window it shows on top already is left.
    if (!t->override_redirect && stacking_top() == t->xid) return;
    XRaiseWindow(dpy(), t->xid);
    return;
  }
  if (!sibling) {
    Top* other = top_by_hwnd(behind);
    if (!other || !other->mapped) return;
    sibling = other->xid;
  }
  if (sibling != t->xid) put_behind(*t, sibling);
}

void X11Backend::set_capture(HWND top) {
  Locked lock(*this);
  if (dead()) return;
  Top* t = top ? top_by_hwnd(top) : nullptr;
  if (keyboard_grabbed_ && (!t || t->xid != grabbed_)) {
    XUngrabKeyboard(dpy(), CurrentTime);
    keyboard_grabbed_ = false;
  }
  if (!t) {
    if (grabbed_) XUngrabPointer(dpy(), CurrentTime);
    grabbed_ = 0;
    return;
  }
  // Screen coordinates are used while captured even if the grab is refused: the button's
  // own implicit grab still sends the motion to this window.
  grabbed_ = t->xid;
  XGrabPointer(dpy(), t->xid, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
               GrabModeAsync, None, None, CurrentTime);
  // An open menu takes the keys too: the floating windows it opens from never have the
  // keyboard focus.
  if (t->kind == win::TopKind::Popup && !keyboard_grabbed_) {
    keyboard_grabbed_ = XGrabKeyboard(dpy(), t->xid, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  }
}

POINTL X11Backend::pointer_position() {
  Locked lock(*this);
  if (dead()) return last_pointer_;
  ::Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  if (XQueryPointer(dpy(), c_->root(), &root, &child, &rx, &ry, &wx, &wy, &mask)) last_pointer_ = core_point(rx, ry);
  return last_pointer_;
}

bool X11Backend::pointer_known_outside(HWND top) {
  Locked lock(*this);
  Top* t = top_by_hwnd(top);
  // While a grab holds the pointer the crossing events tell where it went only in part.
  if (dead() || grabbed_ != 0 || t == nullptr) return false;
  if (!t->pointer_off) {
    // No crossing yet (the window came up away from the pointer): asked once; from then on
    // the server tells every entry and exit, in order after this answer.
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask;
    if (!XQueryPointer(dpy(), t->xid, &root, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    last_pointer_ = core_point(rx, ry);
    t->pointer_off = wx < 0 || wy < 0 || wx >= t->cx || wy >= t->cy;
  }
  return *t->pointer_off;
}

HWND X11Backend::active_window() {
  ::Window active = 0;
  HWND ours = 0;
  {
    Locked lock(*this);
    if (dead()) return NULLHANDLE;
    // While the root's property changes are watched (the switch list was used), the kept
    // answer holds until the server announces a change, as the client list's does; anything
    // sent and not yet handled may be that announcement.
    if (!watching_root_properties_ || c_->has_unread_events()) active_.reset();
    if (!active_) {
      const std::vector<unsigned long> items = read_items(*c_, c_->root(), c_->atoms().NET_ACTIVE_WINDOW, XA_WINDOW, 1);
      active_ = items.empty() ? 0 : static_cast<::Window>(items[0]);
    }
    active = *active_;
    if (Top* t = active ? top_by_xid(active) : nullptr) ours = t->hwnd;
  }
  if (!active) return NULLHANDLE;
  return ours ? ours : win::foreign_handle(active);
}

}  // namespace tvx::x11
