// The window tree: classes, creation and destruction, relations, window words and texts,
// positions, visibility and z-order. Painting is in paint.cpp, messages in queue.cpp.
#include <algorithm>
#include <unistd.h>

#include <cstring>

#include "platform/win/core/internal.h"

namespace tvx::win {
namespace {

// handles maps every live handle to its Window except the desktop and object windows, which find()
// answers from their fixed handles; next starts at 0x10000 and only grows, so a handle number is
// never handed out twice.
struct Tree {
  std::map<HWND, Window*> handles;
  std::map<std::string, WindowClass> classes;
  HWND next = 0x10000;
  Window desktop;
  Window object;
};

// Allocated once and never deleted, so the tree stays usable while static objects are destroyed.
Tree& tree() {
  static Tree* t = [] {
    auto* created = new Tree;
    created->desktop.handle = HWND_DESKTOP;
    created->desktop.class_name = "#desktop";
    created->desktop.style = WS_VISIBLE;
    created->object.handle = HWND_OBJECT;
    created->object.class_name = "#object";
    return created;
  }();
  return *t;
}

// WM_SIZE carries the old size in mp1 and the new size in mp2, each as a pair of USHORTs, so only
// the low 16 bits of each dimension are passed.
void send_size(Window* w, LONG old_cx, LONG old_cy) {
  call_proc(w, WM_SIZE, MPFROM2SHORT(USHORT(old_cx), USHORT(old_cy)), MPFROM2SHORT(USHORT(w->cx), USHORT(w->cy)));
}

// Removes w from its parent's children but leaves w->parent set; callers either overwrite it or
// delete w.
void unlink(Window* w) {
  if (!w->parent) return;
  auto& sibs = w->parent->children;
  sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
}

// Where w goes among its siblings: behind `behind` (a sibling), or at the top/bottom.
void place(Window* w, HWND behind) {
  // Children are kept bottom to top: front is the bottom, back is the top. Example: with children
  // [A, B, C] and behind == B, w lands directly below B as [A, w, B, C]; an unknown handle or one
  // that is not a sibling puts w on top.
  auto& sibs = w->parent->children;
  if (behind == HWND_BOTTOM) {
    sibs.insert(sibs.begin(), w);
    return;
  }
  Window* b = behind == HWND_TOP ? nullptr : find(behind);
  auto it = b ? std::find(sibs.begin(), sibs.end(), b) : sibs.end();
  if (it == sibs.end()) {
    sibs.push_back(w);  // the top
  } else {
    sibs.insert(it, w);  // directly below b
  }
}

void destroy_tree(Window* w);

}  // namespace

// Recursive so that locked functions can call others that lock again, such as place() calling
// find() or top_windows() calling describe_top().
std::recursive_mutex& tree_lock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

// Only direct children of the desktop are top-level; children of the object window are not.
bool Window::is_top() const { return parent == &tree().desktop; }

// Visible only if every window from this one up to the desktop has WS_VISIBLE; a chain under the
// object window, or one that ends at a null parent, counts as invisible.
bool Window::visible_in_tree() const {
  for (const Window* w = this; w; w = w->parent) {
    if (w == &tree().object) return false;
    if (!(w->style & WS_VISIBLE)) return false;
    if (w == &tree().desktop) return true;
  }
  return false;
}

// Climbs to the ancestor directly below the desktop or object window; a window with no parent, or
// one directly under them, returns itself.
Window* Window::top() {
  Window* w = this;
  while (w->parent && w->parent != &tree().desktop && w->parent != &tree().object) w = w->parent;
  return w;
}

Window* desktop() { return &tree().desktop; }
Window* object_window() { return &tree().object; }

// Windows flagged destroying stay in the map until WinDestroyWindow erases them, but stop
// resolving here as soon as destroy_tree flags them.
Window* find(HWND hwnd) {
  if (hwnd == HWND_DESKTOP) return &tree().desktop;
  if (hwnd == HWND_OBJECT) return &tree().object;
  std::lock_guard lock(tree_lock());
  auto it = tree().handles.find(hwnd);
  if (it == tree().handles.end() || it->second->destroying) return nullptr;
  return it->second;
}

// The pointer refers into the map; its node stays put when other classes are added, but
// re-registering the same name overwrites this WindowClass in place.
const WindowClass* find_class(const std::string& name) {
  std::lock_guard lock(tree_lock());
  auto it = tree().classes.find(name);
  return it == tree().classes.end() ? nullptr : &it->second;
}

// The number is taken and the map entry made under one lock, so two threads cannot receive the
// same handle.
HWND new_handle(Window* w) {
  std::lock_guard lock(tree_lock());
  w->handle = tree().next++;
  tree().handles[w->handle] = w;
  return w->handle;
}

void forget_handle(HWND h) {
  std::lock_guard lock(tree_lock());
  tree().handles.erase(h);
}

// The backend is notified after the lock is released; describe_top takes the lock again for its
// copy.
void set_top_kind(Window* w, TopKind kind) {
  {
    std::lock_guard lock(tree_lock());
    w->top_kind = kind;
  }
  backend().top_title_changed(describe_top(w));
}

// Callers must pass size of at least 1 (WinQueryWindowText checks this); the text is cut at size -
// 1 bytes and always terminated. Example: "Hello" with size 4 gives "Hel" and returns 3.
size_t copy_text(std::string_view text, char* buffer, size_t size) {
  const size_t n = std::min(text.size(), size - 1);
  memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

// Sums the offsets from w up to, but not including, its top-level window, so the result is
// relative to the top's own surface. Example: top at (100,100), child at (10,20), grandchild at
// (5,5): the grandchild gives (15,25).
POINTL origin_in_top(const Window* w) {
  POINTL p{0, 0};
  for (const Window* c = w; c && c->parent && c->parent != &tree().desktop && c->parent != &tree().object; c = c->parent) {
    p.x += c->x;
    p.y += c->y;
  }
  return p;
}

// Unlike origin_in_top, this also adds the top's own position; in the same example the grandchild
// gives (115,125). Positions are summed only, with no clipping.
POINTL screen_origin(const Window* w) {
  POINTL p{0, 0};
  for (const Window* c = w; c && c != &tree().desktop && c != &tree().object; c = c->parent) {
    p.x += c->x;
    p.y += c->y;
  }
  return p;
}

// w's rectangle in its top's coordinates, cut by each ancestor below the top; the top's own bounds
// are not applied. Example: w at (10,10) sized 50x50 inside a 40x40 parent at (0,0) that is a
// child of the top gives {10,10,40,40}.
gpi::PixelRect visible_rect_in_top(const Window* w) {
  POINTL o = origin_in_top(w);
  gpi::PixelRect r{o.x, o.y, o.x + w->cx, o.y + w->cy};
  for (const Window* c = w->parent; c && c->parent && c->parent != &tree().desktop && c->parent != &tree().object; c = c->parent) {
    POINTL co = origin_in_top(c);
    r = gpi::intersect(r, gpi::PixelRect{co.x, co.y, co.x + c->cx, co.y + c->cy});
  }
  return r;
}

namespace {

// WM_DESTROY reaches w before any descendant, children are visited from the top of the z-order
// down (the vector in reverse), and windows are only flagged here; unlinking and freeing are left
// to WinDestroyWindow.
void destroy_tree(Window* w) {
  // Children first, as the procedures expect their children to exist in WM_DESTROY.
  call_proc(w, WM_DESTROY, nullptr, nullptr);
  std::vector<Window*> kids;
  {
    std::lock_guard lock(tree_lock());
    // The child list is copied and the lock released before recursing, so procedures run without
    // this frame holding the tree lock, and changes they make to the list do not disturb the loop.
    kids = w->children;
  }
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) destroy_tree(*it);
  {
    std::lock_guard lock(tree_lock());
    // Flagged only after its whole subtree, so find() still resolves w while its children handle
    // WM_DESTROY.
    w->destroying = true;
  }
}

}  // namespace

}  // namespace tvx::win

