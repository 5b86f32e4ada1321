// ALSA playback; see alsa_output.h.
#include "platform/host/alsa_output.h"

#include <alsa/asoundlib.h>

namespace tvx::host {
namespace {

// Enough to ride out a slow read from the drive; a pause drops it anyway.
constexpr unsigned kLatencyUs = 500000;

}  // namespace

bool AlsaOutput::open(std::string* error) {
  if (pcm_) return true;
  int rc = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0);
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
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples, pairs);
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
  if (pcm_) snd_pcm_drain(pcm_);
}

void AlsaOutput::close() {
  if (pcm_) snd_pcm_close(pcm_);
  pcm_ = nullptr;
}

}  // namespace tvx::host
