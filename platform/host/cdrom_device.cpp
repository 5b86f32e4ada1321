// The cdrom ioctls; see cdrom_device.h.
#include "platform/host/cdrom_device.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>  // CDSL_CURRENT

namespace tvx::host {
namespace {

// Splits an absolute frame count into minute, second and frame at 75 frames a second: 150 gives
// 0:02.00 and 11260 gives 2:30.10. Each part is cut to a byte.
void to_msf(uint32_t frames, uint8_t* minute, uint8_t* second, uint8_t* frame) {
  *minute = static_cast<uint8_t>(frames / (60 * kCdFramesPerSecond));
  *second = static_cast<uint8_t>(frames / kCdFramesPerSecond % 60);
  *frame = static_cast<uint8_t>(frames % kCdFramesPerSecond);
}

// Reverses to_msf for the kernel's MSF addresses: 2:30.10 is (2 × 60 + 30) × 75 + 10 = 11260
// frames.
uint32_t from_msf(const cdrom_msf0& msf) {
  return (uint32_t(msf.minute) * 60 + msf.second) * kCdFramesPerSecond + msf.frame;
}

}  // namespace

// An fd that is already open is kept and 0 returned. An open cut short by a signal is retried, and
// a failure leaves fd_ at -1 and returns its errno.
int CdromDevice::open() {
  if (fd_ >= 0) return 0;
  do fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd_ < 0 && errno == EINTR);
  return fd_ < 0 ? errno : 0;
}

// A second close does nothing because fd_ is already -1, and the next request opens the path
// again.
void CdromDevice::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Every request whose answer comes back through arg goes through here. It opens the drive on
// demand, retries on EINTR and folds any non-negative ioctl return into 0, so a request that
// answers through its return value cannot use it.
int CdromDevice::call(unsigned long request, uintptr_t arg) {
  if (const int rc = open()) return rc;
  int r;
  do r = ::ioctl(fd_, request, arg);
  while (r < 0 && errno == EINTR);
  return r < 0 ? errno : 0;
}

int CdromDevice::tray(CdTray* tray) {
  if (const int rc = open()) return rc;
  int r;
  // CDROM_DRIVE_STATUS returns the status itself as the ioctl's value, so the call is made
  // directly here instead of through call(), which would turn it into 0.
  do r = ::ioctl(fd_, CDROM_DRIVE_STATUS, CDSL_CURRENT);
  while (r < 0 && errno == EINTR);
  if (r < 0) return errno;
  switch (r) {
    case CDS_NO_DISC: *tray = CdTray::NoDisc; break;
    case CDS_TRAY_OPEN: *tray = CdTray::Open; break;
    case CDS_DRIVE_NOT_READY: *tray = CdTray::NotReady; break;
    case CDS_DISC_OK: *tray = CdTray::DiscIn; break;
    // Any other status, such as the drive giving no information, is Unknown.
    default: *tray = CdTray::Unknown; break;
  }
  return 0;
}

int CdromDevice::eject() {
  call(CDROM_LOCKDOOR, 0);  // a drive locked by someone else's play refuses otherwise
  // The unlock's result is ignored; only the eject's errno is returned.
  return call(CDROMEJECT, 0);
}

int CdromDevice::close_tray() { return call(CDROMCLOSETRAY, 0); }

int CdromDevice::toc_header(int* first_track, int* last_track) {
  cdrom_tochdr h{};
  if (const int rc = call(CDROMREADTOCHDR, reinterpret_cast<uintptr_t>(&h))) return rc;
  *first_track = h.cdth_trk0;
  *last_track = h.cdth_trk1;
  return 0;
}

int CdromDevice::toc_entry(int track, CdTocEntry* entry) {
  cdrom_tocentry e{};
  e.cdte_track = static_cast<uint8_t>(track);
  // MSF format is asked for so that from_msf gives an address counted from the start of the disc,
  // lead-in included.
  e.cdte_format = CDROM_MSF;
  if (const int rc = call(CDROMREADTOCENTRY, reinterpret_cast<uintptr_t>(&e))) return rc;
  entry->start_frames = from_msf(e.cdte_addr.msf);
  entry->data = (e.cdte_ctrl & CDROM_DATA_TRACK) != 0;
  return 0;
}

int CdromDevice::play(uint32_t start_frames, uint32_t end_frames) {
  cdrom_msf m{};
  // Both ends are converted the same way; the end frame itself is not played.
  to_msf(start_frames, &m.cdmsf_min0, &m.cdmsf_sec0, &m.cdmsf_frame0);
  to_msf(end_frames, &m.cdmsf_min1, &m.cdmsf_sec1, &m.cdmsf_frame1);
  return call(CDROMPLAYMSF, reinterpret_cast<uintptr_t>(&m));
}

int CdromDevice::pause() { return call(CDROMPAUSE, 0); }
int CdromDevice::resume() { return call(CDROMRESUME, 0); }

int CdromDevice::subchannel(CdSubchannel* sub) {
  cdrom_subchnl s{};
  s.cdsc_format = CDROM_MSF;
  if (const int rc = call(CDROMSUBCHNL, reinterpret_cast<uintptr_t>(&s))) return rc;
  switch (s.cdsc_audiostatus) {
    case CDROM_AUDIO_PLAY: sub->audio = CdAudio::Playing; break;
    case CDROM_AUDIO_PAUSED: sub->audio = CdAudio::Paused; break;
    case CDROM_AUDIO_COMPLETED: sub->audio = CdAudio::Completed; break;
    case CDROM_AUDIO_ERROR: sub->audio = CdAudio::Error; break;
    // Statuses not mapped above, including the kernel's "no status", read as None.
    default: sub->audio = CdAudio::None; break;
  }
  sub->position_frames = from_msf(s.cdsc_absaddr.msf);
  return 0;
}

int CdromDevice::volume(uint8_t level) {
  cdrom_volctrl v{};
  // All four channels of the kernel's volume struct get the same level.
  v.channel0 = v.channel1 = v.channel2 = v.channel3 = level;
  return call(CDROMVOLCTRL, reinterpret_cast<uintptr_t>(&v));
}

int CdromDevice::read_audio(uint32_t start_frames, uint32_t frames, void* buffer) {
  // The block address is the start minus the 150-frame lead-in, so frame 150 reads block 0. An
  // earlier start is refused with EINVAL before the unsigned subtraction could wrap.
  if (start_frames < kCdLeadIn) return EINVAL;
  cdrom_read_audio r{};
  r.addr.lba = static_cast<int>(start_frames - kCdLeadIn);
  r.addr_format = CDROM_LBA;
  // buffer must hold frames × 2352 bytes: 75 frames, one second, need 176400.
  r.nframes = static_cast<int>(frames);
  r.buf = static_cast<uint8_t*>(buffer);
  return call(CDROMREADAUDIO, reinterpret_cast<uintptr_t>(&r));
}

}  // namespace tvx::host