using namespace tvx::win;

// Registering an existing name replaces its class; windows already created keep the proc and style
// that WinCreateWindow copied from it.
BOOL WinRegisterClass(HAB /*hab*/, PCSZ name, PFNWP proc, ULONG style, ULONG window_words) {
  if (!name || !*name) {
    set_error(0x1001, "Invalid window class name");
    return FALSE;
  }
  std::lock_guard lock(tree_lock());
  tree().classes[name] = WindowClass{name, proc, style, window_words};
  return TRUE;
}

HWND WinCreateWindow(HWND parent_handle, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner_handle, HWND insert_behind, ULONG id, PVOID ctl_data, PVOID pres_params) {
  register_builtin_classes();
  Queue* q = this_queue();
  Window* parent = find(parent_handle);
  const WindowClass* wc = cls ? find_class(cls) : nullptr;
  // Creation needs a message queue on the calling thread, and another program's window cannot be a
  // parent. The message is chosen in order: no queue, then unknown class, otherwise the parent
  // (including a foreign one).
  if (!q || !parent || !wc || (parent->foreign)) {
    set_error(0x1002, !q ? "No message queue for this thread" : !wc ? "Window class not registered" : "Invalid parent window");
    return NULLHANDLE;
  }
  auto* w = new Window;
  w->class_name = wc->name;
  w->proc = wc->proc;
  w->class_style = wc->style;
  w->owner = find(owner_handle);
  w->x = x;
  w->y = y;
  // Negative sizes are clamped to 0.
  w->cx = std::max<LONG>(cx, 0);
  w->cy = std::max<LONG>(cy, 0);
  // The class's CS_CLIPCHILDREN and CS_SAVEBITS bits are merged into the window style; other class
  // style bits are not.
  w->style = style | (wc->style & (CS_CLIPCHILDREN | CS_SAVEBITS));
  w->id = id;
  w->text = text ? text : "";
  // The window words hold one pointer-sized slot before the class's own bytes, all zeroed; with
  // 8-byte pointers and window_words 4 there are 12 bytes.
  w->words.assign(sizeof(void*) + wc->words, 0);
  w->queue = q;
  // The handle is registered before the window is linked into the tree; only a top-level window
  // gets a surface, sized to the window.
  const HWND h = new_handle(w);
  {
    std::lock_guard lock(tree_lock());
    w->parent = parent;
    place(w, insert_behind ? insert_behind : HWND_TOP);
    if (w->is_top()) w->surface = std::make_unique<tvx::gpi::Surface>(w->cx, w->cy);
  }
  // The backend learns of a top-level window before WM_CREATE runs; if WM_CREATE refuses,
  // WinDestroyWindow below reports top_destroyed for it.
  if (w->is_top()) backend().top_created(describe_top(w));

  CREATESTRUCT cs{pres_params, ctl_data, id, insert_behind, owner_handle, cy, cx, y, x, style, text, cls, parent_handle};
  // A nonzero result from WM_CREATE refuses creation: the half-made window is destroyed and an
  // error is set.
  if (LONGFROMMR(call_proc(w, WM_CREATE, ctl_data, &cs)) != 0) {
    WinDestroyWindow(h);
    set_error(0x1003, "Window creation refused by its procedure");
    return NULLHANDLE;
  }
  // The procedure may have destroyed the window during WM_CREATE; NULLHANDLE is then returned
  // without setting an error.
  if (!find(h)) return NULLHANDLE;
  // WM_SIZE is sent only for a window with some size, and reports its old size as 0 by 0.
  if (w->cx || w->cy) send_size(w, 0, 0);
  if (w->style & WS_VISIBLE) {
    invalidate(w, nullptr);
    if (w->is_top()) backend().top_visibility_changed(describe_top(w));
  }
  return h;
}

