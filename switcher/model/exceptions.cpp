// Matching, storing and removing exceptions; see exceptions.h.
#include "switcher/model/exceptions.h"

#include <algorithm>
#include <cstring>

namespace tvx::sw {

BarVisibility bar_visibility(LONG flags) {
  // Bit 1 is tested first: a value of 3 acts as "never hidden".
  if (flags & 2) return BarVisibility::Shown;
  if (flags & 1) return BarVisibility::Hidden;
  return BarVisibility::Default;
}

void set_text(ExceptionEntry& e, const char* text) {
  const size_t n = text ? strnlen(text, sizeof e.text - 1) : 0;
  std::memcpy(e.text, text ? text : "", n);
  std::memset(e.text + n, 0, sizeof e.text - n);
  e.length = static_cast<LONG>(n);
}

bool matches(const ExceptionEntry& e, const char* title) {
  // The stored length never exceeds the text; strncmp stops at the title's end.
  const size_t n = std::clamp<LONG>(e.length, 0, sizeof e.text - 1);
  return std::strncmp(title, e.text, n) == 0;
}

int ExceptionList::find(const char* title) const {
  for (size_t i = entries_.size(); i-- > 0;) {
    if (matches(entries_[i], title)) return static_cast<int>(i);
  }
  return -1;
}

bool ExceptionList::store(ExceptionEntry working, int index) {
  working.text[sizeof working.text - 1] = '\0';
  working.length = static_cast<LONG>(std::strlen(working.text));
  if (working.length == 0) return false;
  if (index == -1) {
    if (entries_.size() >= kMaxEntries) return false;
    entries_.push_back(working);
  } else if (index >= 0 && static_cast<size_t>(index) < entries_.size()) {
    entries_[static_cast<size_t>(index)] = working;
  } else {
    return false;
  }
  std::stable_sort(entries_.begin(), entries_.end(), [](const ExceptionEntry& a, const ExceptionEntry& b) {
    return std::strcmp(a.text, b.text) < 0;
  });
  return true;
}

bool ExceptionList::remove(int index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
  entries_.erase(entries_.begin() + index);
  if (entries_.empty()) std::vector<ExceptionEntry>().swap(entries_);  // an empty list holds no storage
  return true;
}

void ExceptionList::assign(std::vector<ExceptionEntry> entries) {
  if (entries.size() > kMaxEntries) entries.clear();
  entries_ = std::move(entries);
}

}  // namespace tvx::sw
