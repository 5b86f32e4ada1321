// Sound out through ALSA's "default" device in the format of a CD's audio: 44.1 kHz, two
// channels of 16-bit samples. Which device "default" is (a sound card, a sound server, the
// null or file plugin of a test) is ALSA's configuration; ALSA_CONFIG_PATH names another.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _snd_pcm snd_pcm_t;

namespace tvx::host {

class AlsaOutput {
 public:
  static constexpr unsigned kRate = 44100;

  AlsaOutput() = default;
  ~AlsaOutput() { close(); }
  AlsaOutput(const AlsaOutput&) = delete;
  AlsaOutput& operator=(const AlsaOutput&) = delete;

  // Opens the device; on failure error says why.
  bool open(std::string* error);
  bool is_open() const { return pcm_ != nullptr; }
  // Plays pairs stereo sample pairs (interleaved, little-endian); waits while the device's
  // buffer is full. An underrun is recovered from; false when the device failed for good or
  // the wait was interrupted.
  bool write(const int16_t* samples, size_t pairs);
  // Discards what is queued and not yet heard, so that a pause is heard at once.
  void drop();
  // Waits until what is queued has been heard, or interrupted, or a device that stalls has
  // had a few seconds.
  void drain();
  void close();
  // From any thread: a write or drain under way, or the next, returns soon (within a tenth
  // of a second), so that a device that stalls never holds up its writer's end. open() clears it.
  void interrupt() { interrupted_.store(true); }

 private:
  snd_pcm_t* pcm_ = nullptr;
  std::atomic<bool> interrupted_{false};
};

}  // namespace tvx::host
