// The in-memory backend: the z-order is the core's own list of top-level windows, the
// pointer is wherever input put it, and other programs are fake tasks.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/headless/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace tvx::headless {
namespace {

// Most window notifications do nothing, because top windows live only in the core's list.
// Everything shared with input and fake-task helpers sits in state() and is read or written under
// its mutex.
class HeadlessBackend final : public win::Backend {
 public:
  HeadlessBackend(int width, int height) : width_(width), height_(height) {}

  const char* name() const override { return "headless"; }
  SIZEL screen_size() override { return SIZEL{width_, height_}; }
  std::vector<RECTL> work_areas() override {
    std::lock_guard lock(state().mutex);
    return state().work_areas;
  }
  bool draws_decorations() const override { return true; }

  void top_created(const win::TopWindow&) override {}
  // Releases this window's task-list handle. The counter only grows, so the handle is never given
  // out again.
  void top_destroyed(HWND top) override {
    std::lock_guard lock(state().mutex);
    state().switch_handles.erase(top);
  }
  void top_geometry_changed(const win::TopWindow&) override {}
  void top_visibility_changed(const win::TopWindow&) override {}
  void top_restacked(HWND, HWND) override {}
  void top_title_changed(const win::TopWindow&) override {}
  void top_activate(HWND) override {}
  // Damage is discarded; the screen is composed from the windows' surfaces whenever asked.
  void flush(HWND, gpi::Surface& surface) override { surface.take_damage(); }

  // Returns the first visible window after top in the core's list, the same order compose_screen
  // paints bottom to top. It returns NULLHANDLE when top is unknown or nothing visible follows it.
  HWND window_above(HWND top) override {
    const std::vector<win::TopWindow> tops = win::top_windows();
    auto it = std::find_if(tops.begin(), tops.end(), [top](const win::TopWindow& t) { return t.hwnd == top; });
    if (it == tops.end()) return NULLHANDLE;
    for (++it; it != tops.end(); ++it) {
      if (it->visible) return it->hwnd;
    }
    return NULLHANDLE;
  }

  void set_capture(HWND) override {}
  bool pointer_known_outside(HWND) override { return false; }
  POINTL pointer_position() override {
    std::lock_guard lock(state().mutex);
    return state().pointer;
  }
  HWND active_window() override { return NULLHANDLE; }

  // There is nothing to wait on: input functions post events directly.
  std::vector<int> wait_fds() override { return {}; }
  void pump() override {}

  bool screenshot(gpi::Surface& out) override {
    out = compose_screen();
    return true;
  }

  void set_clipboard_text(const std::string& text) override {
    std::lock_guard lock(state().mutex);
    state().clipboard = text;
  }
  std::string clipboard_text() override {
    std::lock_guard lock(state().mutex);
    return state().clipboard;
  }

  // Records every message sent to a fake task, plus the commands of WM_SYSCOMMAND. SC_HIDE and
  // SC_MINIMIZE set minimized, and SC_RESTORE clears it. Returns false for handles that are not
  // fake tasks.
  bool foreign_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT* result) override {
    std::lock_guard lock(state().mutex);
    auto it = state().tasks.find(hwnd);
    if (it == state().tasks.end()) return false;
    it->second.messages.push_back(msg);
    if (msg == WM_SYSCOMMAND) {
      const USHORT command = SHORT1FROMMP(mp1);
      it->second.syscommands.push_back(command);
      if (command == SC_HIDE || command == SC_MINIMIZE) it->second.minimized = true;
      if (command == SC_RESTORE) it->second.minimized = false;
    }
    if (result) *result = nullptr;
    return true;
  }
  win::TaskState foreign_task_state(HWND hwnd) override {
    std::lock_guard lock(state().mutex);
    win::TaskState t;
    auto it = state().tasks.find(hwnd);
    if (it != state().tasks.end()) t.minimized = it->second.minimized;
    return t;
  }
  std::string foreign_text(HWND hwnd) override {
    std::lock_guard lock(state().mutex);
    auto it = state().tasks.find(hwnd);
    return it == state().tasks.end() ? std::string() : it->second.entry.title;
  }
  PID foreign_process(HWND hwnd) override {
    std::lock_guard lock(state().mutex);
    auto it = state().tasks.find(hwnd);
    return it == state().tasks.end() ? 0 : it->second.entry.pid;
  }

  // Lists this process's top windows that carry FCF_TASKLIST, then every fake task in handle
  // order. Visibility and jump stored by change_switch_entry override the defaults; the title and
  // icon always come from the window itself.
  std::shared_ptr<const std::vector<win::SwitchEntry>> switch_entries() override {
    auto list = std::make_shared<std::vector<win::SwitchEntry>>();
    std::vector<win::SwitchEntry>& entries = *list;
    const std::vector<win::TopWindow> tops = win::top_windows();
    std::lock_guard lock(state().mutex);
    for (const win::TopWindow& w : tops) {
      if (!(w.frame_flags & FCF_TASKLIST)) continue;
      win::SwitchEntry e;
      // A window gets a switch handle the first time it is listed and keeps it. If next_switch is
      // 3, the window gets 3, the counter becomes 4, and later listings reuse 3. Fake tasks draw
      // from the same counter, so handles never collide.
      auto [it, added] = state().switch_handles.try_emplace(w.hwnd, state().next_switch);
      if (added) ++state().next_switch;
      e.handle = it->second;
      e.hwnd = w.hwnd;
      e.pid = static_cast<PID>(getpid());
      e.title = w.text;
      e.icon = w.icon;
      auto changed = state().entry_changes.find(e.handle);
      if (changed != state().entry_changes.end()) {
        e.visibility = changed->second.visibility;
        e.jump = changed->second.jump;
      }
      entries.push_back(e);
    }
    for (auto& [hwnd, task] : state().tasks) entries.push_back(task.entry);
    return list;
  }

