// The filter of one entry and the exception list: prefix matching, which exception decides,
// the task-list flags an exception brings in line, and the order the list keeps.
#include "switcher/model/filter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tvx::sw {
namespace {

// Builds an exception through set_text, so its text is cut and its length set the same way as for
// stored entries; the flags are kept as given.
ExceptionEntry exception(const char* text, LONG flags) {
  ExceptionEntry e;
  set_text(e, text);
  e.flags = flags;
  return e;
}

// Starts from a zero-filled entry so every field not set here is zero; copying at most size - 1
// bytes leaves the zeroed last byte as the terminator even for overlong titles. The defaults give
// a visible, jumpable entry of process 42, which passes every filter.
SWCNTRL entry(const char* title, PID pid = 42, ULONG visibility = SWL_VISIBLE, ULONG jump = SWL_JUMPABLE) {
  SWCNTRL e{};
  std::strncpy(e.szSwtitle, title, sizeof e.szSwtitle - 1);
  e.idProcess = pid;
  e.uchVisibility = visibility;
  e.fbJump = jump;
  return e;
}

// Adds each entry with index -1; EXPECT_TRUE makes a refused store (for example one with an empty
// text) fail the calling test instead of silently giving a shorter list.
ExceptionList list_of(std::initializer_list<ExceptionEntry> entries) {
  ExceptionList l;
  for (const ExceptionEntry& e : entries) EXPECT_TRUE(l.store(e, -1));
  return l;
}

// Each case runs filter_entry once and checks whether the entry was accepted, whether it was
// changed, and the visibility and jump flags it is left with.
TEST(SwitchFilter, Table) {
  const FilterSettings all_on;
  FilterSettings disabled;
  disabled.exceptions_enabled = false;
  // The cases that use these settings need the three hide filters off while exceptions still
  // apply: "filters off" accepts a pid-0, invisible, non-jumpable entry, and "non-jumpable bit"
  // still gets its exception's flag.
  FilterSettings filters_off{true, false, false, false};
  struct Case {
    const char* what;
    SWCNTRL in;
    FilterSettings settings;
    ExceptionList exceptions;
    bool accepted;
    bool changed;
    // These are the entry's flags after filter_entry, whether or not it changed them.
    ULONG visibility, jump;  // after the filter
  };
  const Case cases[] = {
      {"plain entry", entry("xterm"), all_on, {}, true, false, SWL_VISIBLE, SWL_JUMPABLE},
      {"no process", entry("xterm", 0), all_on, {}, false, false, SWL_VISIBLE, SWL_JUMPABLE},
      {"invisible", entry("xterm", 42, SWL_INVISIBLE), all_on, {}, false, false, SWL_INVISIBLE, SWL_JUMPABLE},
      {"grayed", entry("xterm", 42, SWL_GRAYED), all_on, {}, false, false, SWL_GRAYED, SWL_JUMPABLE},
      {"not jumpable", entry("xterm", 42, SWL_VISIBLE, SWL_NOTJUMPABLE), all_on, {}, false, false, SWL_VISIBLE, SWL_NOTJUMPABLE},
      {"filters off", entry("xterm", 0, SWL_INVISIBLE, SWL_NOTJUMPABLE), filters_off, {}, true, false, SWL_INVISIBLE, SWL_NOTJUMPABLE},
      {"exceptions disabled: everything, nothing changed", entry("Edit", 0, SWL_GRAYED, SWL_NOTJUMPABLE), disabled,
       list_of({exception("Edit", EXC_BAR_ALWAYS | EXC_HIDE_TASKLIST)}), true, false, SWL_GRAYED, SWL_NOTJUMPABLE},
      {"prefix: Edit matches Editor", entry("Editor"), all_on, list_of({exception("Edit", EXC_BAR_ALWAYS)}), false, false,
       SWL_VISIBLE, SWL_JUMPABLE},
      {"case-sensitive: Edit misses edit", entry("edit"), all_on, list_of({exception("Edit", EXC_BAR_ALWAYS)}), true, false,
       SWL_VISIBLE, SWL_JUMPABLE},
      {"longer than the title", entry("Ed"), all_on, list_of({exception("Edit", EXC_BAR_ALWAYS)}), true, false,
       SWL_VISIBLE, SWL_JUMPABLE},
      {"never hidden beats the filters", entry("Edit", 0, SWL_INVISIBLE), all_on,
       list_of({exception("Edit", EXC_BAR_NEVER | EXC_HIDE_TASKLIST)}), true, false, SWL_INVISIBLE, SWL_JUMPABLE},
      {"3 acts as never", entry("Edit", 0), all_on, list_of({exception("Edit", 3)}), true, false, SWL_VISIBLE, SWL_JUMPABLE},
      {"without the hide bit an invisible entry is made visible again", entry("Edit", 42, SWL_INVISIBLE), all_on,
       list_of({exception("Edit", EXC_BAR_DEFAULT)}), true, true, SWL_VISIBLE, SWL_JUMPABLE},
      {"a grayed entry is never changed", entry("Edit", 42, SWL_GRAYED), all_on,
       list_of({exception("Edit", EXC_HIDE_TASKLIST | EXC_BAR_NEVER)}), true, false, SWL_GRAYED, SWL_JUMPABLE},
      {"hide bit with default visibility: hidden in the list and gone from the bar at once", entry("Edit"), all_on,
       list_of({exception("Edit", EXC_HIDE_TASKLIST)}), false, true, SWL_INVISIBLE, SWL_JUMPABLE},
      {"non-jumpable bit", entry("Edit"), filters_off, list_of({exception("Edit", EXC_NOT_JUMPABLE)}), true, true,
       SWL_VISIBLE, SWL_NOTJUMPABLE},
      {"jumpable again", entry("Edit", 42, SWL_VISIBLE, SWL_NOTJUMPABLE), all_on, list_of({exception("Edit", 0)}), true,
       true, SWL_VISIBLE, SWL_JUMPABLE},
      // The later (longer) exception is tested first; with default visibility it applies its
      // flags and the earlier one decides, applying its own flags afterwards.
      {"two matches: later default, earlier decides", entry("Editor"), filters_off,
       list_of({exception("Edit", EXC_BAR_NEVER), exception("Editor", EXC_HIDE_TASKLIST | EXC_NOT_JUMPABLE)}), true,
       true, SWL_VISIBLE, SWL_JUMPABLE},
      {"two matches: later decides alone", entry("Editor"), filters_off,
       list_of({exception("Edit", EXC_BAR_NEVER), exception("Editor", EXC_BAR_ALWAYS | EXC_HIDE_TASKLIST)}), false,
       true, SWL_INVISIBLE, SWL_JUMPABLE},
      {"an empty text matches every title", entry("anything"), all_on, [] {
         // The list is filled with assign because store refuses an empty text; with its flags left
         // at zero the entry matches the title and leaves it unchanged.
         ExceptionList l;
         l.assign({ExceptionEntry{}});
         return l;
       }(), true, false, SWL_VISIBLE, SWL_JUMPABLE},
  };
  // The case table is const and filter_entry writes the flags it changes into the entry it is
  // given, so each case filters a copy.
  for (const Case& c : cases) {
    // Each failure is labelled with the case's description.
    SCOPED_TRACE(c.what);
    SWCNTRL e = c.in;
    const FilterResult r = filter_entry(e, c.settings, c.exceptions);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.entry_changed, c.changed);
    EXPECT_EQ(e.uchVisibility, c.visibility);
    EXPECT_EQ(e.fbJump, c.jump);
  }
}

