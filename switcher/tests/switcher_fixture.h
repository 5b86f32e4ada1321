// The whole switcher in-process on a virtual desktop (manual clock, headless screen of
// 1024 x 768) with fake tasks in the switch list: started from a configuration text, driven
// by commands, clicks and passing time, looked at pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/tests/temp_files.h"
#include "platform/headless/headless.h"
#include "platform/testing/settle.h"
#include "platform/win/menus.h"
#include "platform/win/win.h"
#include "switcher/startup.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {

class SwitcherTest : public ::testing::Test {
 protected:
  void TearDown() override {
    stop();
    for (HWND t : tasks_) tvx::headless::remove_fake_task(t);
  }

  // Starts the switcher with this configuration file (none when config is null) and lets it
  // show itself. Its own entry is left out of the bar unless the text says otherwise.
  void start(const char* config) {
    stop();
    if (config) {
      files_.write("tvx_switcher.Cfg", config);
    } else {
      std::filesystem::remove(files_.path("tvx_switcher.Cfg"));
    }
    program_ = std::make_unique<SwitcherProgram>();
    program_->start(files_.path("tvx_switcher.exe"), "");
    tvx::testing::settle();
  }
  void stop() {
    if (!program_) return;
    program_->shut_down();
    program_.reset();
    tvx::testing::settle();
  }
  HWND add_task(const char* title, PID pid = 4242, ULONG type = PROG_PM) {
    tasks_.push_back(tvx::headless::add_fake_task(title, pid, true, true, type));
    return tasks_.back();
  }
  void remove_task(HWND task) {
    tvx::headless::remove_fake_task(task);
    std::erase(tasks_, task);
  }
  void tick() { tvx::testing::pass_ms(1000); }

  SwitcherState& state() { return program_->state(); }
  HWND frame() { return program_->frame(); }
  HWND client() { return state().client; }
  std::string config_path() const { return files_.path("tvx_switcher.Cfg"); }
  void command(USHORT id) {
    WinPostMsg(client(), WM_COMMAND, MPFROMSHORT(id), nullptr);
    tvx::testing::settle();
  }
  SWP position() {
    SWP swp{};
    WinQueryWindowPos(frame(), &swp);
    return swp;
  }
  // A click with button `button` at bar point p.
  void click_bar(POINTL p, int button) {
    const SWP at = position();
    tvx::headless::click(at.x + p.x, at.y + p.y, button);
    tvx::testing::settle();
  }
  std::vector<std::string> cell_titles() {
    std::vector<std::string> out;
    for (const TaskCell& c : state().model.cells()) out.push_back(c.swctl.szSwtitle);
    return out;
  }
  // Items of a menu: (id, text, attributes).
  struct Item {
    USHORT id;
    std::string text;
    USHORT style, attributes;
  };
  static std::vector<Item> items_of(HWND menu) {
    std::vector<Item> out;
    const LONG n = LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG i = 0; i < n; ++i) {
      const USHORT id = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(i)), nullptr));
      MENUITEM mi{};
      WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &mi);
      char text[128] = {};
      WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), text);
      out.push_back({id, text, mi.afStyle, mi.afAttribute});
    }
    return out;
  }

  tvx::testing::VirtualDesktop desktop_;
  tvx::testing::TempFiles files_;
  std::unique_ptr<SwitcherProgram> program_;
  std::vector<HWND> tasks_;
};

// Configuration texts: the main section's lines, with exceptions that keep the switcher's own
// entry off the bar.
inline std::string config_with(const std::string& main_lines, const std::string& more = "") {
  return "[Tavix_Switcher]\n" + main_lines + "\n[hidefilter]\nenabled=yes\ncount=1\n000=Tavix Task Switcher,1\n" + more;
}

}  // namespace tvx::sw
