// Digital playback of a stretch of a disc: a feeder thread reads the disc's audio a little
// ahead and writes it to the sound output. Its position is the platform clock's, counted from
// the first audio written (so a drive spinning up does not cut the start) with paused spells
// left out; a feeder that falls behind skips what is due already. A test's manual clock
// therefore decides exactly what has been played.
//
// Threads: start, pause, resume, stop and state may be called from any thread (one at a
// time is not required); the feeder alone touches the output while it runs.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/dos/cd_unit.h"
#include "platform/host/alsa_output.h"

namespace tvx::dos::cd {

class DigitalStream {
 public:
  explicit DigitalStream(DiscUnit& unit);
  ~DigitalStream();
  DigitalStream(const DigitalStream&) = delete;
  DigitalStream& operator=(const DigitalStream&) = delete;

  // Plays [start, end) from its start, ending what played before. False, with error set and
  // nothing playing, when the sound output cannot be opened.
  bool start(uint32_t start, uint32_t end, std::string* error);
  bool pause();   // false when nothing plays
  bool resume();  // false when nothing is paused
  void stop();    // silence at once, the feeder ended; the position stays where it was
  Audio state(uint32_t* position);

 private:
  void feed();
  uint32_t position_locked();  // also ends a play that reached its end
  void join();

  DiscUnit& unit_;
  HEV wake_ = NULLHANDLE;
  std::thread feeder_;
  tvx::host::AlsaOutput output_;  // the feeder's while it runs

  std::mutex mutex_;
  Audio state_ = Audio::Idle;
  uint32_t base_ = 0;                // position at since_ms_
  std::optional<uint64_t> since_ms_;  // when the clock started counting from base_
  uint32_t end_ = 0;
  uint32_t next_ = 0;  // the next frame to write
  uint32_t last_ = 0;  // the position once nothing plays
  uint64_t turn_ = 0;  // counts starts, pauses and resumes, so that a chunk read across one is dropped
  bool drop_ = false;  // the output holds audio that must not be heard
  bool quit_ = false;
};

}  // namespace tvx::dos::cd
