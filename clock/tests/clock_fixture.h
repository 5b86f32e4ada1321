// The whole clock in-process on a virtual desktop (manual clock, headless screen of
// 1024 x 768): started from a configuration text, driven by commands, input and passing
// time, looked at pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clock/layout.h"
#include "clock/startup.h"
#include "clock/tvx_clock_res.h"
#include "library/tests/temp_files.h"
#include "platform/gpi/surface.h"
#include "platform/headless/headless.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace tvx::clk {

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { stop(); }

  // Starts the clock with this configuration file (none when config is null) and lets it
  // show itself.
  void start(const char* config) {
    stop();
    if (config) {
      files_.write("tvx_clock.Cfg", config);
    } else {
      std::filesystem::remove(files_.path("tvx_clock.Cfg"));
    }
    program_ = std::make_unique<ClockProgram>();
    program_->start(files_.path("tvx_clock.exe"));
    tvx::testing::settle();
  }
  void stop() {
    if (!program_) return;
    program_->shut_down();
    program_.reset();
  }

  ClockState& state() { return program_->state(); }
  HWND frame() { return program_->frame(); }
  HWND client() { return program_->state().client; }
  std::string config_path() const { return files_.path("tvx_clock.Cfg"); }

  void command(USHORT id) {
    WinPostMsg(client(), WM_COMMAND, MPFROMSHORT(id), nullptr);
    tvx::testing::settle();
  }
  SWP position() {
    SWP swp{};
    WinQueryWindowPos(frame(), &swp);
    return swp;
  }
  // The clock's window as drawn.
  tvx::gpi::Surface pixels() { return tvx::headless::window_pixels(frame()); }
  void set_time(int year, int month, int day, int hours, int minutes, int seconds) {
    desktop_.clock().set_local_time(LocalTime{year, month, day, hours, minutes, seconds, 0, 0});
  }

  tvx::testing::VirtualDesktop desktop_;
  tvx::testing::TempFiles files_;
  std::unique_ptr<ClockProgram> program_;
};

}  // namespace tvx::clk
