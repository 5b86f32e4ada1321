// Settings edited from outside while a program runs are loaded again, as at start-up: the
// platform's watch (platform/app/settings_watch.h) reports an edit on its own thread; a small
// object window of the kit hands it to the program's window thread, which calls the
// program's reload there. While one of the program's modal dialogs is open (ModalScope; the
// properties notebook makes one itself) the reload waits until the last one has closed, so
// no dialog edits settings that are being replaced; it then comes at once, before the save
// that closing the dialog asked for, so the outside edit wins over the dialog's.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/app/settings_watch.h"
#include "platform/base/types.h"

namespace tvx::kit {

class SettingsReload {
 public:
  // On the program's window thread, once its message queue exists.
  SettingsReload(const std::string& path, std::function<void()> reload);
  ~SettingsReload();
  SettingsReload(const SettingsReload&) = delete;
  SettingsReload& operator=(const SettingsReload&) = delete;

  // The window's message: reload now, or once the last modal dialog has closed.
  void edited();

 private:
  std::function<void()> reload_;
  HWND window_ = NULLHANDLE;
  bool pending_ = false;
  std::unique_ptr<app::SettingsWatch> watch_;
};

// A modal dialog of the program is open while one of these lives (on the window thread).
class ModalScope {
 public:
  ModalScope();
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

}  // namespace tvx::kit
