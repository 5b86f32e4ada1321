// The sound library is loaded when a player first opens a sound device, not when a program
// starts: programs that never play (all but the CD player's digital playback) never map it.
// Every entry point the host's sound output uses is defined here under its own name and
// calls the library's own, looked up once; without the library, opening the device fails.
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cerrno>

#include "platform/base/library_entry.h"

namespace {

void* alsa() {
  static void* const handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// The library's own definition of `name`, null when the library or the name is missing.
template <class F>
F* entry(const char* name) {
  return tvx::library_entry<F>(alsa(), name);
}

}  // namespace

int snd_pcm_open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode) {
  static const auto real = entry<decltype(snd_pcm_open)>("snd_pcm_open");
  return real ? real(pcm, name, stream, mode) : -ENOENT;
}

int snd_pcm_set_params(snd_pcm_t* pcm, snd_pcm_format_t format, snd_pcm_access_t access, unsigned int channels,
                       unsigned int rate, int soft_resample, unsigned int latency) {
  static const auto real = entry<decltype(snd_pcm_set_params)>("snd_pcm_set_params");
  return real ? real(pcm, format, access, channels, rate, soft_resample, latency) : -ENOSYS;
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
  static const auto real = entry<decltype(snd_pcm_writei)>("snd_pcm_writei");
  return real ? real(pcm, buffer, size) : -ENOSYS;
}

int snd_pcm_recover(snd_pcm_t* pcm, int err, int silent) {
  static const auto real = entry<decltype(snd_pcm_recover)>("snd_pcm_recover");
  return real ? real(pcm, err, silent) : err;
}

int snd_pcm_wait(snd_pcm_t* pcm, int timeout) {
  static const auto real = entry<decltype(snd_pcm_wait)>("snd_pcm_wait");
  return real ? real(pcm, timeout) : -ENOSYS;
}

snd_pcm_state_t snd_pcm_state(snd_pcm_t* pcm) {
  static const auto real = entry<decltype(snd_pcm_state)>("snd_pcm_state");
  return real ? real(pcm) : SND_PCM_STATE_DISCONNECTED;
}

int snd_pcm_drop(snd_pcm_t* pcm) {
  static const auto real = entry<decltype(snd_pcm_drop)>("snd_pcm_drop");
  return real ? real(pcm) : -ENOSYS;
}

int snd_pcm_prepare(snd_pcm_t* pcm) {
  static const auto real = entry<decltype(snd_pcm_prepare)>("snd_pcm_prepare");
  return real ? real(pcm) : -ENOSYS;
}

int snd_pcm_drain(snd_pcm_t* pcm) {
  static const auto real = entry<decltype(snd_pcm_drain)>("snd_pcm_drain");
  return real ? real(pcm) : -ENOSYS;
}

int snd_pcm_close(snd_pcm_t* pcm) {
  static const auto real = entry<decltype(snd_pcm_close)>("snd_pcm_close");
  return real ? real(pcm) : -ENOSYS;
}

const char* snd_strerror(int errnum) {
  static const auto real = entry<decltype(snd_strerror)>("snd_strerror");
  return real ? real(errnum) : "the sound library (libasound.so.2) could not be loaded";
}
