// The core's side of the backend interface: copies of the top-level windows for a backend,
// their pixels, a move the desktop made, and closing every program window when the display
// goes away.
#include <set>

#include "platform/base/activity.h"
#include "platform/win/backend.h"
#include "platform/win/core/internal.h"

namespace tvx::win {

// Takes the recursive tree lock itself, so callers that already hold it (top_windows, top_window)
// can use it; the owner is reported as the owner's top-level window, and surface is a raw pointer
// into the window's own surface, valid only while that window lives.
TopWindow describe_top(const Window* w) {
  std::lock_guard lock(tree_lock());
  TopWindow t;
  t.hwnd = w->handle;
  t.kind = w->top_kind;
  t.frame_flags = w->frame_flags;
  t.text = w->text;
  t.icon = w->icon;
  if (w->owner) t.owner = w->owner->top()->handle;
  t.x = w->x;
  t.y = w->y;
  t.cx = w->cx;
  t.cy = w->cy;
  t.visible = (w->style & WS_VISIBLE) != 0;
  t.surface = w->surface.get();
  return t;
}

std::vector<TopWindow> top_windows() {
  std::lock_guard lock(tree_lock());
  std::vector<TopWindow> tops;
  tops.reserve(desktop()->children.size());
  for (const Window* w : desktop()->children) tops.push_back(describe_top(w));
  return tops;
}

std::optional<TopWindow> top_window(HWND hwnd) {
  std::lock_guard lock(tree_lock());
  const Window* w = find(hwnd);
  if (!w || !w->is_top()) return std::nullopt;
  return describe_top(w);
}

bool copy_top_pixels(HWND hwnd, gpi::Surface& out) {
  std::lock_guard lock(tree_lock());
  const Window* w = find(hwnd);
  if (!w || !w->is_top() || !w->surface) return false;
  out = *w->surface;
  return true;
}

void top_moved_by_desktop(HWND hwnd, LONG x, LONG y) {
  // Declared before the lock guard, so it is destroyed only after the tree lock has been released.
  tvx::HeldWakes after_the_lock;
  std::lock_guard lock(tree_lock());
  Window* w = find(hwnd);
  // Foreign windows and moves to the position already stored are ignored; WM_MOVE is posted rather
  // than sent, so the procedure is not called here under the tree lock.
  if (!w || !w->is_top() || w->foreign || (w->x == x && w->y == y)) return;
  w->x = x;
  w->y = y;
  post(w, WM_MOVE, nullptr, nullptr);
}

void close_program_windows() {
  std::vector<HWND> frames;
  std::set<HMQ> queues;
  {
    std::lock_guard lock(tree_lock());
    for (const Window* top : desktop()->children) {
      // Only frames with FCF_TASKLIST count as program windows; handles and queues are gathered
      // under the lock, and the messages are posted after it is released.
      if (!(top->frame_flags & FCF_TASKLIST)) continue;
      frames.push_back(top->handle);
      if (top->queue) queues.insert(top->queue->handle);
    }
  }
  // The calling thread's queue also gets WM_QUIT, and the set gives each queue a single WM_QUIT
  // even when it owns several frames.
  if (Queue* mine = this_queue()) queues.insert(mine->handle);
  for (HWND frame : frames) WinPostMsg(frame, WM_CLOSE, nullptr, nullptr);
  for (HMQ q : queues) WinPostQueueMsg(q, WM_QUIT, nullptr, nullptr);
}

}  // namespace tvx::win
