// ALSA playback; see alsa_output.h.
#include "platform/host/alsa_output.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tvx::host {
namespace {

// Enough to ride out a slow read from the drive; a pause drops it anyway.
constexpr unsigned kLatencyUs = 500000;
// The device is opened without blocking, and each wait for it is this long at most, so that
// an interrupt is seen soon.
constexpr int kWaitMs = 100;
// A drain gives a device this many waits: the whole buffer and then some.
constexpr int kDrainWaits = 30;

}  // namespace

bool AlsaOutput::open(std::string* error) {
  interrupted_.store(false);
  if (pcm_) return true;
  int rc = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (rc == 0) {
    rc = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, kRate, 1, kLatencyUs);
    if (rc < 0) close();
  } else {
    pcm_ = nullptr;
  }
  if (rc < 0 && error) *error = snd_strerror(rc);
  return rc == 0;
}

bool AlsaOutput::write(const int16_t* samples, size_t pairs) {
  if (!pcm_) return false;
  while (pairs > 0) {
    if (interrupted_.load()) return false;
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples, pairs);
    if (n == -EAGAIN) {
      const int ready = snd_pcm_wait(pcm_, kWaitMs);
      if (ready < 0 && snd_pcm_recover(pcm_, ready, 1) < 0) return false;
      continue;
    }
    if (n < 0) {
      if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
      continue;
    }
    samples += 2 * n;
    pairs -= static_cast<size_t>(n);
  }
  return true;
}

void AlsaOutput::drop() {
  if (!pcm_) return;
  snd_pcm_drop(pcm_);
  snd_pcm_prepare(pcm_);
}

void AlsaOutput::drain() {
  if (!pcm_) return;
  if (snd_pcm_drain(pcm_) != -EAGAIN) return;
  for (int i = 0; i < kDrainWaits && snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING; ++i) {
    if (interrupted_.load()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
  }
  if (snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING) snd_pcm_drop(pcm_);
}

void AlsaOutput::close() {
  if (pcm_) snd_pcm_close(pcm_);
  pcm_ = nullptr;
}

}  // namespace tvx::host
