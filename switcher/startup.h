// Start-up and shut-down of tvx_switcher: the library, the configuration file (the first
// argument or the one derived from the program's path), the bar at its saved place with its
// first poll, the message loop, and the start-up error report. main() only adds the common
// options; tests run the same steps on a virtual desktop.
#pragma once

#include <memory>
#include <string>

#include "kit/settings_reload.h"
#include "kit/startup_report.h"
#include "switcher/bar/switcher_state.h"

namespace tvx::sw {

class SwitcherProgram {
 public:
  SwitcherProgram() : report_("Tavix Task switcher startup error :(") {}
  // Every step before the message loop. config_file: the file named on the command line,
  // or empty to derive it from program_path.
  void start(const std::string& program_path, const std::string& config_file);
  void run();
  void shut_down();

  int exit_status() const { return report_.exit_status(); }
  HWND frame() const { return state_.frame; }
  SwitcherState& state() { return state_; }

 private:
  void fail() { report_.fail(hab_, hmq_, state_.frame, state_.client); }

  HAB hab_ = NULLHANDLE;
  HMQ hmq_ = NULLHANDLE;
  SwitcherState state_;
  kit::StartupReport report_;
  bool library_started_ = false;
  std::unique_ptr<kit::SettingsReload> reload_;  // from the end of start-up on
};

}  // namespace tvx::sw