// The desktop, the object window and other programs' windows cannot be destroyed here; foreign
// handles go through forget_foreign.
BOOL WinDestroyWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || w == desktop() || w == object_window()) return FALSE;
  if (w->foreign) return FALSE;
  // Owned windows (dialogs, menus) go with their owner.
  std::vector<HWND> owned;
  {
    std::lock_guard lock(tree_lock());
    // Only owned top-level windows are destroyed with their owner, each through WinDestroyWindow
    // so its own owned windows follow; owned child windows only lose their owner further down.
    // Handles are gathered first because destruction edits this map.
    for (auto& [h, other] : tree().handles) {
      if (other->owner == w && other->parent == desktop() && !other->destroying) owned.push_back(h);
    }
  }
  for (HWND h : owned) WinDestroyWindow(h);
  if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  const bool top = w->is_top();
  const bool was_visible = w->visible_in_tree();
  // A child's area is invalidated in its parent's coordinates before the window goes; a top-level
  // window has no parent surface, so the backend is told instead.
  if (was_visible && !top && w->parent) {
    RECTL r{w->x, w->y, w->x + w->cx, w->y + w->cy};
    invalidate(w->parent, &r);
  }
  // WM_DESTROY is sent while the tree is still intact, so procedures can still query their
  // relations.
  destroy_tree(w);
  if (top) backend().top_destroyed(hwnd);
  std::vector<Window*> doomed;
  {
    std::lock_guard lock(tree_lock());
    // Collects w and every descendant without recursion; only w is unlinked, and the descendants
    // leave with it.
    std::vector<Window*> stack{w};
    while (!stack.empty()) {
      Window* d = stack.back();
      stack.pop_back();
      doomed.push_back(d);
      for (Window* c : d->children) stack.push_back(c);
    }
    unlink(w);
    // Any window owned by a doomed one has its owner cleared, so no owner pointer outlives the
    // deletes below.
    for (auto& [h, other] : tree().handles) {
      if (std::find(doomed.begin(), doomed.end(), other->owner) != doomed.end()) other->owner = nullptr;
    }
    for (Window* d : doomed) tree().handles.erase(d->handle);
  }
  {
    // Timers are guarded by the scheduler lock, taken only after the tree lock is released; each
    // doomed window's timers are removed from its own queue.
    std::lock_guard lock(tvx::scheduler_lock());
    for (Window* d : doomed) {
      if (!d->queue) continue;
      auto& timers = d->queue->timers;
      timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == d->handle; }), timers.end());
    }
  }
  // Deleted last, once neither the handle map nor any timer refers to them.
  for (Window* d : doomed) delete d;
  return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return find(hwnd) != nullptr ? TRUE : FALSE; }

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  Window* w = find(hwnd);
  if (!w) return NULLHANDLE;
  // For a top-level window, QW_PREV is answered by the backend rather than from the local sibling
  // list.
  if (cmd == QW_PREV && w->is_top()) return backend().window_above(w->handle);
  std::lock_guard lock(tree_lock());
  auto sibling = [&](int step) -> HWND {
    if (!w->parent) return NULLHANDLE;
    auto& sibs = w->parent->children;
    auto it = std::find(sibs.begin(), sibs.end(), w);
    if (it == sibs.end()) return NULLHANDLE;
    const long i = (it - sibs.begin()) + step;
    if (i < 0 || i >= long(sibs.size())) return NULLHANDLE;
    return sibs[i]->handle;
  };
  switch (cmd) {
    // Because children are kept bottom to top, the window below is at index - 1 and the one above
    // at + 1. Example: with [A, B, C], QW_NEXT of B is A and QW_PREV of B is C.
    case QW_NEXT: return sibling(-1);  // the next window down the z-order
    case QW_PREV: return sibling(+1);
    case QW_TOP: return w->children.empty() ? NULLHANDLE : w->children.back()->handle;
    case QW_BOTTOM: return w->children.empty() ? NULLHANDLE : w->children.front()->handle;
    case QW_OWNER: return w->owner ? w->owner->handle : NULLHANDLE;
    case QW_PARENT: return w->parent ? w->parent->handle : NULLHANDLE;
    // Answers the same as QW_OWNER.
    case QW_FRAMEOWNER: return w->owner ? w->owner->handle : NULLHANDLE;
    default: return NULLHANDLE;
  }
}

