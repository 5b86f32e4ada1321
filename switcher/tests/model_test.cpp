// The model on a virtual desktop with fake tasks: cells in reverse switch-list order, a poll
// that changes nothing when nothing changed, exceptions written through to the desktop's
// list, and what the cells' tasks are asked to do.
#include "switcher/model/switch_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/testing/settle.h"

namespace tvx::sw {
namespace {

class ModelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND t : tasks_) tvx::headless::remove_fake_task(t);
  }
  HWND add(const char* title, PID pid = 42, bool visible = true, bool jumpable = true, ULONG type = PROG_PM) {
    tasks_.push_back(tvx::headless::add_fake_task(title, pid, visible, jumpable, type));
    return tasks_.back();
  }
  void remove(HWND task) {
    tvx::headless::remove_fake_task(task);
    std::erase(tasks_, task);
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const TaskCell& c : model_.cells()) out.push_back(c.swctl.szSwtitle);
    return out;
  }

  tvx::testing::VirtualDesktop desktop_;
  std::vector<HWND> tasks_;
  SwitchModel model_;
};

TEST_F(ModelTest, CellsComeInReverseOrderAndOnlyChangesRebuildThem) {
  EXPECT_TRUE(model_.poll());  // the first poll always lays out, even for an empty list
  EXPECT_EQ(model_.task_count(), 0u);
  EXPECT_FALSE(model_.poll());

  add("A");
  add("B");
  const HWND c = add("C");
  add("hidden", 42, false);
  add("no process", 0);
  EXPECT_TRUE(model_.poll());
  EXPECT_EQ(titles(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_FALSE(model_.poll());

  // A filter change without a change of the list rebuilds at the next tick.
  model_.filters().hide_pid0 = false;
  model_.filters_changed();
  EXPECT_TRUE(model_.poll());
  EXPECT_EQ(titles(), (std::vector<std::string>{"no process", "C", "B", "A"}));
  model_.filters().exceptions_enabled = false;
  model_.filters_changed();
  EXPECT_TRUE(model_.poll());
  EXPECT_EQ(model_.task_count(), 5u);

  remove(c);
  EXPECT_TRUE(model_.poll());
  EXPECT_EQ(model_.task_count(), 4u);
}

TEST_F(ModelTest, ExceptionsChangeTheDesktopsListOnceAndThenCompareEqual) {
  const HWND edit = add("Editor");
  add("xterm");
  ExceptionEntry e;
  set_text(e, "Edit");
  e.flags = EXC_HIDE_TASKLIST | EXC_NOT_JUMPABLE;
  EXPECT_TRUE(model_.store_exception(e, -1));
  EXPECT_TRUE(model_.poll());
  EXPECT_EQ(titles(), (std::vector<std::string>{"xterm"}));
  EXPECT_EQ(tvx::headless::fake_task_entry(edit).visibility, SWL_INVISIBLE);
  EXPECT_EQ(tvx::headless::fake_task_entry(edit).jump, SWL_NOTJUMPABLE);
  EXPECT_FALSE(model_.poll());  // the snapshot holds the changed flags

  // Cleared again: the entry is visible and jumpable, and has its cell back.
  e.flags = EXC_BAR_DEFAULT;
  EXPECT_TRUE(model_.store_exception(e, 0));
  EXPECT_TRUE(model_.poll());
  EXPECT_EQ(titles(), (std::vector<std::string>{"xterm", "Editor"}));
  EXPECT_EQ(tvx::headless::fake_task_entry(edit).visibility, SWL_VISIBLE);
  EXPECT_EQ(tvx::headless::fake_task_entry(edit).jump, SWL_JUMPABLE);

  model_.remove_exception(0);
  EXPECT_TRUE(model_.filter_change_pending());
  EXPECT_TRUE(model_.poll());
  EXPECT_FALSE(model_.poll());
}

TEST_F(ModelTest, ClicksSwitchHideAndClose) {
  const HWND pm = add("PM program");
  const HWND text = add("text session", 42, true, true, 2);
  ASSERT_TRUE(model_.poll());
  ASSERT_EQ(model_.cells()[0].swctl.hwnd, text);
  ASSERT_EQ(model_.cells()[1].swctl.hwnd, pm);

  // A click on a task that is not the last active switches to it; the next click hides it,
  // the one after shows it again and switches to it.
  model_.toggle(1);
  EXPECT_EQ(model_.last_active(), pm);
  EXPECT_EQ(tvx::headless::fake_task_messages(pm).back(), WM_ACTIVATE);
  EXPECT_TRUE(tvx::headless::fake_task_syscommands(pm).empty());  // shown: nothing to restore
  model_.toggle(1);
  EXPECT_EQ(model_.last_active(), NULLHANDLE);
  EXPECT_EQ(tvx::headless::fake_task_syscommands(pm).back(), SC_HIDE);
  model_.toggle(1);
  EXPECT_EQ(model_.last_active(), pm);
  EXPECT_EQ(tvx::headless::fake_task_messages(pm).back(), WM_ACTIVATE);
  EXPECT_EQ(tvx::headless::fake_task_syscommands(pm).back(), SC_RESTORE);

  // Hiding leaves the last active window alone.
  model_.hide(0);
  EXPECT_EQ(tvx::headless::fake_task_syscommands(text).back(), SC_HIDE);
  EXPECT_EQ(model_.last_active(), pm);

  // Closing: a PM program gets WM_CLOSE, any other type SC_CLOSE.
  model_.close(1);
  model_.close(0);
  tvx::testing::settle();
  EXPECT_EQ(tvx::headless::fake_task_messages(pm).back(), WM_CLOSE);
  EXPECT_EQ(tvx::headless::fake_task_syscommands(text).back(), SC_CLOSE);

  // Bad indexes do nothing.
  model_.toggle(2);
  model_.close(-1);
  EXPECT_STREQ(model_.display_title(5, false), "");

  // The window's own text is the display title.
  EXPECT_STREQ(model_.display_title(0, false), "text session");
  EXPECT_STREQ(model_.display_title(0, true), "text session");
}

TEST_F(ModelTest, TitlesAreCutWhereACharacterEnds) {
  // 62 ASCII bytes, then a two-byte character that does not fit the 63 bytes of the field.
  add(("line\nbreak" + std::string(52, 'x') + "\xC3\xA9 tail").c_str());
  add("caf\xC3\xA9");
  ASSERT_TRUE(model_.poll());
  EXPECT_EQ(titles()[1], "line break" + std::string(52, 'x'));
  EXPECT_EQ(titles()[0], "caf\xC3\xA9");
}

TEST(TaskInfo, TypeNamesAndExecutablePath) {
  EXPECT_STREQ(program_type_name(3), "PM application");
  EXPECT_STREQ(program_type_name(20), "3.1 standard");
  EXPECT_STREQ(program_type_name(21), "");
  EXPECT_EQ(executable_path(PID(getpid())), std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(executable_path(0x7FFFFFF0), "");
}

}  // namespace
}  // namespace tvx::sw