// store keeps the list sorted by bytes, so "Edit" comes before "a", and a text sorts after any
// shorter text it extends. find returns the index of the last match: "Editor - notes" matches
// "Edit" at 0 and "Editor" at 1 and gives 1.
TEST(ExceptionList, KeepsByteOrderAndFindsTheLastMatch) {
  ExceptionList l = list_of({exception("xterm", 0), exception("Edit", 0), exception("Editor", 1), exception("a", 0)});
  ASSERT_EQ(l.size(), 4u);
  EXPECT_STREQ(l[0].text, "Edit");  // upper case sorts before lower case
  EXPECT_STREQ(l[1].text, "Editor");
  EXPECT_STREQ(l[2].text, "a");
  EXPECT_STREQ(l[3].text, "xterm");
  EXPECT_EQ(l.find("Editor - notes"), 1);
  EXPECT_EQ(l.find("Edit"), 0);
  EXPECT_EQ(l.find("xterm"), 3);
  EXPECT_EQ(l.find("vi"), -1);

  // Overwriting re-sorts; an empty text or a bad index changes nothing.
  EXPECT_TRUE(l.store(exception("zz", 4), 0));
  // Overwriting index 0 replaced "Edit"; after re-sorting, "zz" moves to the end, and its length
  // is recomputed as 2.
  EXPECT_STREQ(l[3].text, "zz");
  EXPECT_EQ(l[3].length, 2);
  // An empty text is refused even when it is added.
  EXPECT_FALSE(l.store(exception("", 0), -1));
  // Index 4 equals the size, so it is out of range and nothing is stored.
  EXPECT_FALSE(l.store(exception("b", 0), 4));
  EXPECT_EQ(l.size(), 4u);
  // Clones keep both.
  EXPECT_TRUE(l.store(l[0], -1));
  // A copy of an entry is added rather than merged, so the two equal texts sit next to each other
  // at 0 and 1 and the size becomes 5.
  EXPECT_STREQ(l[0].text, l[1].text);

  while (!l.empty()) EXPECT_TRUE(l.remove(0));
  // Once the last entry is gone the vector's storage is released; a further remove on the empty
  // list returns false.
  EXPECT_EQ(l.entries().capacity(), 0u);  // an empty list holds no storage
  EXPECT_FALSE(l.remove(0));
}

TEST(ExceptionList, TextsAreCutTo95Characters) {
  ExceptionEntry e;
  set_text(e, std::string(200, 'q').c_str());
  EXPECT_EQ(e.length, 95);
  // A cut text is terminated at index 95, so the text array holds at least 96 bytes.
  EXPECT_EQ(e.text[95], '\0');
  ExceptionEntry unterminated;
  std::memset(unterminated.text, 'r', sizeof unterminated.text);
  ExceptionList l;
  ASSERT_TRUE(l.store(unterminated, -1));
  // Even with no terminator anywhere in the array, store counts the length only up to 95.
  EXPECT_EQ(l[0].length, 95);
}

}  // namespace
}  // namespace tvx::sw
