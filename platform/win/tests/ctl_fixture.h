// Helpers for the control, dialog and menu tests: the pinned font, pointing at windows on
// the headless screen, and a dialog procedure that records what its controls report.
#pragma once

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"
#include "platform/win/menus.h"
#include "platform/win/resources.h"
#include "platform/win/tests/win_fixture.h"

inline constexpr const char* kPinnedFontFolder = "/usr/share/fonts/truetype/liberation";
inline const bool kControlFontPinned =
    setenv("TVX_FONT_FILE", (std::string(kPinnedFontFolder) + "/LiberationSans-Regular.ttf").c_str(), 1) == 0;

// Screen position of a point of a window (window coordinates).
inline POINTL on_screen(HWND hwnd, LONG x, LONG y) {
  POINTL p{x, y};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return p;
}

inline POINTL centre_of(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  return on_screen(hwnd, r.xRight / 2, r.yTop / 2);
}

// A person clicks, types and presses keys; the desktop settles after each.
inline void click_at(POINTL p) {
  tvx::headless::click(p.x, p.y);
  tvx::testing::settle();
}
inline void click_on(HWND hwnd) { click_at(centre_of(hwnd)); }
inline void press(USHORT vk, USHORT modifiers = 0) {
  tvx::headless::press_key(vk, modifiers);
  tvx::testing::settle();
}
inline void type_text(const std::string& text, USHORT modifiers = 0) {
  for (char c : text) tvx::headless::type_char(c, modifiers);
  tvx::testing::settle();
}

// What a recording dialog procedure saw: WM_CONTROL (id, code) and WM_COMMAND ids.
struct Report {
  ULONG msg;
  USHORT id;
  USHORT code;
  bool operator==(const Report&) const = default;
};
inline std::vector<Report>& reports() {
  static std::vector<Report> r;
  return r;
}
inline MRESULT recording_dialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL) reports().push_back(Report{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
  if (msg == WM_COMMAND) reports().push_back(Report{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2)});
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
inline std::vector<Report> reports_of(USHORT id) {
  std::vector<Report> out;
  for (const Report& r : reports()) {
    if (r.id == id) out.push_back(r);
  }
  return out;
}

// A program on a thread of its own, with its own message queue, so that the test thread
// can work the desktop while the program sits in a modal loop. The constructor returns once
// the program's queue exists; join() waits for `body` to end.
class ProgramThread {
 public:
  explicit ProgramThread(std::function<void(HAB)> body) {
    std::promise<void> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, body = std::move(body), ready = std::move(ready)]() mutable {
      const HAB hab = WinInitialize(0);
      const HMQ hmq = WinCreateMsgQueue(hab, 0);
      queue_ = hmq;
      ready.set_value();
      body(hab);
      WinDestroyMsgQueue(hmq);
      WinTerminate(hab);
    });
    started.wait();
    tvx::testing::settle();
  }
  // A program still running (a failed test) is told to quit so that the test can end.
  ~ProgramThread() {
    if (!thread_.joinable()) return;
    WinPostQueueMsg(queue_, WM_QUIT, nullptr, nullptr);
    thread_.join();
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  HMQ queue() const { return queue_; }

 private:
  std::atomic<HMQ> queue_{0};
  std::thread thread_;
};

// Where the screenshots of the look tests go: the test's build folder.
inline std::string screenshot_path(const std::string& name) { return name + ".png"; }
