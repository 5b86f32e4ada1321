// The user's per-program exceptions: entries that match switch-list titles by prefix, kept
// sorted by text, and what each one decides (bar visibility, task-list flags).
// Start with ExceptionList::find and ExceptionList::store.
#pragma once

#include <vector>

#include "platform/base/types.h"

namespace tvx::sw {

// Flags of an exception.
constexpr LONG EXC_BAR_MASK = 0x03;      // bar visibility, below
constexpr LONG EXC_BAR_DEFAULT = 0;      // the exception does not decide about the cell
constexpr LONG EXC_BAR_ALWAYS = 1;       // "always" hidden: never a cell
constexpr LONG EXC_BAR_NEVER = 2;        // "never" hidden: always a cell (also for 3)
constexpr LONG EXC_HIDE_TASKLIST = 0x04; // invisible in the desktop's switch list
constexpr LONG EXC_NOT_JUMPABLE = 0x08;  // not jumpable in the desktop's switch list
constexpr LONG EXC_EXECUTABLE = 0x10;    // the text was taken from an executable path

struct ExceptionEntry {
  char text[96] = {};  // a switch-list title must begin with it; at most 95 characters
  LONG length = 0;     // characters of text
  LONG flags = 0;
};

// How an exception decides whether its task gets a cell.
enum class BarVisibility { Default, Hidden, Shown };
BarVisibility bar_visibility(LONG flags);

// Copies text into the entry, cut to what it holds, and sets the length.
void set_text(ExceptionEntry& e, const char* text);

// True when title begins with e's text (byte by byte, case-sensitive; an empty text
// matches every title). title must be zero-terminated.
bool matches(const ExceptionEntry& e, const char* title);

class ExceptionList {
 public:
  // The most entries the list takes (what memory gives a switcher; a file asking for more
  // is read as one whose list could not be allocated).
  static constexpr size_t kMaxEntries = 100000;

  const std::vector<ExceptionEntry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const ExceptionEntry& operator[](size_t i) const { return entries_[i]; }

  // The deciding exception for title: the last matching one in list order; -1 for none.
  int find(const char* title) const;
  // Stores working (its length set from its text) at index, or appends it for -1, then
  // sorts. False, and nothing changed, for an empty text, a bad index or a full list.
  bool store(ExceptionEntry working, int index);
  // Takes out the entry at index (nothing for a bad index); false when there was none.
  bool remove(int index);
  // Replaces the whole list as read from a file: kept in the order given.
  void assign(std::vector<ExceptionEntry> entries);

 private:
  std::vector<ExceptionEntry> entries_;
};

}  // namespace tvx::sw
