// Our top-level windows on the server: creation with the hints that make the window
// manager keep a frame exactly where the core puts it (even one pixel off-screen), titles
// and icons, geometry in X orientation, showing and hiding, and copying painted pixels.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/gpi/internal.h"
#include "platform/x11/icons.h"
#include "platform/x11/properties.h"
#include "platform/x11/x11_backend.h"

namespace tvx::x11 {
namespace {

// StructureNotify: the window manager's moves of a frame come as (synthetic) ConfigureNotify;
// PropertyChange: its WM_STATE says when it iconified the window; Enter/Leave: whether the
// pointer is over it, so that a program's once-a-second look at the pointer need not ask.
constexpr long kTopEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            StructureNotifyMask | PropertyChangeMask | EnterWindowMask | LeaveWindowMask;
// Moves asked for and not yet seen applied, at most: a window manager that answers none of
// them is not waited for.
constexpr size_t kMaxRequested = 256;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status. Floating frames ask for
// no decoration; every window we hand to the window manager may be moved and closed, a
// floating frame also minimised, nothing resized or maximised (their size is the program's).
constexpr unsigned long kMotifFunctionsFlag = 1u << 0;
constexpr unsigned long kMotifDecorationsFlag = 1u << 1;
constexpr unsigned long kMotifMove = 1u << 2;
constexpr unsigned long kMotifMinimize = 1u << 3;
constexpr unsigned long kMotifClose = 1u << 5;

// _NET_WM_DESKTOP of a window shown on every virtual desktop.
constexpr unsigned long kAllDesktops = 0xFFFFFFFFu;

// The program's name and the host, as every window of ours names them (WM_CLASS,
// WM_CLIENT_MACHINE): read once.
const std::string& program_name() {
  static const std::string name = [] {
    char buffer[64] = {};
    if (FILE* f = std::fopen("/proc/self/comm", "r")) {
      if (std::fgets(buffer, sizeof buffer, f)) buffer[strcspn(buffer, "\n")] = '\0';
      std::fclose(f);
    }
    return std::string(buffer[0] ? buffer : "tavix");
  }();
  return name;
}

const std::string& host_name() {
  static const std::string name = [] {
    char buffer[256] = {};
    gethostname(buffer, sizeof buffer - 1);
    return std::string(buffer);
  }();
  return name;
}

}  // namespace

void X11Backend::top_created(const win::TopWindow& info) {
  Locked lock(*this);
  if (dead()) return;
  auto top = std::make_unique<Top>();
  Top& t = *top;
  t.hwnd = info.hwnd;
  t.kind = info.kind;
  t.x = info.x, t.y = info.y, t.cx = info.cx, t.cy = info.cy;
  t.surface = info.surface;
  // Unmanaged until shown (see sync_mapping): moves before then go straight to the server
  // instead of through the window manager, which could carry them out after later ones.
  t.override_redirect = true;

  XSetWindowAttributes a{};
  a.background_pixmap = None;  // exposed parts are drawn from the surface, never cleared first
  a.border_pixel = 0;
  a.event_mask = kTopEvents;
  a.override_redirect = True;
  a.bit_gravity = NorthWestGravity;
  const XRectangle r = x_rect(t);
  t.xid = XCreateWindow(dpy(), c_->root(), r.x, r.y, r.width, r.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                        CWBackPixmap | CWBorderPixel | CWEventMask | CWOverrideRedirect | CWBitGravity, &a);

  XClassHint cls{const_cast<char*>(program_name().c_str()), const_cast<char*>("Tavix")};
  XSetClassHint(dpy(), t.xid, &cls);
  write_bytes(*c_, t.xid, XA_WM_CLIENT_MACHINE, XA_STRING, host_name());
  write_items(*c_, t.xid, c_->atoms().NET_WM_PID, XA_CARDINAL, {static_cast<unsigned long>(getpid())});
  Atom protocols[] = {c_->atoms().WM_DELETE_WINDOW, c_->atoms().NET_WM_PING};
  XSetWMProtocols(dpy(), t.xid, protocols, 2);

  by_xid_[t.xid] = &t;
  tops_[t.hwnd] = std::move(top);
  apply_kind(t, info);
  apply_names(t, info);
}

void X11Backend::top_destroyed(HWND top) {
  std::vector<CoreWork> work;
  {
    Locked lock(*this);
    Top* t = top_by_hwnd(top);
    if (!t) return;
    blitter_->release(t->image);
    if (!dead()) XDestroyWindow(dpy(), t->xid);
    if (grabbed_ == t->xid) grabbed_ = 0, keyboard_grabbed_ = false;  // the grabs end with the window
    forget_foreign(t->xid, work);
    by_xid_.erase(t->xid);
    tops_.erase(top);
  }
  run(work);
}

void X11Backend::top_title_changed(const win::TopWindow& info) {
  Locked lock(*this);
  Top* t = top_by_hwnd(info.hwnd);
  if (!t || dead()) return;
  apply_kind(*t, info);
  apply_names(*t, info);
  apply_icon(*t, info.icon);
}

void X11Backend::top_geometry_changed(const win::TopWindow& info) {
  Locked lock(*this);
  Top* t = top_by_hwnd(info.hwnd);
  if (!t || dead()) return;
  t->x = info.x, t->y = info.y, t->cx = info.cx, t->cy = info.cy;
  t->surface = info.surface;
  place(*t);
  sync_mapping(*t, info);
}

void X11Backend::top_visibility_changed(const win::TopWindow& info) {
  Locked lock(*this);
  Top* t = top_by_hwnd(info.hwnd);
  if (!t || dead()) return;
  sync_mapping(*t, info);
}

void X11Backend::sync_mapping(Top& t, const win::TopWindow& info) {
  // A window of no size cannot be shown on X; it appears once it has one.
  const bool show = info.visible && info.cx > 0 && info.cy > 0;
  if (show == t.mapped) return;
  if (show) {
    // Kind and icon may have been set after creation; both must be right before mapping.
    apply_kind(t, info);
    apply_icon(t, info.icon);
    apply_skip_taskbar(t, t.skip_taskbar);  // the window manager dropped the state at withdrawal
    t.x = info.x, t.y = info.y, t.cx = info.cx, t.cy = info.cy;
    place(t);  // also tells the window manager where it is to keep the window
    set_managed(t, t.kind != win::TopKind::Popup);
    XMapRaised(dpy(), t.xid);
  } else {
    // Withdrawn (not iconified): the window manager forgets it until it is shown again.
    XWithdrawWindow(dpy(), t.xid, DefaultScreen(dpy()));
    if (!t.override_redirect) wait_until_released(t);
    set_managed(t, false);
  }
  t.mapped = show;
}

void X11Backend::wait_until_released(Top& t) {
  // Until the window manager has let go (the window back on the root, no WM_STATE), any
  // move would land in its frame and a new map would race with its clean-up. It takes a
  // round trip or two; a window manager that never answers is waited for a second.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!dead() && std::chrono::steady_clock::now() < limit) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ErrorTrap trap(*c_);
    const bool listed = XQueryTree(dpy(), t.xid, &root, &parent, &children, &count) != 0;
    if (children) XFree(children);
    if (!listed || trap.failed_already()) return;
    if (parent == c_->root() && read_items(*c_, t.xid, c_->atoms().WM_STATE, AnyPropertyType, 1).empty()) return;
    poll(nullptr, 0, 2);
  }
}