// The first direct child with the id that is not being destroyed wins; grandchildren are not
// searched.
HWND WinWindowFromID(HWND parent, ULONG id) {
  Window* p = find(parent);
  if (!p) return NULLHANDLE;
  bool task = false;
  {
    std::lock_guard lock(tree_lock());
    for (Window* c : p->children) {
      if (c->id == id && !c->destroying) return c->handle;
    }
    task = p->foreign || (p->is_top() && (p->frame_flags & FCF_TASKLIST));
  }
  // A task without a system menu of its own gets the one the desktop builds for it.
  return id == FID_SYSMENU && task ? task_system_menu(parent) : NULLHANDLE;
}

// Starting at the topmost visible child that contains the point, the search shifts the point into
// that child's coordinates and descends. Example: (30,30) hits a child at (20,20) sized 50x50 and
// becomes (10,10) for its children. The parent itself is never returned, and with children FALSE
// the search stops after the first level.
HWND WinWindowFromPoint(HWND parent_handle, const POINTL* p, BOOL children) {
  Window* parent = find(parent_handle);
  if (!parent || !p) return NULLHANDLE;
  std::lock_guard lock(tree_lock());
  POINTL pt = *p;
  Window* hit = nullptr;
  for (Window* level = parent;;) {
    Window* found = nullptr;
    for (auto it = level->children.rbegin(); it != level->children.rend(); ++it) {
      Window* c = *it;
      if (!(c->style & WS_VISIBLE) || c->destroying) continue;
      if (pt.x >= c->x && pt.x < c->x + c->cx && pt.y >= c->y && pt.y < c->y + c->cy) {
        found = c;
        break;
      }
    }
    if (!found) break;
    hit = found;
    if (!children) break;
    pt.x -= found->x;
    pt.y -= found->y;
    level = found;
  }
  return hit ? hit->handle : NULLHANDLE;
}

