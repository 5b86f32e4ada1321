// The Pipe Monitor with its settings dialogs, worked by a person. The dialogs are modal, so
// the test thread runs the program's message loop while a second thread (the person) clicks
// and types on the headless screen, settling after each step; the person closes the bar
// when done. Helpers find the dialogs by title and their pages by position.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/dialogs.h"
#include "pipe/tests/bar_fixture.h"
#include "pipe/tests/pipe_support.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/headless/headless.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe::test {

constexpr const char* kPropertiesTitle = "Tavix Pipe Monitor - Properties";
constexpr const char* kSetupTitle = "Cell Setup";
constexpr ULONG kPropertiesBook = 2101;

// The top-level window with this title, or 0.
inline HWND top_window(const char* title) {
  for (HWND w = WinQueryWindow(HWND_DESKTOP, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT)) {
    char text[64] = {};
    WinQueryWindowText(w, sizeof text, text);
    if (WinIsWindowVisible(w) && std::string(text) == title) return w;
  }
  return NULLHANDLE;
}

// Settles until cond holds; on a loaded machine input can arrive after a settle, so this
// tries again for up to two seconds of real time.
template <class Cond>
bool settle_until(Cond cond) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    tvx::testing::settle();
    if (cond()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
// The top-level window with this title once it shows, or 0.
inline HWND wait_window(const char* title) {
  settle_until([&] { return top_window(title) != NULLHANDLE; });
  return top_window(title);
}

inline ULONG page_id(HWND dlg, ULONG book, int index) {
  const HWND b = WinWindowFromID(dlg, book);
  ULONG page = LONGFROMMR(WinSendMsg(b, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, 0)));
  for (int i = 0; i < index; ++i) page = LONGFROMMR(WinSendMsg(b, BKM_QUERYPAGEID, MPFROMLONG(page), MPFROM2SHORT(BKA_NEXT, 0)));
  return page;
}

// Page `index` of the notebook, turned to.
inline HWND show_page(HWND dlg, ULONG book, int index) {
  const HWND b = WinWindowFromID(dlg, book);
  const ULONG page = page_id(dlg, book, index);
  WinSendMsg(b, BKM_TURNTOPAGE, MPFROMLONG(page), nullptr);
  tvx::testing::settle();
  return HWNDFROMMP(WinSendMsg(b, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(page), nullptr));
}

inline POINTL centre_of(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  POINTL p{r.xRight / 2, r.yTop / 2};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return p;
}

inline void click_on(HWND hwnd, int button = 1) {
  const POINTL p = centre_of(hwnd);
  tvx::headless::click(p.x, p.y, button);
  tvx::testing::settle();
}
inline void click_item(HWND page, ULONG id) { click_on(WinWindowFromID(page, id)); }

inline void type(const std::string& text) {
  for (char c : text) tvx::headless::type_char(c);
  tvx::testing::settle();
}
inline void key(USHORT vk) {
  tvx::headless::press_key(vk);
  tvx::testing::settle();
}
// Clicks into an entry field, selects all of it and types over it.
inline void retype(HWND page, ULONG id, const std::string& text) {
  click_item(page, id);
  tvx::headless::type_char('a', KC_CTRL);
  type(text);
}
// Opens a drop-down list, types the first letter of the entry (`times` times, to step
// through entries with that letter) and closes it with Enter.
inline void choose(HWND page, ULONG id, char letter, int times = 1) {
  click_item(page, id);
  for (int i = 0; i < times; ++i) tvx::headless::type_char(letter);
  key(VK_ENTER);
}

inline std::string item_text(HWND page, ULONG id) {
  char text[300] = {};
  WinQueryDlgItemText(page, id, sizeof text, text);
  return text;
}
// The selected entry of a list box.
inline std::string selected_text(HWND page, ULONG id) {
  const LONG i = LONG(LONGFROMMR(WinSendDlgItemMsg(page, id, LM_QUERYSELECTION, MPFROMLONG(ULONG(LIT_FIRST)), nullptr)));
  char text[128] = {};
  if (i >= 0) WinSendDlgItemMsg(page, id, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(i), USHORT(sizeof text)), MPFROMP(text));
  return text;
}
inline bool item_shown(HWND page, ULONG id) { return WinIsWindowVisible(WinWindowFromID(page, id)) != 0; }
inline bool item_enabled(HWND page, ULONG id) { return WinIsWindowEnabled(WinWindowFromID(page, id)) != 0; }

class DialogTest : public BarTest {
 protected:
  // Starts the monitor with this file's configuration (a file that does not exist when
  // config is null) and runs it until the person, running script, is done.
  void run(const char* config, const std::function<void()>& script) {
    file_ = config ? folder_.write("tvx_pipe.Cfg", config) : folder_.path("tvx_pipe.Cfg");
    install_dialogs(m_);
    std::atomic<bool> started{false};
    std::thread person([&] {
      while (!started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      tvx::testing::settle();
      script();
      // Also when the script stopped early: a menu still open goes, notebooks still open
      // close first, since the bar takes no input while they run.
      if (WinIsWindowVisible(m_.bar.menu)) key(VK_ESC);
      for (const char* title : {kSetupTitle, kPropertiesTitle}) {
        if (const HWND dlg = top_window(title)) WinPostMsg(dlg, WM_CLOSE, nullptr, nullptr);
        tvx::testing::settle();
      }
      WinPostMsg(m_.frame, WM_CLOSE, nullptr, nullptr);
    });
    start_up(m_, file_.c_str());
    started.store(true);  // the person begins once the bar and its threads are there
    run_message_loop(m_);
    person.join();
    closed_ = true;
    shut_down(m_);
  }

  // The bar's menu over cell i (or over the bar's margin when i is -1), then item `letter`.
  void menu_item(int i, char letter) {
    const SWP swp = frame_pos();
    const POINTL at = i >= 0 ? in_cell(size_t(i)) : POINTL{swp.x + 2, swp.y + swp.cy / 2};
    tvx::headless::move_pointer(at.x, at.y);
    tvx::testing::settle();
    tvx::headless::click(at.x, at.y, 2);
    settle_until([&] { return WinIsWindowVisible(m_.bar.menu) != 0; });
    type(std::string(1, letter));
  }
  HWND open_properties() {
    menu_item(-1, 's');
    return wait_window(kPropertiesTitle);
  }

  PrivateRuntimeFolder pipes_;  // the pipe cells' pipes
};

}  // namespace tvx::pipe::test