void X11Backend::set_managed(Top& t, bool managed) {
  if (managed == !t.override_redirect) return;
  XSetWindowAttributes attrs{};
  attrs.override_redirect = managed ? False : True;
  XChangeWindowAttributes(dpy(), t.xid, CWOverrideRedirect, &attrs);
  t.override_redirect = !managed;
}

void X11Backend::top_activate(HWND top) {
  Locked lock(*this);
  Top* t = top_by_hwnd(top);
  if (!t || dead() || !t->mapped || t->kind == win::TopKind::Popup) return;
  if (c_->wm_running()) {
    activate(t->xid, 1);  // as the application itself asks
  } else {
    ErrorTrap trap(*c_);
    XSetInputFocus(dpy(), t->xid, RevertToParent, CurrentTime);
  }
}

void X11Backend::flush(HWND top, gpi::Surface& surface) {
  const std::vector<gpi::PixelRect> damage = surface.take_damage();
  Locked lock(*this);
  Top* t = top_by_hwnd(top);
  if (!t || dead() || !t->mapped) return;
  t->surface = &surface;
  for (const gpi::PixelRect& r : damage) {
    // Damage is in surface coordinates (rows from the bottom); X counts rows from the top.
    repaint(*t, gpi::PixelRect{r.x0, t->surface->height() - r.y1, r.x1, t->surface->height() - r.y0});
  }
}

