// The whole player in-process on a virtual desktop (manual clock, headless screen of
// 1024 x 768) with the simulated drive: started from a configuration text, driven by
// commands, clicks and passing time, looked at pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cd/startup.h"
#include "cd/tests/sim_drive.h"
#include "library/tests/temp_files.h"
#include "platform/gpi/surface.h"
#include "platform/headless/headless.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace tvx::cd {

class PlayerTest : public ::testing::Test {
 protected:
  void TearDown() override { stop(); }

  // Starts the player with this configuration file (none when config is null) and lets it
  // show itself; its first poll comes two seconds later (poll()).
  void start(const char* config, FILE* print_to = nullptr) {
    stop();
    if (config) {
      files_.write("tvx_cd.Cfg", config);
    } else {
      std::filesystem::remove(files_.path("tvx_cd.Cfg"));
    }
    program_ = std::make_unique<CdProgram>();
    program_->start(files_.path("tvx_cd.exe"), print_to);
    tvx::testing::settle();
  }
  void stop() {
    if (!program_) return;
    program_->shut_down();
    program_.reset();
  }
  // Time enough for the player thread's next wake-up at any polling rate, half a second at a
  // time as the window's timer runs (a longer step would be one tick).
  void poll() {
    for (int tick = 0; tick < 4; ++tick) tvx::testing::pass_ms(500);
  }

  CdState& state() { return program_->state(); }
  HWND frame() { return program_->frame(); }
  HWND client() { return program_->state().client; }
  DriveView view() { return state().player.view(); }
  std::string config_path() const { return files_.path("tvx_cd.Cfg"); }

  void command(USHORT id) {
    WinPostMsg(client(), WM_COMMAND, MPFROMSHORT(id), nullptr);
    tvx::testing::settle();
  }
  // A click on button 0..4 of the window, as a person makes it.
  void click_button(int index) {
    const PlayerButton& b = state().buttons[index];
    SWP swp{};
    WinQueryWindowPos(frame(), &swp);
    tvx::headless::click(swp.x + b.x + b.cx / 2, swp.y + b.y + b.cy / 2);
    tvx::testing::settle();
  }
  SWP position() {
    SWP swp{};
    WinQueryWindowPos(frame(), &swp);
    return swp;
  }
  tvx::gpi::Surface pixels() { return tvx::headless::window_pixels(frame()); }

  tvx::testing::VirtualDesktop desktop_;
  testing::SimulatedDrive sim_;
  tvx::testing::TempFiles files_;
  std::unique_ptr<CdProgram> program_;
};

}  // namespace tvx::cd
