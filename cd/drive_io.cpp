// The CD player's device requests; see drive_io.h.
#include "cd/drive_io.h"

#include <cstring>

#include "platform/dos/cdrom.h"
#include "platform/dos/files.h"

namespace tvx::cd::io {
namespace {

// Requests that name a drive by number rather than by an open handle (media_present, eject, load)
// pass this in place of a handle.
constexpr HFILE kNoHandle = static_cast<HFILE>(-1);
constexpr BYTE kRedBook = 1;  // addressing mode: minute:second.frame

// Multi-byte packet fields are little-endian, least significant byte first, and get32 and get16
// read them back the same way: 0x00021A05 is stored as 05 1A 02 00.
void put32(BYTE* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
uint32_t get32(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const BYTE* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A parameter packet that starts with the signature.
template <size_t N>
struct Signed {
  // The bytes after the four signature bytes start at zero, and callers fill the mode, addresses
  // or track number from byte 4 on.
  BYTE bytes[N] = {'C', 'D', '0', '1'};
};

// Each length starts at the array's own size, so the packet's maximum and its length are the same
// value; the lengths DosDevIOCtl reports back are not read.
template <size_t P, size_t D>
APIRET send(HFILE drive, ULONG category, ULONG function, BYTE (&params)[P], BYTE (&data)[D]) {
  ULONG params_len = P, data_len = D;
  return DosDevIOCtl(drive, category, function, params, P, &params_len, data, D, &data_len);
}

// For requests without a reply, the data buffer is null and its size is zero.
template <size_t P>
APIRET send(HFILE drive, ULONG category, ULONG function, BYTE (&params)[P]) {
  ULONG params_len = P;
  return DosDevIOCtl(drive, category, function, params, P, &params_len, nullptr, 0, nullptr);
}

// The packet is the command byte followed by the drive number, low byte first, so the drive does
// not have to be opened.
APIRET disk(ULONG function, BYTE command, USHORT drive) {
  BYTE params[3] = {command, BYTE(drive), BYTE(drive >> 8)};
  return send(kNoHandle, CD_CATEGORY_DISK, function, params);
}

}  // namespace

// Returns true once the device has opened, even when the request then fails; in that case count
// and first are not written. The device is closed before the reply is read from the local buffer.
bool list_drives(USHORT* count, USHORT* first) {
  HFILE driver = 0;
  ULONG action = 0;
  if (DosOpen("CD-ROM2$", &driver, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
              OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr) != NO_ERROR) {
    return false;
  }
  // The reply holds the count in bytes 0-1 and the first drive number in bytes 2-3.
  BYTE data[4] = {};
  ULONG data_len = sizeof data;
  const APIRET sent = DosDevIOCtl(driver, CD_CATEGORY_DRIVER, CD_DRIVER_LIST_DRIVES, nullptr, 0, nullptr, data,
                                  sizeof data, &data_len);
  DosClose(driver);
  if (sent == NO_ERROR) {
    *count = get16(data);
    *first = get16(data + 2);
  }
  return true;
}

// Byte 0 is the command byte, left at zero here, and present is written only when the request
// succeeds.
APIRET media_present(USHORT drive, bool* present) {
  BYTE params[3] = {0, BYTE(drive), BYTE(drive >> 8)};
  BYTE data[2] = {};
  const APIRET rc = send(kNoHandle, CD_CATEGORY_DISK, CD_DISK_MEDIA_STATUS, params, data);
  if (rc == NO_ERROR) *present = (get16(data) & CD_MEDIA_PRESENT) != 0;
  return rc;
}

APIRET eject(USHORT drive) { return disk(CD_DISK_EJECT_LOAD, CD_DISK_COMMAND_EJECT, drive); }
APIRET load(USHORT drive) { return disk(CD_DISK_EJECT_LOAD, CD_DISK_COMMAND_LOAD, drive); }

// The named device is opened as a whole (DASD) and read-only. The handle is not inherited, and
// because new names fail, a name that does not exist is never created.
APIRET open_drive(const char* name, HFILE* handle) {
  ULONG action = 0;
  return DosOpen(name, handle, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                 OPEN_FLAGS_DASD | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYNONE |
                     OPEN_ACCESS_READONLY,
                 nullptr);
}

// The four reply bytes are copied even when rc reports a failure, so callers must check rc before
// using signature.
APIRET identify(HFILE drive, char signature[4]) {
  Signed<4> params;
  BYTE data[4] = {};
  const APIRET rc = send(drive, CD_CATEGORY_DRIVE, CD_DRIVE_IDENTIFY, params.bytes, data);
  std::memcpy(signature, data, 4);
  return rc;
}

// The status is a 32-bit flag word, and only its audio-playing bit is tested.
APIRET audio_playing(HFILE drive, bool* playing) {
  Signed<4> params;
  BYTE data[4] = {};
  const APIRET rc = send(drive, CD_CATEGORY_DRIVE, CD_DRIVE_STATUS, params.bytes, data);
  if (rc == NO_ERROR) *playing = (get32(data) & CD_STATUS_AUDIO_PLAYING) != 0;
  return rc;
}

// The packet is the signature, then the addressing mode in byte 4, then the target address in
// bytes 5-8.
APIRET seek(HFILE drive, MsfAddress to) {
  Signed<9> params;
  params.bytes[4] = kRedBook;
  put32(params.bytes + 5, to);
  return send(drive, CD_CATEGORY_DRIVE, CD_DRIVE_SEEK, params.bytes);
}

APIRET head_location(HFILE drive, MsfAddress* at) {
  Signed<5> params;
  params.bytes[4] = kRedBook;
  BYTE data[4] = {};
  const APIRET rc = send(drive, CD_CATEGORY_DRIVE, CD_DRIVE_HEAD_LOCATION, params.bytes, data);
  if (rc == NO_ERROR) *at = get32(data);
  return rc;
}

APIRET full_volume(HFILE drive) {
  Signed<4> params;
  BYTE data[8] = {0x00, 0xFF, 0x01, 0xFF, 0x02, 0xFF, 0x03, 0xFF};  // each output from its own input, loud
  return send(drive, CD_CATEGORY_AUDIO, CD_AUDIO_CHANNEL_CONTROL, params.bytes, data);
}

APIRET play_audio(HFILE drive, MsfAddress start, MsfAddress end) {
  Signed<13> params;
  params.bytes[4] = kRedBook;
  put32(params.bytes + 5, start);
  put32(params.bytes + 9, end);
  return send(drive, CD_CATEGORY_AUDIO, CD_AUDIO_PLAY, params.bytes);
}

APIRET stop_audio(HFILE drive) {
  Signed<4> params;
  return send(drive, CD_CATEGORY_AUDIO, CD_AUDIO_STOP, params.bytes);
}

APIRET resume_audio(HFILE drive) {
  Signed<4> params;
  return send(drive, CD_CATEGORY_AUDIO, CD_AUDIO_RESUME, params.bytes);
}

// On success the reply holds the lowest and highest track numbers in bytes 0 and 1 and the
// lead-out address in bytes 2-5; on failure no output is written.
APIRET disc_info(HFILE drive, BYTE* lowest, BYTE* highest, MsfAddress* leadout) {
  Signed<4> params;
  BYTE data[6] = {};
  const APIRET rc = send(drive, CD_CATEGORY_AUDIO, CD_AUDIO_DISC_INFO, params.bytes, data);
  if (rc == NO_ERROR) {
    *lowest = data[0];
    *highest = data[1];
    *leadout = get32(data + 2);
  }
  return rc;
}

// The track number goes in byte 4. The reply is the track's start address in bytes 0-3 and its
// control byte in byte 4.
APIRET track_info(HFILE drive, BYTE track, MsfAddress* start, BYTE* control) {
  Signed<5> params;
  params.bytes[4] = track;
  BYTE data[5] = {};
  const APIRET rc = send(drive, CD_CATEGORY_AUDIO, CD_AUDIO_TRACK_INFO, params.bytes, data);
  if (rc == NO_ERROR) {
    *start = get32(data);
    *control = data[4];
  }
  return rc;
}

}  // namespace tvx::cd::io