void X11Backend::repaint(Top& t, const gpi::PixelRect& r) {
  if (!t.surface || r.empty()) return;
  blitter_->put(t.image, t.xid, *t.surface, r.x0, r.y0, r.width(), r.height());
}

XRectangle X11Backend::x_rect(const Top& t) const {
  // The server takes 16-bit coordinates and refuses a window reaching past them: anything
  // further out is clamped, not wrapped around to the other side of the screen.
  auto size = [](int64_t v) { return static_cast<unsigned short>(std::clamp<int64_t>(v, 1, 32767)); };
  auto position = [](int64_t v, unsigned short extent) { return short(std::clamp<int64_t>(v, -32768, 32767 - extent)); };
  const unsigned short w = size(t.cx), h = size(t.cy);
  return XRectangle{position(t.x, w), position(int64_t{screen_.cy} - t.y - t.cy, h), w, h};
}

void X11Backend::place(Top& t) {
  const XRectangle r = x_rect(t);
  const int x = r.x, y = r.y;
  const unsigned w = r.width, h = r.height;
  if (t.kind != win::TopKind::Popup && (!t.mapped || !t.hinted || t.hinted->width != r.width || t.hinted->height != r.height)) {
    // The position is the user's and the program's own choice: the window manager keeps it.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    hints.x = x, hints.y = y;
    hints.width = int(w), hints.height = int(h);
    // Static: the window itself (not the window manager's decoration around a dialog) sits
    // where the core put it, so the core's geometry stays the real one.
    hints.win_gravity = StaticGravity;
    // The size is the program's: without a sizing border the window manager may not change
    // it (written again, before the request, whenever the program changes it).
    if (!(t.frame_flags & FCF_SIZEBORDER)) {
      hints.flags |= PMinSize | PMaxSize;
      hints.min_width = hints.max_width = int(w);
      hints.min_height = hints.max_height = int(h);
    }
    XSetWMNormalHints(dpy(), t.xid, &hints);
    t.hinted = r;
  }
  // Configure events from before this request show where the window was, not a move, and
  // so do those that show a place we asked for (a window manager answers our requests late).
  t.placed_serial = NextRequest(dpy());
  if (!t.override_redirect) {
    t.requested.emplace_back(x, y);
    if (t.requested.size() > kMaxRequested) t.requested.pop_front();
  }
  XMoveResizeWindow(dpy(), t.xid, x, y, w, h);
}

void X11Backend::on_configure(Top& t, int root_x, int root_y, std::vector<CoreWork>& work) {
  // Only the window manager moves a managed window behind the program's back; while the
  // program drags it (it holds the pointer) every move is the program's.
  if (t.override_redirect || !t.mapped || grabbed_ == t.xid) return;
  const auto ours = std::find(t.requested.begin(), t.requested.end(), std::make_pair(root_x, root_y));
  if (ours != t.requested.end()) {
    t.requested.erase(t.requested.begin(), ours + 1);
    return;
  }
  // The window manager's own move: the requests before it no longer say where the core is.
  t.requested.clear();
  const LONG x = root_x, y = screen_.cy - root_y - t.cy;
  if (x == t.x && y == t.y) return;
  t.x = x, t.y = y;
  CoreWork w{CoreWork::Moved};
  w.hwnd = t.hwnd;
  w.x = x, w.y = y;
  work.push_back(w);
}

void X11Backend::on_wm_state(Top& t) {
  if (t.kind != win::TopKind::Frame || !t.mapped) return;
  const auto state = read_items(*c_, t.xid, c_->atoms().WM_STATE, AnyPropertyType, 1);
  if (state.empty() || state[0] != IconicState) return;
  for (const auto& [hwnd, other] : tops_) {
    if (other->owner == t.hwnd && other->kind == win::TopKind::Decorated && other->mapped) {
      XMapWindow(dpy(), t.xid);  // mapping an iconic window makes it normal again
      return;
    }
  }
}

