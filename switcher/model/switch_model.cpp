// Polling the switch list and acting on the cells' tasks; see switch_model.h.
#include "switcher/model/switch_model.h"

#include <cstddef>
#include <cstring>

namespace tvx::sw {
namespace {

// kHeader is the number of bytes before the first entry of an SWBLOCK: the count word plus any
// padding.
constexpr size_t kHeader = offsetof(SWBLOCK, aswentry);

SWENTRY* entries_of(std::vector<char>& buffer) {
  return reinterpret_cast<SWBLOCK*>(buffer.data())->aswentry;
}

// The second parameter of a command that a menu sends: source menu, pointer flag set.
MPARAM menu_source() { return MPFROM2SHORT(CMDSRC_MENU, TRUE); }

}  // namespace

bool SwitchModel::poll() {
  // A query with no buffer returns only the number of entries.
  const ULONG n = WinQuerySwitchList(NULLHANDLE, nullptr, 0);
  // Zeroed, so that padding and the bytes behind each title compare equal from poll to poll.
  std::vector<char> buffer(kHeader + size_t{n} * sizeof(SWENTRY), 0);
  // With no entries the buffer is only kHeader bytes, smaller than SWBLOCK, which declares one
  // entry. It is grown so that the count write below stays in bounds.
  if (buffer.size() < sizeof(SWBLOCK)) buffer.resize(sizeof(SWBLOCK), 0);
  // The list can change between the two calls, so m may differ from n. With n == 0 the second call
  // is skipped.
  const ULONG m = n ? WinQuerySwitchList(NULLHANDLE, reinterpret_cast<SWBLOCK*>(buffer.data()),
                                         static_cast<ULONG>(buffer.size()))
                    : 0;
  // The count is written explicitly so that it takes part in the comparison with the snapshot, the
  // empty case included.
  reinterpret_cast<SWBLOCK*>(buffer.data())->cswentry = m;
  // This also undoes the growth for an empty list, so every buffer is exactly kHeader plus m
  // entries.
  buffer.resize(kHeader + size_t{m} * sizeof(SWENTRY));  // fewer delivered: only those count
  if (!filter_changed_ && buffer == snapshot_) return false;

  filter_changed_ = false;
  snapshot_ = std::move(buffer);
  SWENTRY* entries = entries_of(snapshot_);
  std::vector<TaskCell> accepted;
  accepted.reserve(m);
  for (ULONG i = 0; i < m; ++i) {
    const FilterResult r = filter_entry(entries[i].swctl, filters_, exceptions_);
    // The changed flags stay in the snapshot: an unchanged desktop then compares equal.
    if (r.entry_changed) WinChangeSwitchEntry(entries[i].hswitch, &entries[i].swctl);
    if (r.accepted) accepted.push_back(entries[i]);
  }
  cells_.assign(accepted.rbegin(), accepted.rend());  // the last entry becomes cell 0
  for (TaskCell& c : cells_) {
    // The queried icon goes only into the cell, not into the snapshot, so it never affects the
    // next comparison.
    if (!c.swctl.hwndIcon) {
      c.swctl.hwndIcon = reinterpret_cast<HPOINTER>(WinSendMsg(c.swctl.hwnd, WM_QUERYICON, nullptr, nullptr));
    }
  }
  return true;
}

bool SwitchModel::store_exception(const ExceptionEntry& working, int index) {
  if (!exceptions_.store(working, index)) return false;
  // A failed store (empty text, bad index or full list) changes nothing, so no rebuild is
  // requested.
  filter_changed_ = true;
  return true;
}

void SwitchModel::remove_exception(int index) {
  exceptions_.remove(index);
  // The rebuild is requested even when remove rejects the index.
  filter_changed_ = true;
}

const char* SwitchModel::display_title(int i, bool switch_list_titles) {
  // title_ is one shared buffer, which is why the result lasts only until the next call.
  title_[0] = '\0';
  if (!is_cell(i)) return title_.data();
  const SWCNTRL& c = cells_[static_cast<size_t>(i)].swctl;
  if (!switch_list_titles) WinQueryWindowText(c.hwnd, static_cast<LONG>(title_.size()), title_.data());
  if (title_[0] == '\0') {
    // szSwtitle may lack a terminator, so its length is bounded by its size. title_[n] must fit in
    // title_'s 256 bytes.
    const size_t n = strnlen(c.szSwtitle, sizeof c.szSwtitle);
    std::memcpy(title_.data(), c.szSwtitle, n);
    title_[n] = '\0';
  }
  return title_.data();
}

void SwitchModel::switch_to(int i) {
  if (!is_cell(i)) return;
  const TaskCell& c = cells_[static_cast<size_t>(i)];
  // Recording the window first lets a second plain click on the same cell hide it in toggle.
  last_active_ = c.swctl.hwnd;
  SWP swp{};
  // A window hidden by hide or toggle is made visible again before the switch.
  if (WinQueryWindowPos(c.swctl.hwnd, &swp) && (swp.fl & SWP_HIDE)) {
    WinSetWindowPos(c.swctl.hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW);
  }
  WinSwitchToProgram(c.hswitch);
}

void SwitchModel::toggle(int i) {
  if (!is_cell(i)) return;
  const HWND hwnd = cells_[static_cast<size_t>(i)].swctl.hwnd;
  // Example: the first click switches and records the window; a second hides it and clears
  // last_active_; a third switches again. track_active can replace the record in between.
  if (hwnd == last_active_) {
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE);
    last_active_ = NULLHANDLE;
  } else {
    switch_to(i);
  }
}

void SwitchModel::hide(int i) {
  if (!is_cell(i)) return;
  WinSetWindowPos(cells_[static_cast<size_t>(i)].swctl.hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE);
}

void SwitchModel::close(int i) {
  if (!is_cell(i)) return;
  const SWCNTRL& c = cells_[static_cast<size_t>(i)].swctl;
  // PM programs get WM_CLOSE. Others get SC_CLOSE as if it had been chosen from their system menu.
  if (c.bProgType == PROG_PM) {
    WinPostMsg(c.hwnd, WM_CLOSE, nullptr, nullptr);
  } else {
    WinPostMsg(c.hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), menu_source());
  }
}

void SwitchModel::track_active(HWND own_frame, HWND own_client) {
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  // Clicking the bar activates the switcher's own window; skipping it keeps the task the user came
  // from as last active.
  if (active != own_frame && active != own_client) last_active_ = active;
}

void SwitchModel::release() {
  cells_.clear();
  // The buffer that poll builds always holds at least kHeader bytes, so after this it never equals
  // the empty snapshot and the next poll always rebuilds.
  snapshot_.clear();
}

}  // namespace tvx::sw
