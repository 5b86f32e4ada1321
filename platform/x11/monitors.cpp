// Monitors and work areas of the X display; see monitors.h. RandR 1.5 lists the monitors
// (a display without it, or a server that lists none, is one monitor); the window manager
// keeps _NET_WORKAREA.
#include "platform/x11/monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "platform/x11/properties.h"
#include "platform/x11/x11_backend.h"

namespace tvx::x11 {
namespace {

// Desktops a work area list may describe; more come only from a hostile property.
constexpr size_t kMaxDesktops = 64;

// Edges that only touch count as no overlap: a at x 0 width 100 and b at x 100 give right 100 <=
// left 100, so nothing.
std::optional<RootRect> intersect(const RootRect& a, const RootRect& b) {
  const long left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const long right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return std::nullopt;
  return RootRect{left, top, right - left, bottom - top};
}

std::vector<RootRect> randr_monitors(Display* dpy, ::Window root) {
  int event = 0, error = 0, major = 0, minor = 0;
  // An empty list also stands for a server older than RandR 1.5, whose monitor list needs that
  // version.
  if (!XRRQueryExtension(dpy, &event, &error) || !XRRQueryVersion(dpy, &major, &minor)) return {};
  if (major < 1 || (major == 1 && minor < 5)) return {};
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(dpy, root, True, &count);
  std::vector<RootRect> monitors;
  for (int i = 0; info && i < count; ++i) {
    // Monitors of zero width or height are skipped.
    if (info[i].width > 0 && info[i].height > 0) monitors.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
  }
  if (info) XRRFreeMonitors(info);
  return monitors;
}

std::optional<RootRect> current_workarea(Connection& c) {
  Display* dpy = c.display();
  const Atom workarea = XInternAtom(dpy, "_NET_WORKAREA", False);
  const Atom current = XInternAtom(dpy, "_NET_CURRENT_DESKTOP", False);
  const std::vector<unsigned long> areas = read_items(c, c.root(), workarea, XA_CARDINAL, 4 * kMaxDesktops);
  const std::vector<unsigned long> desktop = read_items(c, c.root(), current, XA_CARDINAL, 1);
  // A missing _NET_CURRENT_DESKTOP means desktop 0; desktop 2 needs items 8 to 11, so a list
  // shorter than 12 items gives nothing.
  const size_t at = 4 * (desktop.empty() ? 0 : desktop[0]);
  if (at + 4 > areas.size()) return std::nullopt;
  const auto item = [&](size_t i) { return long(areas[at + i] & 0xFFFFu); };  // X coordinates are 16-bit
  return RootRect{item(0), item(1), item(2), item(3)};
}

}  // namespace

// Flips each rectangle to the lower-left origin: on a screen 1080 high, a work area at y 30,
// height 1050 becomes bottom 1080 - 1080 = 0, top 1080 - 30 = 1050.
std::vector<RECTL> work_areas_from(const std::vector<RootRect>& monitors, const std::optional<RootRect>& workarea,
                                   SIZEL screen) {
  std::vector<RECTL> areas;
  for (const RootRect& m : monitors) {
    // A work area that misses this monitor entirely leaves the whole monitor.
    const RootRect r = workarea ? intersect(m, *workarea).value_or(m) : m;
    areas.push_back(RECTL{LONG(r.x), LONG(screen.cy - (r.y + r.height)), LONG(r.x + r.width), LONG(screen.cy - r.y)});
  }
  // With no monitors the screen stands in for one; the recursion passes no work area, so it is not
  // cut twice; a work area off the screen leaves the list empty.
  if (areas.empty() && workarea) {
    if (const auto r = intersect({0, 0, screen.cx, screen.cy}, *workarea)) return work_areas_from({*r}, std::nullopt, screen);
  }
  return areas;
}

std::vector<RECTL> X11Backend::work_areas() {
  Locked lock(*this);
  // A dead connection gives no areas rather than a stale answer.
  if (dead()) return {};
  return work_areas_from(randr_monitors(dpy(), c_->root()), current_workarea(*c_), screen_);
}

}  // namespace tvx::x11
