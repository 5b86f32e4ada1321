// Pointer and keyboard input: from a backend's raw events to WM_* messages for the window
// under the pointer (or the capture window), with double-click and click detection, frame
// dragging, the focus and the active window.
#include <algorithm>
#include <cstdlib>

#include "platform/time/clock.h"
#include "platform/win/core/internal.h"
#include "platform/win/pointer.h"

namespace tvx::win {
namespace {

// Pointer, keyboard and frame-drag state shared by every thread's input handling. The per-button
// arrays are indexed by button number 1..3, so slot 0 is never used.
struct InputState {
  // Guarded by tree_lock().
  HWND capture = 0;
  // Window that gets WM_CHAR first. It may name a destroyed window, which is why every query
  // passes it through find().
  HWND focus = 0;
  // Top-level window made active through WinSetActiveWindow. activate_top_of never puts a pop-up
  // here.
  HWND active = 0;
  // Held state per button. It is written as soon as raw input arrives (post_pointer_input), before
  // the event is processed on the owning thread.
  bool buttons[4] = {};
  // Double-click and click detection, per button.
  HWND last_down_window[4] = {};
  // Uptime of the last press of each button, compared against kDoubleClickMs.
  uint64_t last_down_ms[4] = {};
  // Screen position of the last press, compared against kClickSlop on each axis separately.
  POINTL last_down_at[4] = {};
  // Set when the pointer strays beyond kClickSlop from the press while the button is held. A set
  // flag suppresses the click message on release.
  bool drag_moved[4] = {};
  // Frame dragging.
  HWND tracking = 0;
  // Pointer and frame positions when tracking began; the frame follows the pointer's displacement
  // from this point.
  POINTL track_start_pointer{};
  POINTL track_start_frame{};
};

// Allocated once and never deleted, so no destructor runs at program exit.
InputState& state() {
  static InputState* s = new InputState;
  return *s;
}

// Finds the window a pointer event belongs to. A live capture window always wins; otherwise the
// point is tested against the backend's top-level window (in.top) or the desktop. Example: a top
// at 100,50 with the pointer at 130,70 is tested at 30,20 inside it. Returns null when in.top is
// unknown or not top-level.
Window* target_for(const PointerInput& in) {
  std::lock_guard lock(tree_lock());
  if (Window* c = find(state().capture)) return c;
  Window* level = desktop();
  if (in.top) {
    Window* t = find(in.top);
    if (!t || !t->is_top()) return nullptr;
    level = t;
  }
  POINTL p{in.x, in.y};
  // Only a top-level window needs the shift into its own coordinates, because desktop coordinates
  // are screen coordinates.
  if (level != desktop()) {
    p.x -= level->x;
    p.y -= level->y;
  }
  const HWND hit = WinWindowFromPoint(level->handle, &p, TRUE);
  // A miss on the desktop means no target. A miss inside a named top-level window still goes to
  // that window.
  if (!hit) return level == desktop() ? nullptr : level;
  return find(hit);
}

// Keys go to the focus window, else to the active window, else to the backend's window.
Window* key_target_locked(HWND top) {
  Window* w = find(state().focus);
  if (!w) w = find(state().active);
  if (!w && top) w = find(top);
  return w;
}

// A click or the focus in a window activates its top-level window; pop-ups never take it.
void activate_top_of(Window* w) {
  Window* top = w->top();
  // The check skips a WinSetActiveWindow call on every click inside the window that is already
  // active.
  if (top->top_kind != TopKind::Popup && core_active_window() != top->handle) WinSetActiveWindow(HWND_DESKTOP, top->handle);
}

// Subtracts the window's screen origin and packs the result as two SHORTs into mp1; mp2 stays
// zero. Example: origin 100,50 with the pointer at 130,70 gives mp1 = (30,20).
void post_pointer_message(Window* w, ULONG msg, const PointerInput& in) {
  POINTL o;
  {
    std::lock_guard lock(tree_lock());
    o = screen_origin(w);
  }
  const SHORT wx = static_cast<SHORT>(in.x - o.x);
  const SHORT wy = static_cast<SHORT>(in.y - o.y);
  if (msg == WM_MOUSEMOVE) {
    // Coalesce: only the latest position of a run of moves matters.
    std::lock_guard lock(scheduler_lock());
    auto& posted = w->queue->posted;
    // Only the newest queued message is replaced, and only if it is a move for this same window. A
    // move therefore never overtakes a button message queued after it.
    if (!posted.empty() && posted.back().msg == WM_MOUSEMOVE && posted.back().hwnd == w->handle) {
      posted.back().mp1 = MPFROM2SHORT(USHORT(wx), USHORT(wy));
      return;
    }
  }
  post(w, msg, MPFROM2SHORT(USHORT(wx), USHORT(wy)), MPFROM2SHORT(0, 0));
}

// Moves the tracked frame by the pointer's displacement. Example: frame started at 200,100 and
// pointer at 210,110; the pointer now at 260,90 puts the frame at 250,80.
void track_frame(const PointerInput& in) {
  HWND frame;
  LONG x, y;
  {
    std::lock_guard lock(tree_lock());
    frame = state().tracking;
    x = state().track_start_frame.x + in.x - state().track_start_pointer.x;
    y = state().track_start_frame.y + in.y - state().track_start_pointer.y;
    // Tracking is cleared under the lock, before the final move, so tracking_active() is false for
    // the next event.
    if (in.kind == PointerInput::Up && in.button == 1) state().tracking = 0;
  }
  // Presses leave the frame where it is; a release still applies its final position.
  if (in.kind == PointerInput::Move || in.kind == PointerInput::Up) {
    WinSetWindowPos(frame, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
  }
  if (in.kind == PointerInput::Up && in.button == 1) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
}

// Input is queued on the thread that owns the frame being dragged, otherwise on the target
// window's thread. Null means the event is dropped.
Queue* queue_for_pointer(const PointerInput& in) {
  std::lock_guard lock(tree_lock());
  if (Window* t = find(state().tracking)) return t->queue;
  Window* w = target_for(in);
  return w ? w->queue : nullptr;
}

}  // namespace

// Filters the handle through find(), so a destroyed active window reads as NULLHANDLE.
HWND core_active_window() {
  std::lock_guard lock(tree_lock());
  return find(state().active) ? state().active : NULLHANDLE;
}

bool tracking_active() {
  std::lock_guard lock(tree_lock());
  return state().tracking != 0;
}

// The pointer position is read before locking. Tracking starts only if button 1 is still held. The
// frame then captures the pointer so that moves outside it keep arriving.
void begin_frame_tracking(Window* frame) {
  const POINTL p = backend().pointer_position();
  {
    std::lock_guard lock(tree_lock());
    if (!state().buttons[1]) return;  // the button was released before the request arrived
    state().tracking = frame->handle;
    state().track_start_pointer = p;
    state().track_start_frame = POINTL{frame->x, frame->y};
  }
  WinSetCapture(HWND_DESKTOP, frame->handle);
}

// Button state is recorded at once. The event is then queued for the owning thread and that thread
// is woken; process_input handles it later.
void post_pointer_input(const PointerInput& in) {
  {
    std::lock_guard lock(tree_lock());
    // Because the state is updated before queueing, WinGetKeyState and begin_frame_tracking see a
    // release even while its event is still waiting.
    if (in.button >= 1 && in.button <= 3) state().buttons[in.button] = in.kind == PointerInput::Down;
  }
  Queue* q = queue_for_pointer(in);
  if (!q) return;
  std::lock_guard lock(scheduler_lock());
  PendingInput p;
  p.pointer = in;
  q->input.push_back(p);
  wake_locked(q->slot);
}

// The queue is chosen now, but process_input picks the target again when the key is handled. A
// focus change in between therefore redirects the key within that queue.
void post_key_input(const KeyInput& in) {
  Queue* q = nullptr;
  {
    std::lock_guard lock(tree_lock());
    if (Window* w = key_target_locked(in.top)) q = w->queue;
  }
  if (!q) return;
  std::lock_guard lock(scheduler_lock());
  PendingInput p;
  p.is_key = true;
  p.key = in;
  q->input.push_back(p);
  wake_locked(q->slot);
}

void process_input(const PendingInput& pending) {
  if (pending.is_key) {
    const KeyInput& k = pending.key;
    Window* w;
    {
      std::lock_guard lock(tree_lock());
      w = key_target_locked(k.top);
    }
    // mp1 carries the flags and a repeat count of 1; mp2 carries the character and the virtual
    // key.
    if (w) post(w, WM_CHAR, MPFROM2SHORT(k.flags, 1), MPFROM2SHORT(k.character, k.virtual_key));
    return;
  }
  const PointerInput& in = pending.pointer;
  // While a frame is being dragged, every pointer event goes to the drag and none reaches a
  // window.
  if (tracking_active()) {
    track_frame(in);
    return;
  }
  Window* w = target_for(in);
  // Disabled windows and windows without a queue get no pointer messages.
  if (!w || !w->queue || !WinIsWindowEnabled(w->handle)) return;
  const int b = in.button;
  switch (in.kind) {
    case PointerInput::Move: {
      {
        std::lock_guard lock(tree_lock());
        // Any held button whose pointer has left the slop square of its press turns that press
        // into a drag.
        for (int i = 1; i <= 3; ++i) {
          if (state().buttons[i] && (std::abs(in.x - state().last_down_at[i].x) > kClickSlop ||
                                     std::abs(in.y - state().last_down_at[i].y) > kClickSlop)) {
            state().drag_moved[i] = true;
          }
        }
      }
      post_pointer_message(w, WM_MOUSEMOVE, in);
      break;
    }
    case PointerInput::Down: {
      if (b < 1 || b > 3) return;
      const uint64_t now = clock().uptime_ms();
      bool dbl;
      {
        std::lock_guard lock(tree_lock());
        auto& s = state();
        // Example: a press at 10,10, then a press at 13,12 in the same window 300 ms later, is a
        // double click.
        dbl = s.last_down_window[b] == w->handle && now - s.last_down_ms[b] <= kDoubleClickMs &&
              std::abs(in.x - s.last_down_at[b].x) <= kClickSlop && std::abs(in.y - s.last_down_at[b].y) <= kClickSlop;
        // Clearing the window after a double click makes a third quick press a plain press again.
        s.last_down_window[b] = dbl ? 0 : w->handle;
        s.last_down_ms[b] = now;
        s.last_down_at[b] = POINTL{in.x, in.y};
        s.drag_moved[b] = false;
      }
      activate_top_of(w);
      // Tables indexed by button number; slot 0 is unused.
      static const ULONG down[] = {0, WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN};
      static const ULONG dblclk[] = {0, WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK};
      post_pointer_message(w, dbl ? dblclk[b] : down[b], in);
      break;
    }
    case PointerInput::Up: {
      if (b < 1 || b > 3) return;
      static const ULONG up[] = {0, WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP};
      static const ULONG click[] = {0, WM_BUTTON1CLICK, WM_BUTTON2CLICK, WM_BUTTON3CLICK};
      post_pointer_message(w, up[b], in);
      bool clicked;
      {
        std::lock_guard lock(tree_lock());
        // A click needs no drag since the press, and the press must have been in this window or
        // have been a double click (window cleared to 0).
        clicked = !state().drag_moved[b] && (state().last_down_window[b] == w->handle || state().last_down_window[b] == 0);
      }
      if (clicked) {
        post_pointer_message(w, click[b], in);
        // A button 2 click is followed by WM_CONTEXTMENU.
        if (b == 2) post_pointer_message(w, WM_CONTEXTMENU, in);
      }
      break;
    }
  }
}

bool pointer_known_outside(HWND frame) { return backend().pointer_known_outside(frame); }

}  // namespace tvx::win

using namespace tvx::win;

BOOL WinQueryPointerPos(HWND, POINTL* p) {
  if (!p) return FALSE;
  *p = backend().pointer_position();
  return TRUE;
}

// A null handle releases capture; an unknown handle fails. The backend is given the capture
// window's top-level window.
BOOL WinSetCapture(HWND, HWND hwnd) {
  Window* w = hwnd ? find(hwnd) : nullptr;
  if (hwnd && !w) return FALSE;
  {
    std::lock_guard lock(tree_lock());
    state().capture = hwnd;
  }
  backend().set_capture(w ? w->top()->handle : NULLHANDLE);
  return TRUE;
}

HWND WinQueryCapture(HWND) {
  std::lock_guard lock(tree_lock());
  return find(state().capture) ? state().capture : NULLHANDLE;
}

LONG WinGetKeyState(HWND, LONG vkey) {
  std::lock_guard lock(tree_lock());
  if (vkey >= VK_BUTTON1 && vkey <= VK_BUTTON3) return state().buttons[vkey] ? 0x8000 : 0;
  return 0;
}

HWND WinQueryFocus(HWND) {
  std::lock_guard lock(tree_lock());
  return find(state().focus) ? state().focus : NULLHANDLE;
}

// The old focus window gets WM_SETFOCUS FALSE first. The new window's top-level window is then
// activated, and the new window gets TRUE. Setting the current focus again sends nothing, and a
// null handle notifies only the old window.
BOOL WinSetFocus(HWND, HWND hwnd) {
  Window* w = hwnd ? find(hwnd) : nullptr;
  if (hwnd && !w) return FALSE;
  HWND old;
  {
    std::lock_guard lock(tree_lock());
    old = state().focus;
    if (old == hwnd) return TRUE;
    state().focus = hwnd;
  }
  if (Window* o = find(old)) call_proc(o, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMLONG(FALSE));
  if (w) {
    activate_top_of(w);
    call_proc(w, WM_SETFOCUS, MPFROMHWND(old), MPFROMLONG(TRUE));
  }
  return TRUE;
}

// The backend's answer wins whenever it is non-null.
HWND WinQueryActiveWindow(HWND) {
  const HWND from_backend = backend().active_window();
  return from_backend ? from_backend : core_active_window();
}

// Foreign windows are activated through the backend with WM_ACTIVATE. For core windows, the
// top-level window containing the named one becomes active.
BOOL WinSetActiveWindow(HWND, HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (w->foreign) {
    MRESULT ignored;
    return backend().foreign_message(hwnd, WM_ACTIVATE, MPFROMLONG(TRUE), nullptr, &ignored) ? TRUE : FALSE;
  }
  Window* top = w->top();
  HWND old;
  {
    std::lock_guard lock(tree_lock());
    old = state().active;
    state().active = top->handle;
  }
  // Re-activating the active window sends no messages.
  if (old == top->handle) return TRUE;
  // The deactivated window hears first, then the new one; the backend is told last.
  if (Window* o = find(old)) call_proc(o, WM_ACTIVATE, MPFROMLONG(FALSE), MPFROMHWND(top->handle));
  call_proc(top, WM_ACTIVATE, MPFROMLONG(TRUE), MPFROMHWND(old));
  backend().top_activate(top->handle);
  return TRUE;
}
