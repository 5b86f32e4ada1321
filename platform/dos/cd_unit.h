// Inside the platform: one CD-ROM drive as the device layer sees it, whatever stands behind
// it (a host drive, cd_linux.cpp; the simulated drive, cd_sim.cpp). The requests of cdrom.h
// reach it through its transport (cd_transport.h), which adds the head position, stopping
// and resuming, and digital playback. Addresses are frames from the start of the disc.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/dos/errors.h"

namespace tvx::dos::cd {

constexpr uint32_t kFramesPerSecond = 75;
constexpr uint32_t kBytesPerFrame = 2352;  // 588 stereo pairs of 16-bit samples
constexpr uint32_t kPairsPerFrame = 588;
constexpr uint32_t kLeadIn = 150;  // the first track of a disc starts at 00:02.00

// Packed minute:second.frame (minute << 16 | second << 8 | frame) and frames.
uint32_t msf_from_frames(uint32_t frames);
uint32_t frames_from_msf(uint32_t msf);
// False for a packed address with a second or frame out of range or a top byte set.
bool valid_msf(uint32_t msf);

// The table of contents: tracks first_track, first_track + 1, ... in order.
struct Toc {
  struct Track {
    uint32_t start = 0;
    bool data = false;
  };
  int first_track = 1;
  std::vector<Track> tracks;
  uint32_t leadout = 0;

  // Index into tracks of the track holding frame (-1 before the first and from the lead-out).
  int track_at(uint32_t frame) const;
};

enum class Audio { Idle, Playing, Paused };

class DiscUnit {
 public:
  virtual ~DiscUnit() = default;
  // What stands behind the drive, for messages and the settings ("/dev/sr0").
  virtual const std::string& device() const = 0;
  // The drive can be used (a handle is being opened on it).
  virtual APIRET reach() = 0;
  virtual APIRET media(bool* present) = 0;
  virtual APIRET eject() = 0;
  virtual APIRET load() = 0;
  virtual APIRET toc(Toc* toc) = 0;
  // The drive's own play, heard where the drive's audio output is wired.
  virtual APIRET play(uint32_t start, uint32_t end) = 0;
  virtual APIRET pause() = 0;
  virtual APIRET resume() = 0;
  virtual APIRET audio(Audio* state, uint32_t* position) = 0;
  virtual APIRET volume(uint8_t level) = 0;
  // frames x kBytesPerFrame bytes of the disc's audio.
  virtual APIRET read_audio(uint32_t start, uint32_t frames, void* buffer) = 0;
};

std::unique_ptr<DiscUnit> make_host_unit(const std::string& device_path);
std::unique_ptr<DiscUnit> make_simulated_unit(const std::string& disc_file);

}  // namespace tvx::dos::cd
