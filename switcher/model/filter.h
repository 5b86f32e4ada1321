// Which switch-list entries become cells: the exceptions (which may also bring the entry's
// task-list flags in line with them) and the three filters. A pure function of an entry,
// the filter settings and the exception list.
#pragma once

#include "platform/win/win.h"
#include "switcher/model/exceptions.h"

namespace tvx::sw {

struct FilterSettings {
  bool exceptions_enabled = true;  // when off, every entry is a cell and nothing changes
  bool hide_pid0 = true;
  bool hide_invisible = true;
  bool hide_nonjumpable = true;
};

struct FilterResult {
  bool accepted = false;
  bool entry_changed = false;  // the visibility or jump flag was changed in the entry
};

// Runs the filter on one entry. Changes that the exceptions make to its visibility and
// jump flags are written into entry; the caller passes them on to the desktop.
FilterResult filter_entry(SWCNTRL& entry, const FilterSettings& settings, const ExceptionList& exceptions);

}  // namespace tvx::sw