// A window counts as a child of itself; an unknown handle on either side gives FALSE.
BOOL WinIsChild(HWND hwnd, HWND parent) {
  Window* w = find(hwnd);
  Window* p = find(parent);
  std::lock_guard lock(tree_lock());
  for (Window* c = w; c; c = c->parent) {
    if (c == p) return TRUE;
  }
  return FALSE;
}

BOOL WinSetParent(HWND hwnd, HWND parent_handle, BOOL /*redraw*/) {
  Window* w = find(hwnd);
  Window* p = find(parent_handle);
  // Top-level windows cannot be moved and no window can be made top-level here; the redraw flag is
  // ignored, and w goes to the top of its new parent.
  if (!w || !p || w->is_top() || p == desktop()) return FALSE;  // top-level status never changes
  std::lock_guard lock(tree_lock());
  unlink(w);
  w->parent = p;
  place(w, HWND_TOP);
  if (w->visible_in_tree()) invalidate(w, nullptr);
  return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND owner) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  std::lock_guard lock(tree_lock());
  // An unknown owner handle clears the owner, since find() returns null.
  w->owner = find(owner);
  return TRUE;
}

// The thread id is always reported as 1; the process id comes from the backend for foreign windows
// and from this process otherwise.
BOOL WinQueryWindowProcess(HWND hwnd, PID* pid, TID* tid) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (w->foreign) {
    if (pid) *pid = backend().foreign_process(hwnd);
    if (tid) *tid = 1;
    return TRUE;
  }
  if (pid) *pid = static_cast<PID>(getpid());
  if (tid) *tid = 1;
  return TRUE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  Window* w = find(hwnd);
  if (!w) return 0;
  std::lock_guard lock(tree_lock());
  // QWL_STYLE and QWS_ID are answered from fields before the range check; any other index is a
  // byte offset into words and needs room for a whole ULONG. Example: with 12 bytes, a 4-byte
  // ULONG fits at index 8 but not at 9, which returns 0.
  if (index == QWL_STYLE) return w->style;
  if (index == QWS_ID) return w->id;
  if (index < 0 || size_t(index) + sizeof(ULONG) > w->words.size()) return 0;
  ULONG v;
  memcpy(&v, w->words.data() + index, sizeof v);
  return v;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  std::lock_guard lock(tree_lock());
  // Only QWL_STYLE is treated specially here, and it replaces the whole style without sending
  // WM_SHOW or invalidating.
  if (index == QWL_STYLE) {
    w->style = value;
    return TRUE;
  }
  if (index < 0 || size_t(index) + sizeof(ULONG) > w->words.size()) return FALSE;
  memcpy(w->words.data() + index, &value, sizeof value);
  return TRUE;
}

