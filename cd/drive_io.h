// The device requests the CD player sends, one function each: the packets of platform
// cdrom.h filled and read, every size passed as both the packet's maximum and its length.
// Each returns the code of DosDevIOCtl (of DosOpen for open_drive).
#pragma once

#include "cd/msf.h"
#include "platform/base/types.h"

namespace tvx::cd::io {

// "CD-ROM2$": the number of CD-ROM drives and the first one's drive number (0 = A:), set
// only when the request succeeds. False when the device cannot be opened.
bool list_drives(USHORT* count, USHORT* first);

// Without a handle, naming the drive number.
APIRET media_present(USHORT drive, bool* present);
APIRET eject(USHORT drive);
APIRET load(USHORT drive);

// On an open drive.
APIRET open_drive(const char* name, HFILE* handle);
APIRET identify(HFILE drive, char signature[4]);
APIRET audio_playing(HFILE drive, bool* playing);
APIRET seek(HFILE drive, MsfAddress to);
APIRET head_location(HFILE drive, MsfAddress* at);
APIRET full_volume(HFILE drive);
APIRET play_audio(HFILE drive, MsfAddress start, MsfAddress end);
APIRET stop_audio(HFILE drive);
APIRET resume_audio(HFILE drive);
APIRET disc_info(HFILE drive, BYTE* lowest, BYTE* highest, MsfAddress* leadout);
APIRET track_info(HFILE drive, BYTE track, MsfAddress* start, BYTE* control);

}  // namespace tvx::cd::io
