// The switcher's model of the desktop's switch list: the snapshot that tells whether the
// list changed, the cells (the entries the filter lets through, last one first), the
// exceptions and filter settings, the last active window, and what a cell's task can be
// asked to do. Everything runs on the window thread. Start reading at poll().
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "switcher/model/exceptions.h"
#include "switcher/model/filter.h"

namespace tvx::sw {

// One cell: a copy of an accepted switch entry, its icon asked of the task's window when
// the entry had none.
using TaskCell = SWENTRY;

class SwitchModel {
 public:
  SwitchModel() = default;
  SwitchModel(const SwitchModel&) = delete;
  SwitchModel& operator=(const SwitchModel&) = delete;

  // Reads the switch list; when it differs from the snapshot (or a filter changed) the
  // cells are rebuilt and true is returned: the caller then lays the bar out and rebuilds
  // its task list. Unchanged: false, and nothing else happens.
  bool poll();

  const std::vector<TaskCell>& cells() const { return cells_; }
  size_t task_count() const { return cells_.size(); }
  bool is_cell(int i) const { return i >= 0 && static_cast<size_t>(i) < cells_.size(); }

  FilterSettings& filters() { return filters_; }
  const FilterSettings& filters() const { return filters_; }
  ExceptionList& exceptions() { return exceptions_; }
  const ExceptionList& exceptions() const { return exceptions_; }
  // Makes the next poll rebuild the cells even when the switch list is unchanged.
  void filters_changed() { filter_changed_ = true; }
  bool filter_change_pending() const { return filter_changed_; }

  // The exception list operations of the dialogs and menus; each marks the filters changed.
  bool store_exception(const ExceptionEntry& working, int index);
  void remove_exception(int index);

  // The title the description window and the task list show for cell i: the window's own
  // text, or the switch-list title when that is empty or switch_list_titles is set. Valid
  // until the next call; empty for a bad index.
  const char* display_title(int i, bool switch_list_titles);

  // What a cell offers on its task. Bad indexes do nothing.
  void switch_to(int i);
  void toggle(int i);  // the plain click: switch to it, or hide it when it was last active
  void hide(int i);
  void close(int i);
  // Once per poll tick: the desktop's active window, unless it is one of ours, becomes
  // the last active window.
  void track_active(HWND own_frame, HWND own_client);
  HWND last_active() const { return last_active_; }

  // Forgets the cells and the snapshot (the bar window's end).
  void release();

 private:
  std::vector<char> snapshot_;  // the last buffer the switch list filled, count word first
  std::vector<TaskCell> cells_;
  ExceptionList exceptions_;
  FilterSettings filters_;
  bool filter_changed_ = false;
  HWND last_active_ = NULLHANDLE;
  std::array<char, 256> title_{};
};

// The name of a program type (the Info dialog); empty beyond the known ones.
const char* program_type_name(ULONG type);

// The full path of the executable that process pid runs; empty when it cannot be found.
std::string executable_path(PID pid);

}  // namespace tvx::sw
