// A Pipe Monitor started for real on the headless desktop with a manual clock: its
// configuration file written from a fixture text, the test thread as its main thread
// (settle() runs its messages), closed through WM_CLOSE like a user closes it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipe/core/startup.h"
#include "pipe/tests/support.h"
#include "platform/testing/settle.h"
#include "platform/win/win.h"

namespace tvx::pipe::test {

// "[Tavix_Piper]" at (100, 200), growing right, never raised, unless extra keys say otherwise
// (the first of a key wins).
inline std::string piper(const std::string& extra = "") {
  return "[Tavix_Piper]\n" + extra +
         "x=100\ny=200\norientation=1\nsize=0\ncustomsize=20\ncornerbind=0\ntopmost=0\nlockposition=no\n"
         "cellcolor=black\ntextcolor=white\n\n";
}

// A cells section of these "cellNNN=" values (other keys can follow each after a "\n").
inline std::string cells(const std::vector<std::string>& lines) {
  std::string out = "[cells]\ncount=" + std::to_string(lines.size()) + "\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string index = std::to_string(1000 + i).substr(1);  // "%03i" below 1000
    out += "cell" + index + "=" + lines[i] + "\n";
  }
  return out;
}

class BarTest : public ::testing::Test {
 protected:
  BarTest() { m_.engine.use_country_query(fixed_country); }
  void TearDown() override { close(); }

  void start(const std::string& config) { start_file(folder_.write("tvx_pipe.Cfg", config)); }
  void start_file(const std::string& path) {
    file_ = path;
    start_up(m_, file_.c_str());
    tvx::testing::settle();
  }
  // Closes like the user does (which saves), then shuts down.
  void close() {
    if (closed_) return;
    closed_ = true;
    if (m_.frame) {
      WinPostMsg(m_.frame, WM_CLOSE, nullptr, nullptr);
      tvx::testing::settle();
    }
    shut_down(m_);
  }

  SWP frame_pos() const {
    SWP swp{};
    WinQueryWindowPos(m_.frame, &swp);
    return swp;
  }
  // Screen point inside cell i, one third up the bar.
  POINTL in_cell(size_t i) const {
    const SWP swp = frame_pos();
    return POINTL{swp.x + cell_left(m_, i) + m_.cells[i].width / 2, swp.y + bar_height(m_) / 3};
  }
  void tick(int seconds = 1) { tvx::testing::pass_ms(1000ull * seconds); }

  tvx::testing::VirtualDesktop desktop_;
  TempFolder folder_;
  std::string file_;
  Monitor m_;
  bool closed_ = false;
};

}  // namespace tvx::pipe::test
