// A host drive (/dev/sr*) as a disc unit. A drive the user may not open is told about once
// on standard error, naming the group that gives access; its requests fail, so the player
// shows no disc instead of waiting for one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/dos/cd_unit.h"
#include "platform/dos/errors.h"
#include "platform/host/cdrom_device.h"
#include "platform/host/root.h"

namespace tvx::dos::cd {
namespace {

using tvx::host::CdAudio;
using tvx::host::CdTray;

class HostUnit final : public DiscUnit {
 public:
  // The device is opened under the host root (tests hand in a fixture tree).
  explicit HostUnit(const std::string& path) : device_(path), drive_(tvx::host::host_root().path(path)) {}

  const std::string& device() const override { return device_; }

  APIRET reach() override { return locked([&] { return drive_.open(); }); }

  APIRET media(bool* present) override {
    return locked([&] {
      CdTray tray = CdTray::Unknown;
      const int rc = drive_.tray(&tray);
      *present = rc == 0 && tray == CdTray::DiscIn;
      return rc;
    });
  }

  APIRET eject() override { return locked([&] { return drive_.eject(); }); }
  APIRET load() override { return locked([&] { return drive_.close_tray(); }); }

  APIRET toc(Toc* toc) override {
    std::lock_guard lock(mutex_);
    int first = 0, last = 0;
    if (const int rc = drive_.toc_header(&first, &last)) return done(rc);
    if (first < 1 || last < first || last > 99) return ERROR_NOT_READY;
    Toc t;
    t.first_track = first;
    for (int n = first; n <= last; ++n) {
      tvx::host::CdTocEntry e;
      if (const int rc = drive_.toc_entry(n, &e)) return done(rc);
      t.tracks.push_back({e.start_frames, e.data});
    }
    tvx::host::CdTocEntry leadout;
    if (const int rc = drive_.toc_entry(0xAA, &leadout)) return done(rc);
    t.leadout = leadout.start_frames;
    *toc = std::move(t);
    return NO_ERROR;
  }

  APIRET play(uint32_t start, uint32_t end) override { return locked([&] { return drive_.play(start, end); }); }
  APIRET pause() override { return locked([&] { return drive_.pause(); }); }
  APIRET resume() override { return locked([&] { return drive_.resume(); }); }

  APIRET audio(Audio* state, uint32_t* position) override {
    std::lock_guard lock(mutex_);
    tvx::host::CdSubchannel sub;
    if (const int rc = drive_.subchannel(&sub)) return done(rc);
    *state = sub.audio == CdAudio::Playing ? Audio::Playing : sub.audio == CdAudio::Paused ? Audio::Paused : Audio::Idle;
    *position = sub.position_frames;
    return NO_ERROR;
  }

  APIRET volume(uint8_t level) override { return locked([&] { return drive_.volume(level); }); }

  APIRET read_audio(uint32_t start, uint32_t frames, void* buffer) override {
    return locked([&] { return drive_.read_audio(start, frames, buffer); });
  }

 private:
  // One request at a time: the player's requests and the digital playback's reads share the
  // device, which a failed request may close.
  template <class Request>
  APIRET locked(Request request) {
    std::lock_guard lock(mutex_);
    return done(request());
  }

  // The code for an errno value. Losing access closes the device, so that access granted
  // later (a new group membership, a changed mode) is found by the next request.
  APIRET done(int rc) {
    if (rc == 0) return NO_ERROR;
    if (rc == EACCES || rc == EPERM || rc == ENOENT || rc == ENXIO || rc == ENODEV) {
      tell_once(rc);
      drive_.close();
    }
    switch (rc) {
      case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
      case ENOENT: case ENXIO: case ENODEV: return ERROR_FILE_NOT_FOUND;
      case ENOMEDIUM: case EBUSY: return ERROR_NOT_READY;
      case EINVAL: return ERROR_INVALID_PARAMETER;
      default: return ERROR_GEN_FAILURE;
    }
  }

  void tell_once(int rc) {
    if (told_ == rc) return;
    told_ = rc;
    std::fprintf(stderr, "CD-ROM drive %s: %s%s\n", device_.c_str(), std::strerror(rc),
                 rc == EACCES || rc == EPERM ? " (the drive's group, usually \"cdrom\", gives access to it)" : "");
  }

  const std::string device_;
  std::mutex mutex_;
  tvx::host::CdromDevice drive_;
  int told_ = 0;
};

}  // namespace

std::unique_ptr<DiscUnit> make_host_unit(const std::string& device_path) {
  return std::make_unique<HostUnit>(device_path);
}

}  // namespace tvx::dos::cd