// Reads a whole ULONG and keeps the low bits, so the index needs room for a ULONG, not just a
// USHORT.
USHORT WinQueryWindowUShort(HWND hwnd, LONG index) { return static_cast<USHORT>(WinQueryWindowULong(hwnd, index)); }

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  std::lock_guard lock(tree_lock());
  if (index < 0 || size_t(index) + sizeof(void*) > w->words.size()) return nullptr;
  void* v;
  // memcpy is used because a word offset need not be aligned for a pointer.
  memcpy(&v, w->words.data() + index, sizeof v);
  return v;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID value) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  std::lock_guard lock(tree_lock());
  if (index < 0 || size_t(index) + sizeof(void*) > w->words.size()) return FALSE;
  memcpy(w->words.data() + index, &value, sizeof value);
  return TRUE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc) {
  Window* w = find(hwnd);
  // A null procedure is rejected and the current one is kept; the old procedure is returned so the
  // caller can pass messages on to it.
  if (!w || !proc) return nullptr;
  std::lock_guard lock(tree_lock());
  PFNWP old = w->proc;
  w->proc = proc;
  return old;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
  Window* w = find(hwnd);
  if (!w || w->foreign) return FALSE;
  {
    std::lock_guard lock(tree_lock());
    // The text is stored before the procedure is told, with no message parameters, so it reads the
    // new value from the window.
    w->text = text ? text : "";
  }
  // Controls redraw themselves when told; plain windows just keep the text.
  call_proc(w, WM_SETWINDOWPARAMS, nullptr, nullptr);
  if (w->is_top()) backend().top_title_changed(describe_top(w));
  return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG size, PSZ buffer) {
  Window* w = find(hwnd);
  if (!buffer || size <= 0) return 0;
  std::string text;
  if (w && w->foreign) {
    text = backend().foreign_text(hwnd);
  } else if (w) {
    // WM_QUERYWINDOWPARAMS goes first so a control can refresh its text before it is copied; an
    // unknown handle writes an empty string and returns 0.
    call_proc(w, WM_QUERYWINDOWPARAMS, nullptr, nullptr);
    std::lock_guard lock(tree_lock());
    text = w->text;
  }
  return static_cast<LONG>(copy_text(text, buffer, size_t(size)));
}

// An unknown id yields NULLHANDLE, so the call returns FALSE.
BOOL WinSetDlgItemText(HWND dlg, ULONG id, PCSZ text) { return WinSetWindowText(WinWindowFromID(dlg, id), text); }

ULONG WinQueryDlgItemText(HWND dlg, ULONG id, LONG size, PSZ buffer) {
  return static_cast<ULONG>(WinQueryWindowText(WinWindowFromID(dlg, id), size, buffer));
}

