// The switch list (from the backend) and the handles that stand for other programs'
// windows in it.
#include <algorithm>
#include <cstring>
#include <string_view>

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

// Bytes of the UTF-8 sequence that starts text[i]: 1 for a byte that starts none (taken as
// a character of its own) or for a sequence cut short.
size_t sequence_length(std::string_view text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
  if (n == 1 || i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

// A title for the switch list's fixed field: cut where a whole character ends, control
// characters (a title may hold line breaks) shown as spaces, the rest zeroed.
void copy_title(std::string_view title, char* out, size_t size) {
  std::memset(out, 0, size);
  size_t used = 0;
  for (size_t i = 0; i < title.size();) {
    const size_t n = sequence_length(title, i);
    if (used + n > size - 1) break;
    for (size_t k = 0; k < n; ++k) {
      const unsigned char c = static_cast<unsigned char>(title[i + k]);
      out[used++] = n == 1 && (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
    }
    i += n;
  }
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
  copy_title(e.title, out.szSwtitle, sizeof out.szSwtitle);
}

bool find_entry(HSWITCH handle, SwitchEntry& out) {
  const auto list = backend().switch_entries();  // kept alive for the loop
  for (const SwitchEntry& e : *list) {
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
  const auto list = backend().switch_entries();
  const std::vector<SwitchEntry>& entries = *list;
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
