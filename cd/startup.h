// Start-up and shut-down of tvx_cd: the library, the player semaphore and thread, the
// window at its saved place, the settings and the drive, the message loop, and the start-up
// error report. main() only adds the command-line options; tests run the same steps on a
// virtual desktop.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "cd/player_window.h"
#include "kit/settings_reload.h"
#include "kit/startup_report.h"

namespace tvx::cd {

class CdProgram {
 public:
  // Every step before the message loop. program_path stands for the executable; the
  // configuration file is derived from it. A failing step is reported and makes the message
  // loop end at once. print_to: where --print writes (null: nowhere).
  void start(const std::string& program_path, FILE* print_to = nullptr);
  // The message loop, until WM_QUIT.
  void run();
  // After the loop: ends the settings watch and the library, destroys the window, ends the
  // player thread and the sound the program makes.
  void shut_down();

  int exit_status() const { return report_.exit_status(); }
  HWND frame() const { return state_.frame; }
  CdState& state() { return state_; }

 private:
  void report_startup_error();

  HAB hab_ = NULLHANDLE;
  HMQ hmq_ = NULLHANDLE;
  CdState state_;
  std::unique_ptr<kit::SettingsReload> reload_;  // from the end of start-up on
  kit::StartupReport report_{"Tavix CD Player startup error :("};
};

}  // namespace tvx::cd