BOOL WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags) {
  Window* w = find(hwnd);
  if (!w || w == desktop()) {
    set_error(0x1004, "Invalid window handle");
    return FALSE;
  }
  if (w->foreign) {
    // Another program's window: the desktop hides (minimises) and restores it.
    MRESULT ignored;
    // For another program's window only SWP_HIDE and SWP_SHOW are honoured, as SC_HIDE or
    // SC_RESTORE system commands; hide wins when both are set.
    const USHORT command = (flags & SWP_HIDE) ? SC_HIDE : (flags & SWP_SHOW) ? SC_RESTORE : 0;
    if (!command) return FALSE;
    return backend().foreign_message(hwnd, WM_SYSCOMMAND, MPFROMSHORT(command), nullptr, &ignored) ? TRUE : FALSE;
  }
  const bool top = w->is_top();
  // The old geometry and visibility are kept so the area the window used to cover can be
  // invalidated afterwards.
  const LONG old_x = w->x, old_y = w->y, old_cx = w->cx, old_cy = w->cy;
  const bool was_visible = w->visible_in_tree();
  bool moved = false, sized = false, shown = false, hidden = false, restacked = false;
  {
    std::lock_guard lock(tree_lock());
    if ((flags & SWP_MOVE) && (x != w->x || y != w->y)) {
      w->x = x;
      w->y = y;
      moved = true;
    }
    // Sizes are compared after clamping, so asking for -5 when the width is already 0 is not a
    // change; a top-level surface is resized to match.
    if ((flags & SWP_SIZE) && (std::max<LONG>(cx, 0) != w->cx || std::max<LONG>(cy, 0) != w->cy)) {
      w->cx = std::max<LONG>(cx, 0);
      w->cy = std::max<LONG>(cy, 0);
      sized = true;
      if (top) w->surface->resize(w->cx, w->cy, tvx::gpi::rgb(0, 0, 0));
    }
    // With both SWP_SHOW and SWP_HIDE set, the show is applied first and the window ends up
    // hidden.
    if ((flags & SWP_SHOW) && !(w->style & WS_VISIBLE)) {
      w->style |= WS_VISIBLE;
      shown = true;
    }
    if ((flags & SWP_HIDE) && (w->style & WS_VISIBLE)) {
      w->style &= ~WS_VISIBLE;
      hidden = true;
    }
    // A top-level window is not placed behind another program's window; the backend still receives
    // top_restacked below whenever SWP_ZORDER is set.
    if ((flags & SWP_ZORDER) && w->parent && !(top && behind != HWND_TOP && behind != HWND_BOTTOM && find(behind) && find(behind)->foreign)) {
      unlink(w);
      place(w, behind);
      restacked = true;
    }
  }
  // Messages go out after the lock is released, in the order size, move, show.
  if (sized) send_size(w, old_cx, old_cy);
  if (moved) call_proc(w, WM_MOVE, nullptr, nullptr);
  if (shown || hidden) call_proc(w, WM_SHOW, MPFROMLONG(shown ? TRUE : FALSE), nullptr);

  const bool visible = w->visible_in_tree();
  // For a child window, the area it used to cover in its parent is invalidated only if it was
  // visible before.
  if (!top && w->parent && (was_visible || visible) && (moved || sized || shown || hidden || restacked)) {
    RECTL old_rect{old_x, old_y, old_x + old_cx, old_y + old_cy};
    if (was_visible) invalidate(w->parent, &old_rect);
  }
  // The window is repainted in full when its size or visibility changed, or when a child window
  // moved or was restacked; a top-level window that only moved keeps its surface as it is.
  if (visible && (sized || shown || (!top && (moved || restacked)))) invalidate(w, nullptr);
  if (top) {
    if (moved || sized) backend().top_geometry_changed(describe_top(w));
    if (flags & SWP_ZORDER) backend().top_restacked(w->handle, behind);
    if (shown || hidden) backend().top_visibility_changed(describe_top(w));
    // SWP_ACTIVATE is acted on only for top-level windows.
    if (flags & SWP_ACTIVATE) backend().top_activate(w->handle);
  }
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* swp) {
  Window* w = find(hwnd);
  if (!w || !swp) {
    set_error(0x1004, "Invalid window handle");
    return FALSE;
  }
  if (w->foreign) {
    // Another program's window: shown or minimised (and maximised) as its desktop says.
    const TaskState t = backend().foreign_task_state(hwnd);
    *swp = SWP{};
    swp->hwnd = hwnd;
    swp->fl = (t.minimized ? SWP_HIDE | SWP_MINIMIZE : SWP_SHOW) | (t.maximized ? SWP_MAXIMIZE : 0);
    return TRUE;
  }
  std::lock_guard lock(tree_lock());
  *swp = SWP{};
  swp->x = w->x;
  swp->y = w->y;
  swp->cx = w->cx;
  swp->cy = w->cy;
  swp->hwnd = hwnd;
  swp->fl = (w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
  // The desktop reports the screen size from the backend instead of its stored size.
  if (w == desktop()) {
    const SIZEL s = backend().screen_size();
    swp->cx = s.cx;
    swp->cy = s.cy;
  }
  return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect) {
  SWP swp;
  if (!rect || !WinQueryWindowPos(hwnd, &swp)) return FALSE;
  *rect = RECTL{0, 0, swp.cx, swp.cy};
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
  // Goes through WinSetWindowPos so the messages, invalidation and backend calls are the same.
  return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, show ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  std::lock_guard lock(tree_lock());
  return w->visible_in_tree() ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  bool changed;
  {
    std::lock_guard lock(tree_lock());
    const ULONG before = w->style;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
    changed = before != w->style;
  }
  // WM_ENABLE and the repaint happen only when the WS_DISABLED bit actually changed.
  if (changed) {
    call_proc(w, WM_ENABLE, MPFROMLONG(enable ? TRUE : FALSE), nullptr);
    if (w->visible_in_tree()) invalidate(w, nullptr);
  }
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  std::lock_guard lock(tree_lock());
  // A disabled ancestor makes the window count as disabled; the desktop's own style is not
  // checked.
  for (Window* c = w; c && c != desktop(); c = c->parent) {
    if (c->style & WS_DISABLED) return FALSE;
  }
  return TRUE;
}

BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, LONG count) {
  Window* a = find(from);
  Window* b = find(to);
  if (!a || !b || !points) return FALSE;
  std::lock_guard lock(tree_lock());
  // Points are moved by the difference of the two screen origins. Example: from a window at screen
  // (115,125) to one at (100,100), the point (0,0) becomes (15,25); a count of 0 or less leaves
  // the points unchanged and still returns TRUE.
  const POINTL oa = screen_origin(a);
  const POINTL ob = screen_origin(b);
  for (LONG i = 0; i < count; ++i) {
    points[i].x += oa.x - ob.x;
    points[i].y += oa.y - ob.y;
  }
  return TRUE;
}
