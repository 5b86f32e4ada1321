// The filter of one switch-list entry; see filter.h.
#include "switcher/model/filter.h"

namespace tvx::sw {
namespace {

// Brings the entry's flags in line with one exception; true when something changed. A
// grayed entry, or a flag of another value, is left alone.
bool apply_list_flags(SWCNTRL& entry, LONG flags) {
  bool changed = false;
  const bool hide = flags & EXC_HIDE_TASKLIST;
  if (entry.uchVisibility == SWL_VISIBLE && hide) {
    entry.uchVisibility = SWL_INVISIBLE;
    changed = true;
  } else if (entry.uchVisibility == SWL_INVISIBLE && !hide) {
    entry.uchVisibility = SWL_VISIBLE;
    changed = true;
  }
  const bool no_jump = flags & EXC_NOT_JUMPABLE;
  if (entry.fbJump == SWL_JUMPABLE && no_jump) {
    entry.fbJump = SWL_NOTJUMPABLE;
    changed = true;
  } else if (entry.fbJump == SWL_NOTJUMPABLE && !no_jump) {
    entry.fbJump = SWL_JUMPABLE;
    changed = true;
  }
  return changed;
}

}  // namespace

FilterResult filter_entry(SWCNTRL& entry, const FilterSettings& settings, const ExceptionList& exceptions) {
  FilterResult result;
  if (!settings.exceptions_enabled) {
    result.accepted = true;
    return result;
  }
  entry.szSwtitle[sizeof entry.szSwtitle - 1] = '\0';
  // Later exceptions first; those that leave the bar visibility open let earlier ones decide.
  for (size_t i = exceptions.size(); i-- > 0;) {
    const ExceptionEntry& e = exceptions[i];
    if (!matches(e, entry.szSwtitle)) continue;
    if (apply_list_flags(entry, e.flags)) result.entry_changed = true;
    switch (bar_visibility(e.flags)) {
      case BarVisibility::Shown: result.accepted = true; return result;
      case BarVisibility::Hidden: result.accepted = false; return result;
      case BarVisibility::Default: break;
    }
  }
  result.accepted = !((settings.hide_invisible && entry.uchVisibility != SWL_VISIBLE) ||
                      (settings.hide_nonjumpable && entry.fbJump != SWL_JUMPABLE) ||
                      (settings.hide_pid0 && entry.idProcess == 0));
  return result;
}

}  // namespace tvx::sw
