// The start-up failure report every program makes alike: the first message of the window
// system's error information in a message box titled "<program> startup error :(" (window
// id 8999), once the main window exists, or on standard error before; then the quit message,
// so that the program ends through its normal shut-down with a non-zero exit status.
#pragma once

#include "platform/base/types.h"

namespace tvx::kit {

class StartupReport {
 public:
  // title: "Tavix Clock startup error :(" and so on; kept by pointer.
  explicit StartupReport(const char* title) : title_(title) {}

  // A fatal step failed. frame and client are the main window's, or 0 before they exist;
  // hmq is the thread's queue, for the quit message when there is no client yet.
  void fail(HAB hab, HMQ hmq, HWND frame, HWND client);
  // Reports when ok is false; start-up goes on either way.
  void check(bool ok, HAB hab, HMQ hmq, HWND frame, HWND client) {
    if (!ok) fail(hab, hmq, frame, client);
  }

  bool failed() const { return failed_; }
  // The exit status for main: 1 after a failed start.
  int exit_status() const { return failed_ ? 1 : 0; }

 private:
  const char* title_;
  bool failed_ = false;
};

}  // namespace tvx::kit
