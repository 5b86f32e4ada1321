// CD-ROM drives. The driver-wide device "CD-ROM2$" lists the drives (their letters follow
// the fixed drives of files.h); a drive opened by its name ("E:", OPEN_FLAGS_DASD) answers
// the drive and audio requests; disk requests go without a handle (HFILE -1) and name the
// drive in their parameter packet. Behind the letters are the host's /dev/sr* drives, or one
// simulated drive when TAVIX_CDROM is "sim:PATH" (its disc is the text file PATH, see
// README). With digital playback on, a play request reads the disc's audio and plays it
// through the sound system instead of asking the drive to play it on its own.
//
// Packets: every multi-byte field is little-endian; disc addresses are in their packed
// minute:second.frame form (minute << 16 | second << 8 | frame, 75 frames a second);
// parameter packets of the drive and audio categories start with the signature "CD01",
// followed by the addressing mode (always 1, minute:second.frame) where an address follows.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// Request categories.
constexpr ULONG CD_CATEGORY_DISK = 0x08;    // handle -1; parameters: command byte, drive number (16 bit, 0 = A:)
constexpr ULONG CD_CATEGORY_DRIVE = 0x80;   // a drive handle
constexpr ULONG CD_CATEGORY_AUDIO = 0x81;   // a drive handle
constexpr ULONG CD_CATEGORY_DRIVER = 0x82;  // the "CD-ROM2$" handle

// CD_CATEGORY_DISK
constexpr ULONG CD_DISK_EJECT_LOAD = 0x40;    // command 2 ejects, 3 closes the tray; no data
constexpr ULONG CD_DISK_MEDIA_STATUS = 0x66;  // command 0; data: status word (16 bit)
constexpr BYTE CD_DISK_COMMAND_EJECT = 2;
constexpr BYTE CD_DISK_COMMAND_LOAD = 3;
constexpr USHORT CD_MEDIA_PRESENT = 0x0004;

// CD_CATEGORY_DRIVE
constexpr ULONG CD_DRIVE_SEEK = 0x50;             // params: "CD01", mode, address (32 bit)
constexpr ULONG CD_DRIVE_STATUS = 0x60;           // data: status bits (32 bit)
constexpr ULONG CD_DRIVE_IDENTIFY = 0x61;         // data: 4 bytes, "CD01"
constexpr ULONG CD_DRIVE_HEAD_LOCATION = 0x70;    // params: "CD01", mode; data: address (32 bit)
constexpr ULONG CD_STATUS_AUDIO_PLAYING = 0x1000;  // in the status bits

// CD_CATEGORY_AUDIO
constexpr ULONG CD_AUDIO_CHANNEL_CONTROL = 0x40;  // data: 4 pairs (input channel, volume 0..255)
constexpr ULONG CD_AUDIO_PLAY = 0x50;             // params: "CD01", mode, start, end (end not played)
constexpr ULONG CD_AUDIO_STOP = 0x51;             // stops a play keeping its place for CD_AUDIO_RESUME
constexpr ULONG CD_AUDIO_RESUME = 0x52;
constexpr ULONG CD_AUDIO_DISC_INFO = 0x61;   // data: lowest track, highest track (8 bit each), lead-out (32 bit)
constexpr ULONG CD_AUDIO_TRACK_INFO = 0x62;  // params: "CD01", track (8 bit); data: start (32 bit), control byte
constexpr BYTE CD_TRACK_DATA = 0x40;         // in the control byte

// CD_CATEGORY_DRIVER
constexpr ULONG CD_DRIVER_LIST_DRIVES = 0x60;  // data: count (16 bit), first drive number (16 bit)

// DosOpen mode bits a drive open passes besides OPEN_FLAGS_DASD (files.h); both are accepted:
// errors are always returned to the caller, and no handle is inherited by child processes.
constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
constexpr ULONG OPEN_FLAGS_NOINHERIT = 0x0080;

namespace tvx::dos {

// A CD-ROM drive as the settings show it: its letter and what stands behind it.
struct CdromDriveName {
  char letter;         // 'E'
  std::string device;  // "/dev/sr0", or "sim:PATH"
};
// The drives "CD-ROM2$" lists, in letter order.
std::vector<CdromDriveName> cdrom_drive_names();

// Digital playback for the plays that start from now on (a play keeps the way it started).
// On by default.
void set_cd_digital_playback(bool on);
// Ends every play going through the sound output, now (a drive's own play goes on): the
// sound a program makes ends with it. The place of each is kept, as by a seek there.
void end_cd_digital_playback();

}  // namespace tvx::dos
