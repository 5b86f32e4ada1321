// Other programs' windows through the switch list: an xterm with its process and title,
// switched to, hidden from the task list, iconified and closed; windows with hostile icons,
// windows that vanish, a client list naming windows that do not exist, and the active window
// as the root announces it.
#include <unistd.h>

#include <algorithm>

#include "platform/testing/pixels.h"
#include "platform/win/backend.h"
#include "platform/x11/tests/raw_client.h"
#include "platform/x11/tests/x11_fixture.h"

namespace tvx::x11::testing {
namespace {

using Desktop = X11Test;

std::vector<SWENTRY> switch_list() {
  const ULONG n = WinQuerySwitchList(0, nullptr, 0);
  std::vector<char> buffer(sizeof(ULONG) + (n + 4) * sizeof(SWENTRY));
  auto* block = reinterpret_cast<SWBLOCK*>(buffer.data());
  const ULONG got = WinQuerySwitchList(0, block, ULONG(buffer.size()));
  return std::vector<SWENTRY>(block->aswentry, block->aswentry + got);
}

std::optional<SWENTRY> entry_titled(const std::string& title) {
  for (const SWENTRY& e : switch_list()) {
    if (title == e.swctl.szSwtitle) return e;
  }
  return std::nullopt;
}

TEST_F(Desktop, SwitchListHoldsAnXtermWithItsProcessAndTitle) {
  const HWND frame = show_frame("Tavix Switcher Probe", 100, 100, 80, 30);
  Child xterm;
  const std::string title = "tavix-task-" + std::to_string(getpid());
  const unsigned long term = start_xterm(title.c_str(), "30x5+400+200", xterm);

  std::optional<SWENTRY> e;
  ASSERT_TRUE(pump_until([&] { return (e = entry_titled(title)).has_value(); }));
  EXPECT_EQ(e->swctl.idProcess, PID(xterm.pid()));
  EXPECT_EQ(win::foreign_id(e->swctl.hwnd), term);
  EXPECT_EQ(e->swctl.uchVisibility, SWL_VISIBLE);
  EXPECT_EQ(e->swctl.fbJump, SWL_JUMPABLE);
  char text[64];
  WinQueryWindowText(e->swctl.hwnd, sizeof text, text);
  EXPECT_EQ(title, text);
  PID pid = 0;
  WinQueryWindowProcess(e->swctl.hwnd, &pid, nullptr);
  EXPECT_EQ(pid, PID(xterm.pid()));

  // Our own frame is listed under its own handle and process.
  const std::optional<SWENTRY> ours = entry_titled("Tavix Switcher Probe");
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->swctl.hwnd, frame);
  EXPECT_EQ(ours->swctl.idProcess, PID(getpid()));

  // Switching to it makes it the active window.
  EXPECT_EQ(WinSwitchToProgram(e->hswitch), 0u);
  EXPECT_TRUE(pump_until([&] { return WinQueryActiveWindow(HWND_DESKTOP) == e->swctl.hwnd; }));

  // Hidden from the task list: the window manager's state says so, and so does the list.
  SWCNTRL changed = e->swctl;
  changed.uchVisibility = SWL_INVISIBLE;
  changed.fbJump = SWL_NOTJUMPABLE;
  EXPECT_EQ(WinChangeSwitchEntry(e->hswitch, &changed), 0u);
  EXPECT_TRUE(pump_until([&] { return xprop(term, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos; }));
  e = entry_titled(title);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->swctl.uchVisibility, SWL_INVISIBLE);
  EXPECT_EQ(e->swctl.fbJump, SWL_NOTJUMPABLE);

