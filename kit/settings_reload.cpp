// Reloading settings edited from outside; see settings_reload.h.
#include "kit/settings_reload.h"

#include <vector>

#include "platform/win/win.h"

namespace tvx::kit {
namespace {

constexpr const char* kWindowClass = "TavixSettingsReload";
constexpr ULONG WM_SETTINGS_EDITED = WM_USER + 0x7E1;

// The window thread's open modal dialogs and the reloads that wait for them.
thread_local int modal_depth = 0;
thread_local std::vector<SettingsReload*> waiting;

MRESULT window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_SETTINGS_EDITED) {
    if (auto* reload = static_cast<SettingsReload*>(WinQueryWindowPtr(hwnd, QWL_USER))) reload->edited();
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

SettingsReload::SettingsReload(const std::string& path, std::function<void()> reload) : reload_(std::move(reload)) {
  WinRegisterClass(NULLHANDLE, kWindowClass, window_proc, 0, 0);
  window_ = WinCreateWindow(HWND_OBJECT, kWindowClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  if (!window_) return;
  WinSetWindowPtr(window_, QWL_USER, this);
  const HWND window = window_;
  watch_ = std::make_unique<app::SettingsWatch>(
      path, [window] { WinPostMsg(window, WM_SETTINGS_EDITED, nullptr, nullptr); });
}

SettingsReload::~SettingsReload() {
  watch_.reset();  // no more news from the watch's thread
  std::erase(waiting, this);
  if (window_) WinDestroyWindow(window_);
}

void SettingsReload::edited() {
  if (modal_depth > 0) {
    if (!pending_) waiting.push_back(this);
    pending_ = true;
    return;
  }
  pending_ = false;
  reload_();
}

ModalScope::ModalScope() { ++modal_depth; }

ModalScope::~ModalScope() {
  if (--modal_depth > 0) return;
  // The last dialog closed: the reloads that waited come now, before the save that closing
  // a notebook has queued, so that the save keeps the outside edit.
  std::vector<SettingsReload*> due;
  due.swap(waiting);
  for (SettingsReload* reload : due) reload->edited();
}

}  // namespace tvx::kit
