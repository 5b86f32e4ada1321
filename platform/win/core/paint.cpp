// Invalidation and painting. Children are drawn over their parents on the top-level
// window's surface, so making part of a window invalid also makes invalid every window
// painted after it there; WM_PAINT then goes out in paint order (parents first).
#include <algorithm>
#include <set>

#include "platform/gpi/internal.h"
#include "platform/win/core/internal.h"

namespace tvx::win {
namespace {

RECTL unite_rect(const std::optional<RECTL>& a, const RECTL& b) {
  if (!a) return b;
  return RECTL{std::min(a->xLeft, b.xLeft), std::min(a->yBottom, b.yBottom), std::max(a->xRight, b.xRight),
               std::max(a->yTop, b.yTop)};
}

// Pre-order walk of a top-level window's tree: the order windows are painted in.
template <class Visit>
bool walk(Window* w, Visit&& visit) {
  if (visit(w)) return true;
  for (Window* c : w->children) {
    if (walk(c, visit)) return true;
  }
  return false;
}

// The first window of w's tree, in paint order, that waits to be painted; null when none.
// The tree lock is held.
Window* first_to_paint(Window* w) {
  Window* found = nullptr;
  walk(w, [&](Window* x) {
    if (x->invalid && x->visible_in_tree()) found = x;
    return found != nullptr;
  });
  return found;
}

std::mutex& open_ps_lock() {
  static std::mutex m;
  return m;
}

// The presentation spaces handed out by WinBeginPaint and WinGetPS and not yet released.
std::set<HPS>& open_ps() {
  static std::set<HPS> m;
  return m;
}

HPS open_ps_for(Window* w, const gpi::PixelRect& clip) {
  Window* top = w->top();
  if (!top->surface) return NULLHANDLE;
  const POINTL o = origin_in_top(w);
  HPS hps = gpi::open_surface_ps(top->surface.get(), o.x, o.y, clip);
  std::lock_guard lock(open_ps_lock());
  open_ps().insert(hps);
  return hps;
}

}  // namespace

void invalidate(Window* w, const RECTL* rect) {
  if (!w || w->foreign || w == desktop() || w == object_window()) return;
  Queue* owner = nullptr;
  {
    std::lock_guard lock(tree_lock());
    if (!w->visible_in_tree()) return;
    const POINTL o = origin_in_top(w);
    gpi::PixelRect r = rect ? gpi::PixelRect{rect->xLeft + o.x, rect->yBottom + o.y, rect->xRight + o.x, rect->yTop + o.y}
                            : gpi::PixelRect{o.x, o.y, o.x + w->cx, o.y + w->cy};
    r = gpi::intersect(r, visible_rect_in_top(w));
    if (r.empty()) return;
    bool reached = false;
    walk(w->top(), [&](Window* x) {
      if (x == w) reached = true;
      if (!reached || !x->visible_in_tree()) return false;
      const gpi::PixelRect part = gpi::intersect(r, visible_rect_in_top(x));
      if (part.empty()) return false;
      const POINTL xo = origin_in_top(x);
      x->invalid = unite_rect(x->invalid, RECTL{part.x0 - xo.x, part.y0 - xo.y, part.x1 - xo.x, part.y1 - xo.y});
      return false;
    });
    owner = w->queue;
  }
  if (owner) {
    std::lock_guard lock(scheduler_lock());
    owner->nudged = true;
    wake_locked(owner->slot);
  }
}

Window* next_to_paint(Queue* q) {
  std::lock_guard lock(tree_lock());
  Window* found = nullptr;
  for (Window* top : desktop()->children) {
    if (top->queue != q || !(top->style & WS_VISIBLE)) continue;
    if ((found = first_to_paint(top))) break;
  }
  return found;
}

}  // namespace tvx::win

using namespace tvx::win;
namespace gpi = tvx::gpi;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL /*include_children*/) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (w == desktop()) {
    std::vector<Window*> tops;
    {
      std::lock_guard lock(tree_lock());
      tops = desktop()->children;
    }
    for (Window* t : tops) invalidate(t, nullptr);
    return TRUE;
  }
  invalidate(w, rect);
  return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  // Paints the window and what lies over it now, instead of waiting for the loop.
  for (int guard = 0; guard < 1000; ++guard) {
    Window* next = nullptr;
    {
      std::lock_guard lock(tree_lock());
      next = first_to_paint(w);
    }
    if (!next) break;
    const HWND h = next->handle;
    call_proc(next, WM_PAINT, nullptr, nullptr);
    if (Window* still = find(h); still && still->invalid) still->invalid.reset();  // never loop on a lazy painter
  }
  return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS /*hps*/, RECTL* update) {
  Window* w = find(hwnd);
  if (!w) return NULLHANDLE;
  RECTL r{0, 0, 0, 0};
  gpi::PixelRect clip;
  {
    std::lock_guard lock(tree_lock());
    if (w->invalid) r = *w->invalid;
    w->invalid.reset();
    const POINTL o = origin_in_top(w);
    clip = gpi::intersect(gpi::PixelRect{r.xLeft + o.x, r.yBottom + o.y, r.xRight + o.x, r.yTop + o.y}, visible_rect_in_top(w));
  }
  if (update) *update = r;
  std::lock_guard lock(tree_lock());
  return open_ps_for(w, clip);
}

BOOL WinEndPaint(HPS hps) { return WinReleasePS(hps); }

HPS WinGetPS(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || w->foreign || w == desktop()) return NULLHANDLE;
  std::lock_guard lock(tree_lock());
  return open_ps_for(w, visible_rect_in_top(w));
}

BOOL WinReleasePS(HPS hps) {
  {
    std::lock_guard lock(open_ps_lock());
    if (!open_ps().erase(hps)) return FALSE;
  }
  gpi::close_surface_ps(hps);
  return TRUE;
}

BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color) {
  if (!rect) return FALSE;
  return gpi::fill_rect(hps, gpi::PixelRect{rect->xLeft, rect->yBottom, rect->xRight, rect->yTop}, color) ? TRUE : FALSE;
}
