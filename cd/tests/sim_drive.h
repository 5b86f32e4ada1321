// The simulated drive for the player's tests: TAVIX_CDROM names a disc file of the test,
// ALSA's default device is its null plugin (no test touches a sound card), and digital
// playback is off unless a test turns it on. Time is the test's manual clock.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <string>

#include "library/tests/temp_files.h"
#include "platform/dos/cdrom.h"

namespace tvx::cd::testing {

class SimulatedDrive {
 public:
  SimulatedDrive() {
    setenv("TAVIX_CDROM", ("sim:" + files_.path("disc.txt")).c_str(), 1);
    setenv("ALSA_CONFIG_PATH", files_.write("alsa.conf", "pcm.!default { type null }\n").c_str(), 1);
    tvx::dos::set_cd_digital_playback(false);
  }
  ~SimulatedDrive() {
    unsetenv("TAVIX_CDROM");
    tvx::dos::set_cd_digital_playback(true);
  }
  SimulatedDrive(const SimulatedDrive&) = delete;
  SimulatedDrive& operator=(const SimulatedDrive&) = delete;

  // Writes the disc file (the format of the README): the disc is in.
  void insert(const std::string& disc) const { files_.write("disc.txt", disc); }
  void remove() const { std::remove(files_.path("disc.txt").c_str()); }
  // The drive's letter (the first after the fixed drives).
  char letter() const {
    const auto names = tvx::dos::cdrom_drive_names();
    return names.empty() ? 0 : names.front().letter;
  }
  const tvx::testing::TempFiles& files() const { return files_; }

 private:
  tvx::testing::TempFiles files_;
};

}  // namespace tvx::cd::testing