  // Hidden as the switcher hides a task, or minimised through its system command: iconic,
  // still listed; shown again: normal.
  auto state = [&] { return run({"xprop", "-id", std::to_string(term), "WM_STATE"}); };
  EXPECT_TRUE(WinSetWindowPos(e->swctl.hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE));
  EXPECT_TRUE(pump_until([&] { return state().find("Iconic") != std::string::npos; }));
  EXPECT_TRUE(entry_titled(title).has_value());
  EXPECT_TRUE(WinSetWindowPos(e->swctl.hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW));
  EXPECT_TRUE(pump_until([&] { return state().find("Normal") != std::string::npos; }));
  WinPostMsg(e->swctl.hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
  EXPECT_TRUE(pump_until([&] { return state().find("Iconic") != std::string::npos; }));

  // Closed the polite way: the xterm ends by itself.
  EXPECT_TRUE(WinPostMsg(e->swctl.hwnd, WM_CLOSE, nullptr, nullptr));
  EXPECT_TRUE(pump_until([&] { return xterm.poll_exit(); }));
  EXPECT_TRUE(pump_until([&] { return !entry_titled(title).has_value(); }));
  EXPECT_FALSE(WinPostMsg(e->swctl.hwnd, WM_CLOSE, nullptr, nullptr));  // gone
}

TEST_F(Desktop, TheActiveWindowFollowsEveryChangeOnceTheSwitchListIsWatched) {
  std::unique_ptr<RawClient> raw = RawClient::open();
  ASSERT_TRUE(raw);
  const unsigned long first = raw->window("tavix-active-first", {});
  const unsigned long second = raw->window("tavix-active-second", {});
  ASSERT_TRUE(raw->sync_with_window_manager());
  ASSERT_TRUE(pump_until([&] { return entry_titled("tavix-active-first") && entry_titled("tavix-active-second"); }));
  auto active = [] { return win::foreign_id(WinQueryActiveWindow(HWND_DESKTOP)); };
  // The window manager gives the newest window the focus and announces it on the root once
  // the server has told it the focus moved, which may come after it answered the sync; let
  // that settle first, or its write lands between the test's own.
  pump_until([&] { return active() == second; }, 2000);

  // Changed, and the change not yet handled by the loop: a reply of ours that came after
  // the server's notice brought it in, so the kept answer must not be given.
  raw->set_active_window(first);
  EXPECT_EQ(active(), first);
  raw->set_active_window(second);
  POINTL p;
  WinQueryPointerPos(HWND_DESKTOP, &p);
  EXPECT_EQ(active(), second);
  // Changed, and the notice handled by the loop before the question.
  raw->set_active_window(first);
  pump_until([] { return false; }, 200);
  EXPECT_EQ(active(), first);
}

TEST_F(Desktop, IconsAreScaledCopiesAndHostileOnesAreIgnored) {
  std::unique_ptr<RawClient> raw = RawClient::open();
  ASSERT_TRUE(raw);
  std::vector<unsigned long> good{16, 16};
  good.insert(good.end(), 16 * 16, 0xFFFF0000);
  good.push_back(48);
  good.push_back(48);
  good.insert(good.end(), 48 * 48, 0xFF00FF00);
  raw->window("tavix-good-icon", good);
  raw->window("tavix-hostile-icon", {0xFFFFFFFFul, 0xFFFFFFFFul, 1, 2, 3});
  raw->window("tavix-lying-icon", {64, 64, 0xFF00FF00});

  std::optional<SWENTRY> good_entry, hostile, lying;
  ASSERT_TRUE(pump_until([&] {
    good_entry = entry_titled("tavix-good-icon");
    hostile = entry_titled("tavix-hostile-icon");
    lying = entry_titled("tavix-lying-icon");
    return good_entry && hostile && lying;
  }));
  // The window manager may put its own icon on windows whose icon is unusable; whatever
  // they hold, we list them and any icon we make is a proper 32 x 32 picture.
  for (const SWENTRY* e : {&*hostile, &*lying}) {
    if (!e->swctl.hwndIcon) continue;
    const gpi::Surface* icon = tvx::testing::bitmap_surface(e->swctl.hwndIcon);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 32);
    EXPECT_EQ(icon->height(), 32);
  }
  ASSERT_NE(good_entry->swctl.hwndIcon, 0u);
  const gpi::Surface* icon = tvx::testing::bitmap_surface(good_entry->swctl.hwndIcon);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 32);
  EXPECT_EQ(icon->get(16, 16), 0xFF00FF00u);  // from the 48 x 48 one
  // Asking the window for its icon gives the same picture, cached.
  EXPECT_EQ(HPOINTER(WinSendMsg(good_entry->swctl.hwnd, WM_QUERYICON, nullptr, nullptr)), good_entry->swctl.hwndIcon);
}

TEST_F(Desktop, WindowsThatVanishOrNeverExistedAreSkipped) {
  std::unique_ptr<RawClient> raw = RawClient::open();
  ASSERT_TRUE(raw);
  const unsigned long doomed = raw->window("tavix-doomed", {});
  const unsigned long kept = raw->window("tavix-kept", {});
  ASSERT_TRUE(pump_until([&] { return entry_titled("tavix-doomed") && entry_titled("tavix-kept"); }));
  const HWND doomed_handle = entry_titled("tavix-doomed")->swctl.hwnd;

  // The list names a window that is gone before we read it, and one that never was.
  raw->destroy(doomed);
  raw->set_client_list({doomed, 0x7FFFFFF0ul, kept});
  std::vector<SWENTRY> entries = switch_list();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const SWENTRY& e) { return std::string(e.swctl.szSwtitle) == "tavix-kept"; }));
  EXPECT_FALSE(std::any_of(entries.begin(), entries.end(), [](const SWENTRY& e) { return std::string(e.swctl.szSwtitle) == "tavix-doomed"; }));
  char text[32] = "unchanged";
  EXPECT_EQ(WinQueryWindowText(doomed_handle, sizeof text, text), 0);
  EXPECT_STREQ(text, "");
  MRESULT icon = WinSendMsg(doomed_handle, WM_QUERYICON, nullptr, nullptr);
  EXPECT_EQ(icon, nullptr);
  EXPECT_FALSE(WinPostMsg(doomed_handle, WM_CLOSE, nullptr, nullptr));
}

}  // namespace
}  // namespace tvx::x11::testing
