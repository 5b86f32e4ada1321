// The switch list (from the backend) and the handles that stand for other programs'
// windows in it.
#include <algorithm>
#include <cstring>

#include "platform/win/core/internal.h"

namespace tvx::win {
namespace {

struct ForeignTable {
  std::map<uint64_t, HWND> by_id;
  std::map<HWND, uint64_t> by_handle;
};

ForeignTable& foreign() {
  static ForeignTable* t = new ForeignTable;
  return *t;
}

void fill(SWCNTRL& out, const SwitchEntry& e) {
  // Every byte set, padding included: callers compare whole lists byte for byte.
  std::memset(&out, 0, sizeof out);
  out.hwnd = e.hwnd;
  out.hwndIcon = e.icon;
  out.idProcess = e.pid;
  out.uchVisibility = e.visibility;
  out.fbJump = e.jump;
  out.bProgType = e.prog_type;
  copy_text(e.title, out.szSwtitle, sizeof out.szSwtitle);
}

bool find_entry(HSWITCH handle, SwitchEntry& out) {
  for (const SwitchEntry& e : backend().switch_entries()) {
    if (e.handle == handle) {
      out = e;
      return true;
    }
  }
  return false;
}

}  // namespace

HWND foreign_handle(uint64_t backend_id) {
  std::lock_guard lock(tree_lock());
  auto it = foreign().by_id.find(backend_id);
  if (it != foreign().by_id.end()) return it->second;
  auto* w = new Window;
  w->foreign = true;
  w->class_name = "#foreign";
  const HWND h = new_handle(w);
  foreign().by_id[backend_id] = h;
  foreign().by_handle[h] = backend_id;
  return h;
}

uint64_t foreign_id(HWND hwnd) {
  std::lock_guard lock(tree_lock());
  auto it = foreign().by_handle.find(hwnd);
  return it == foreign().by_handle.end() ? 0 : it->second;
}

void forget_foreign(HWND hwnd) {
  Window* w = nullptr;
  {
    std::lock_guard lock(tree_lock());
    auto it = foreign().by_handle.find(hwnd);
    if (it == foreign().by_handle.end()) return;
    foreign().by_id.erase(it->second);
    foreign().by_handle.erase(it);
    w = find(hwnd);
    forget_handle(hwnd);
  }
  delete w;
}

}  // namespace tvx::win

using namespace tvx::win;

ULONG WinQuerySwitchList(HAB, SWBLOCK* block, ULONG size) {
  const std::vector<SwitchEntry> entries = backend().switch_entries();
  if (!block) return static_cast<ULONG>(entries.size());
  if (size < sizeof(ULONG)) return 0;
  const size_t room = (size - offsetof(SWBLOCK, aswentry)) / sizeof(SWENTRY);
  const size_t n = std::min(room, entries.size());
  block->cswentry = static_cast<ULONG>(n);
  for (size_t i = 0; i < n; ++i) {
    block->aswentry[i].hswitch = entries[i].handle;
    fill(block->aswentry[i].swctl, entries[i]);
  }
  return static_cast<ULONG>(n);
}

ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* entry) {
  SwitchEntry e;
  if (!entry || !find_entry(hswitch, e)) return 1;
  e.visibility = entry->uchVisibility;
  e.jump = entry->fbJump;
  e.title.assign(entry->szSwtitle, strnlen(entry->szSwtitle, sizeof entry->szSwtitle));
  return backend().change_switch_entry(hswitch, e) ? 0 : 1;
}

ULONG WinSwitchToProgram(HSWITCH hswitch) { return backend().switch_to(hswitch) ? 0 : 1; }
