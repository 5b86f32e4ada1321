// The CD player's drive: the record of the one drive it uses (CdDrive), its table of
// contents, and the operations the player thread runs on it, each a few device requests
// (drive_io.h). Start reading at OpenDisc and PollDrive. Operations return 0, -1 (no handle,
// a driver that is not a CD-ROM driver, no room for the table) or the device's error code.
#pragma once

#include <cstdint>
#include <memory>

#include "cd/msf.h"
#include "platform/base/types.h"

namespace tvx::cd {

enum DriveState : int8_t { Ejected = 0, NoDisc = 1, Ready = 2, Playing = 3, Paused = 4 };

enum PollResult : int {
  NoChange = 0,
  DiscInserted = 1,
  DiscRemoved = 2,
  PlayStarted = 3,
  PlayEnded = 4,
  SecondChanged = 5,
  TrackChanged = 6,
};

// The drive states by the names the player shows them under ("Playing").
const char* state_name(int state);

// One entry of the table of contents. A position p lies in it when start <= p < end.
struct CdTrack {
  int16_t number = 0;  // as the disc numbers it
  uint16_t audio = 0;  // 1 audio, 0 data
  MsfAddress start = 0;
  MsfAddress end = 0;  // the next entry's start, or the lead-out for the last
};

// The drive-letter pair the driver fills: how many CD-ROM drives, and the first one's drive
// number (0 = A:); the drives have consecutive letters.
struct CdromDrives {
  USHORT count = 0;
  USHORT first = 0;
};

// Fills drives from "CD-ROM2$" and returns their count; 0 (drives untouched) when it cannot
// be opened. A failed request leaves drives as they were.
int QueryCdromDrives(CdromDrives& drives);

class CdDrive {
 public:
  // A record for a drive letter ('e' and 'E' name the same drive), in state NoDisc.
  explicit CdDrive(char letter);
  ~CdDrive();
  CdDrive(const CdDrive&) = delete;
  CdDrive& operator=(const CdDrive&) = delete;

  LONG OpenDisc();
  int PollDrive();
  LONG Pause();
  LONG Stop();
  LONG Play(int single);
  LONG Resume();
  LONG Eject();
  LONG LoadTray();
  LONG GotoTrack(int index, int single);
  LONG NextTrack(int single);
  LONG PreviousTrack(int single);
  LONG CloseDrive();
  int FindTrack();

  char letter() const { return char('A' + drive); }
  const CdTrack* entry(int index) const { return index >= 0 && index < count ? &tracks[index] : nullptr; }

  HFILE handle = 0;
  char name[3] = {};
  USHORT drive = 0;  // 0 = A:
  int8_t state = NoDisc;
  MsfAddress position = 0;
  int16_t track = -1;
  std::unique_ptr<CdTrack[]> tracks;
  int16_t count = 0;

 private:
  // Closes the drive again after a failure of the open sequence; returns rc.
  LONG fail_open(LONG rc);
  // The first audio entry from index on, walking forward (wrapping); -1 without one.
  int audio_from(int index) const;
  LONG seek_first_audio();
};

}  // namespace tvx::cd