  // Switching to a fake task records WM_ACTIVATE. Switching to one of this process's listed
  // windows succeeds without further action. Unknown handles fail.
  bool switch_to(HSWITCH handle) override {
    std::lock_guard lock(state().mutex);
    for (auto& [hwnd, task] : state().tasks) {
      if (task.entry.handle == handle) {
        task.messages.push_back(WM_ACTIVATE);
        return true;
      }
    }
    for (auto& [hwnd, sw] : state().switch_handles) {
      if (sw == handle) return true;
    }
    return false;
  }

  // A fake task takes visibility, jump and title. For this process's own windows the whole entry
  // is stored, but switch_entries reads back only visibility and jump.
  bool change_switch_entry(HSWITCH handle, const win::SwitchEntry& entry) override {
    std::lock_guard lock(state().mutex);
    for (auto& [hwnd, task] : state().tasks) {
      if (task.entry.handle == handle) {
        task.entry.visibility = entry.visibility;
        task.entry.jump = entry.jump;
        task.entry.title = entry.title;
        return true;
      }
    }
    for (auto& [hwnd, sw] : state().switch_handles) {
      if (sw == handle) {
        state().entry_changes[handle] = entry;
        return true;
      }
    }
    return false;
  }

 private:
  LONG width_;
  LONG height_;
};

}  // namespace

// Allocated once and never deleted, so its destructor never runs.
HeadlessState& state() {
  static HeadlessState* s = new HeadlessState;
  return *s;
}

// If either size is not positive, the default 1024x768 applies. TVX_SCREEN overrides it only if
// both numbers parse and lie in 1..16384: "800x600" gives 800x600, while "0x600" or "20000x100"
// keeps the default. An explicit size ignores the variable.
std::unique_ptr<win::Backend> make_backend(int width, int height) {
  if (width <= 0 || height <= 0) {
    width = 1024;
    height = 768;
    if (const char* env = std::getenv("TVX_SCREEN")) {
      int w = 0, h = 0;
      if (std::sscanf(env, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
        width = w;
        height = h;
      }
    }
  }
  return std::make_unique<HeadlessBackend>(width, height);
}

void set_work_areas(const std::vector<RECTL>& areas) {
  std::lock_guard lock(state().mutex);
  state().work_areas = areas;
}

// The id is taken under the lock, foreign_handle is called with the lock released, and the task is
// then stored under a new lock. Its switch handle comes from the counter shared with this
// process's windows.
HWND add_fake_task(const std::string& title, PID pid, bool visible, bool jumpable, ULONG prog_type) {
  uint64_t id;
  {
    std::lock_guard lock(state().mutex);
    id = state().next_task_id++;
  }
  const HWND hwnd = win::foreign_handle(id);
  std::lock_guard lock(state().mutex);
  FakeTask task;
  task.entry.handle = state().next_switch++;
  task.entry.hwnd = hwnd;
  task.entry.pid = pid;
  task.entry.title = title;
  task.entry.visibility = visible ? SWL_VISIBLE : SWL_INVISIBLE;
  task.entry.jump = jumpable ? SWL_JUMPABLE : SWL_NOTJUMPABLE;
  task.entry.prog_type = prog_type;
  state().tasks[hwnd] = task;
  return hwnd;
}

// The core is told to forget the handle only after the lock is released.
void remove_fake_task(HWND task) {
  {
    std::lock_guard lock(state().mutex);
    state().tasks.erase(task);
  }
  win::forget_foreign(task);
}

std::vector<ULONG> fake_task_messages(HWND task) {
  std::lock_guard lock(state().mutex);
  auto it = state().tasks.find(task);
  return it == state().tasks.end() ? std::vector<ULONG>{} : it->second.messages;
}

std::vector<USHORT> fake_task_syscommands(HWND task) {
  std::lock_guard lock(state().mutex);
  auto it = state().tasks.find(task);
  return it == state().tasks.end() ? std::vector<USHORT>{} : it->second.syscommands;
}

win::SwitchEntry fake_task_entry(HWND task) {
  std::lock_guard lock(state().mutex);
  auto it = state().tasks.find(task);
  return it == state().tasks.end() ? win::SwitchEntry{} : it->second.entry;
}

// Reads through whichever backend is installed, not state() directly.
std::string clipboard_text() { return win::backend().clipboard_text(); }

}  // namespace tvx::headless
