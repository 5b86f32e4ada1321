// Start-up and shut-down of tvx_clock: the library, the configuration file, the frame at
// its saved place, the message loop, and the start-up error report. main() only adds the
// command-line options; tests run the same steps on a virtual desktop.
#pragma once

#include <string>

#include "clock/clock_window.h"
#include <memory>

#include "kit/settings_reload.h"
#include "kit/startup_report.h"

namespace tvx::clk {

class ClockProgram {
 public:
  // Every step before the message loop. program_path stands for the executable; the
  // configuration file is derived from it. A failing step is reported and makes the
  // message loop end at once.
  void start(const std::string& program_path);
  // The message loop, until WM_QUIT.
  void run();
  // After the loop: ends the library, destroys the frame and the message queue.
  void shut_down();

  bool failed() const { return report_.failed(); }
  int exit_status() const { return report_.exit_status(); }
  HWND frame() const { return state_.frame; }
  ClockState& state() { return state_; }

 private:
  void report_startup_error();

  HAB hab_ = NULLHANDLE;
  HMQ hmq_ = NULLHANDLE;
  ClockState state_;
  kit::StartupReport report_{"Tavix Clock startup error :("};
  std::unique_ptr<kit::SettingsReload> reload_;  // from the end of start-up on
};

}  // namespace tvx::clk