void X11Backend::apply_kind(Top& t, const win::TopWindow& info) {
  if (t.kind_applied && t.kind == info.kind && t.frame_flags == info.frame_flags && t.owner == info.owner) return;
  const Atoms& a = c_->atoms();
  const bool popup = info.kind == win::TopKind::Popup;
  t.kind_applied = true;
  t.kind = info.kind;
  t.frame_flags = info.frame_flags;
  t.owner = info.owner;
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  // Only decorated windows (dialogs, with their entry fields) take the keyboard focus: a
  // click on a floating accessory or a pop-up leaves it where it is.
  wm.input = info.kind == win::TopKind::Decorated ? True : False;
  wm.initial_state = NormalState;
  XSetWMHints(dpy(), t.xid, &wm);

  const Atom type = popup                                                 ? a.NET_WM_WINDOW_TYPE_POPUP_MENU
                    : info.kind == win::TopKind::Decorated && info.owner ? a.NET_WM_WINDOW_TYPE_DIALOG
                                                                          : a.NET_WM_WINDOW_TYPE_NORMAL;
  write_items(*c_, t.xid, a.NET_WM_WINDOW_TYPE, XA_ATOM, {type});
  if (info.kind == win::TopKind::Decorated) {
    // The window manager's title bar, menu and close button, as the dialogs have them.
    write_items(*c_, t.xid, a.MOTIF_WM_HINTS, a.MOTIF_WM_HINTS, {kMotifFunctionsFlag, kMotifMove | kMotifClose, 0, 0, 0});
  } else {
    write_items(*c_, t.xid, a.MOTIF_WM_HINTS, a.MOTIF_WM_HINTS,
                {kMotifFunctionsFlag | kMotifDecorationsFlag, kMotifMove | kMotifMinimize | kMotifClose, 0, 0, 0});
  }
  // A floating accessory is on every virtual desktop, as desktop monitors are.
  if (info.kind == win::TopKind::Frame) {
    write_items(*c_, t.xid, a.NET_WM_DESKTOP, XA_CARDINAL, {kAllDesktops});
  } else {
    XDeleteProperty(dpy(), t.xid, a.NET_WM_DESKTOP);
  }
  Top* owner = info.owner ? top_by_hwnd(info.owner) : nullptr;
  if (owner && info.kind == win::TopKind::Decorated) {
    XSetTransientForHint(dpy(), t.xid, owner->xid);
  } else {
    XDeleteProperty(dpy(), t.xid, XA_WM_TRANSIENT_FOR);
  }
  apply_skip_taskbar(t, !(info.frame_flags & FCF_TASKLIST));
}

void X11Backend::apply_names(Top& t, const win::TopWindow& info) {
  write_bytes(*c_, t.xid, c_->atoms().NET_WM_NAME, c_->atoms().UTF8_STRING, to_utf8(info.text));
  write_bytes(*c_, t.xid, XA_WM_NAME, XA_STRING, to_latin1(info.text));
}

void X11Backend::apply_icon(Top& t, HPOINTER icon) {
  if (icon == t.icon) return;
  t.icon = icon;
  const gpi::Surface* pixels = icon ? gpi::bitmap_surface(icon) : nullptr;
  if (!pixels || pixels->width() <= 0) {
    XDeleteProperty(dpy(), t.xid, c_->atoms().NET_WM_ICON);
    return;
  }
  write_items(*c_, t.xid, c_->atoms().NET_WM_ICON, XA_CARDINAL, items_from_icon(*pixels));
}

void X11Backend::apply_skip_taskbar(Top& t, bool skip) {
  if (t.skip_taskbar != skip) ++foreign_generation_;  // our entry in the switch list changes
  t.skip_taskbar = skip;
  set_skip_taskbar(t.xid, t.mapped && !t.override_redirect, skip);
}

void X11Backend::screen_resized(int width, int height) {
  if (width == screen_.cx && height == screen_.cy) return;
  screen_ = SIZEL{width, height};
  // The core counts from the bottom edge, X from the top: every window's X position moves.
  for (auto& [hwnd, top] : tops_) place(*top);
}

}  // namespace tvx::x11
