// One of the host's CD-ROM drives (/dev/sr*) through the kernel's cdrom ioctls: tray and
// disc status, the table of contents, the drive's own audio play, and raw audio frames for
// playing the disc through the sound system. Addresses are frames from the start of the
// disc (75 a second, 00:02.00 = 150 = the first block); calls return 0 or an errno value.
#pragma once

#include <cstdint>
#include <string>

namespace tvx::host {

enum class CdTray { Unknown, NoDisc, Open, NotReady, DiscIn };
enum class CdAudio { None, Playing, Paused, Completed, Error };

struct CdTocEntry {
  uint32_t start_frames = 0;
  bool data = false;
};

struct CdSubchannel {
  CdAudio audio = CdAudio::None;
  uint32_t position_frames = 0;  // absolute, from the start of the disc
};

constexpr uint32_t kCdFramesPerSecond = 75;
constexpr uint32_t kCdBytesPerFrame = 2352;  // 588 stereo pairs of 16-bit little-endian samples
constexpr uint32_t kCdLeadIn = 150;          // frames before the first block

class CdromDevice {
 public:
  explicit CdromDevice(std::string path) : path_(std::move(path)) {}
  ~CdromDevice() { close(); }
  CdromDevice(const CdromDevice&) = delete;
  CdromDevice& operator=(const CdromDevice&) = delete;

  const std::string& path() const { return path_; }
  // Opens the device without waiting for a disc (so tray and status calls work on an empty
  // drive); calls on a closed device open it first. EACCES when the user may not use the
  // drive (Debian gives it to the group "cdrom").
  int open();
  void close();

  int tray(CdTray* tray);
  int eject();
  int close_tray();
  int toc_header(int* first_track, int* last_track);
  // track 0xAA is the lead-out.
  int toc_entry(int track, CdTocEntry* entry);
  int play(uint32_t start_frames, uint32_t end_frames);  // end not played
  int pause();
  int resume();
  int subchannel(CdSubchannel* sub);
  int volume(uint8_t level);
  // frames x kCdBytesPerFrame bytes into buffer.
  int read_audio(uint32_t start_frames, uint32_t frames, void* buffer);

 private:
  int call(unsigned long request, uintptr_t arg);

  std::string path_;
  int fd_ = -1;
};

}  // namespace tvx::host
