// The drive record's operations; see drive.h. Each follows the same pattern: requests need
// an open handle (only eject and load, which name the drive by number, do without), and the
// record changes only when the request succeeded.
#include "cd/drive.h"

#include <cstring>
#include <new>
#include <vector>

#include "cd/drive_io.h"
#include "platform/dos/cdrom.h"
#include "platform/dos/files.h"

namespace tvx::cd {

// kNames is indexed by the state value, so the names follow the states' numeric order. Any value
// outside 0 to Paused is named NoDisc.
const char* state_name(int state) {
  static const char* const kNames[] = {"Ejected", "NoDisc", "Ready", "Playing", "Paused"};
  return state >= 0 && state <= Paused ? kNames[state] : "NoDisc";
}

// This returns 0 when the listing fails. Otherwise it returns the count, with first as the drive
// number counted from A (toggle_autodetect adds it to 'A').
int QueryCdromDrives(CdromDrives& drives) {
  if (!io::list_drives(&drives.count, &drives.first)) return 0;
  return drives.count;
}

// Clearing bit 0x20 upper-cases the letter, so 'd' and 'D' both give drive 3.
CdDrive::CdDrive(char letter) : drive(static_cast<USHORT>((static_cast<unsigned char>(letter) & ~0x20) - 'A')) {}

CdDrive::~CdDrive() { CloseDrive(); }

// An entry holds positions from start up to, but not including, end. A position equal to one
// entry's end therefore falls in the next entry, and a position in no entry leaves track at -1.
int CdDrive::FindTrack() {
  track = -1;
  for (int i = 0; i < count; ++i) {
    if (tracks[i].start <= position && position < tracks[i].end) {
      track = static_cast<int16_t>(i);
      break;
    }
  }
  return track;
}

// This returns -1 with no handle, otherwise the close's result, and the handle is kept if the
// close failed. The table, position and track are dropped either way. Playing and Paused fall back
// to Ready, while Ejected and NoDisc stay.
LONG CdDrive::CloseDrive() {
  LONG rc = -1;
  if (handle) {
    rc = static_cast<LONG>(DosClose(handle));
    if (rc == 0) handle = 0;
  }
  tracks.reset();
  count = 0;
  if (state > Ready) state = Ready;
  position = 0;
  track = -1;
  return rc;
}

LONG CdDrive::fail_open(LONG rc) {
  CloseDrive();
  return rc;
}

// The search wraps round, and an out-of-range index starts at 0. For example, with count 3, index
// 2 and only entry 0 audio, it checks 2 and then 0, and returns 0.
int CdDrive::audio_from(int index) const {
  if (count <= 0) return -1;
  if (index < 0 || index >= count) index = 0;
  for (int n = 0; n < count; ++n) {
    const int i = (index + n) % count;
    if (tracks[i].audio) return i;
  }
  return -1;
}

// Position and track change only when the seek succeeded.
LONG CdDrive::seek_first_audio() {
  const int first = audio_from(0);
  if (first < 0) return -1;
  const LONG rc = static_cast<LONG>(io::seek(handle, tracks[first].start));
  if (rc == 0) {
    position = tracks[first].start;
    FindTrack();
  }
  return rc;
}

// This returns 0 when the disc is open with a table. Every failing step goes through fail_open, so
// no handle or table is left half-made.
LONG CdDrive::OpenDisc() {
  // The name is made again from the drive number: the number is what identifies the drive.
  name[0] = char('A' + drive);
  name[1] = ':';
  name[2] = 0;
  position = 0;
  track = -1;
  if (handle) CloseDrive();
  if (const APIRET rc = io::open_drive(name, &handle)) {
    handle = 0;
    return fail_open(static_cast<LONG>(rc));
  }

  char signature[4];
  if (const APIRET rc = io::identify(handle, signature)) return fail_open(static_cast<LONG>(rc));
  // Only a device that identifies as "CD01" is used.
  if (std::memcmp(signature, "CD01", 4) != 0) return fail_open(-1);

  BYTE lowest = 0, highest = 0;
  MsfAddress leadout = 0;
  if (const APIRET rc = io::disc_info(handle, &lowest, &highest, &leadout)) return fail_open(static_cast<LONG>(rc));
  // For example, lowest 1 and highest 12 give 12 entries. A highest below lowest gives no entries.
  const int entries = int(highest) - int(lowest) + 1;
  if (entries <= 0) return fail_open(-1);  // no track at all: nothing a table could hold
  tracks.reset(new (std::nothrow) CdTrack[size_t(entries)]);
  if (!tracks) return fail_open(-1);
  count = static_cast<int16_t>(entries);

  // An entry whose request fails becomes an empty data entry where the next known track
  // starts (the lead-out after the last), so the tracks around it keep their true bounds.
  std::vector<char> known(size_t(entries), 0);
  int audio_tracks = 0;
  for (int i = 0; i < count; ++i) {
    tracks[i].number = static_cast<int16_t>(lowest + i);
    BYTE control = 0;
    if (io::track_info(handle, BYTE(lowest + i), &tracks[i].start, &control) == NO_ERROR) {
      known[i] = true;
      tracks[i].audio = (control & CD_TRACK_DATA) ? 0 : 1;
      audio_tracks += tracks[i].audio;
    }
  }
  // The walk runs backwards, so each end is the next entry's start and the last end is the
  // lead-out. An unknown entry gets start and end both equal to that value and is not audio.
  MsfAddress next_start = leadout;
  for (int i = count - 1; i >= 0; --i) {
    if (!known[i]) tracks[i] = {tracks[i].number, 0, next_start, next_start};
    tracks[i].end = next_start;
    next_start = tracks[i].start;
  }
  state = Ready;

  LONG rc = 0;
  // The drive is marked Paused after the stop and Ready after the seek. On any failure the
  // CloseDrive below turns Paused back into Ready.
  if (audio_tracks > 0) {
    rc = static_cast<LONG>(io::stop_audio(handle));
    if (rc == 0) {
      state = Paused;
      rc = seek_first_audio();
      if (rc == 0) state = Ready;
    }
    io::full_volume(handle);
  } else {
    // A disc without audio stays known (Ready) but closed, with no table.
    rc = static_cast<LONG>(io::stop_audio(handle));
    // The close turns Paused back into Ready, so a data-only disc ends as Ready with no handle.
    if (rc == 0) state = Paused;
    CloseDrive();
  }
  if (rc != 0) CloseDrive();
  return rc;
}

// A failed media query is reported as NoChange. A missing disc counts as a removal only while a
// disc was open or playing.
int CdDrive::PollDrive() {
  bool present = false;
  if (io::media_present(drive, &present) != NO_ERROR) return NoChange;
  if (!present) {
    if (state == Ready || state == Playing || state == Paused) {
      CloseDrive();
      state = NoDisc;
      return DiscRemoved;
    }
    return NoChange;
  }
  // An insertion is reported only when the open succeeds. A failed open is simply tried again at
  // the next poll.
  if (state == Ejected || state == NoDisc) return OpenDisc() == 0 ? DiscInserted : NoChange;
  if (!handle) return NoChange;
  bool playing = false;
  if (io::audio_playing(handle, &playing) != NO_ERROR) return NoChange;
  if (!playing) {
    if (state != Playing) return NoChange;
    state = Ready;
    return PlayEnded;
  }
  int result = NoChange;
  MsfAddress head = 0;
  if (io::head_location(handle, &head) == NO_ERROR) {
    const CdTrack* current = entry(track);
    // The low byte is masked off, so head 0x012350 against position 0x012345 does not count as a
    // move.
    const bool moved = !current || head > current->end || (head & 0xFFFF00) != (position & 0xFFFF00);
    if (moved) {
      const int old = track;
      position = head;
      result = FindTrack() != old ? TrackChanged : SecondChanged;
    }
  }
  // The first poll that finds audio playing in another state reports PlayStarted and sets Playing.
  if (state == Playing) return result;
  state = Playing;
  return PlayStarted;
}

LONG CdDrive::Pause() {
  if (!handle) return -1;
  const LONG rc = static_cast<LONG>(io::stop_audio(handle));
  if (rc == 0) state = Paused;
  return rc;
}

// Stop goes back to the start of the first audio track. If that seek fails, the state stays
// Paused.
LONG CdDrive::Stop() {
  if (!handle) return -1;
  LONG rc = static_cast<LONG>(io::stop_audio(handle));
  if (rc != 0) return rc;
  state = Paused;
  rc = seek_first_audio();
  if (rc == 0) state = Ready;
  return rc;
}

// A single play runs to the end of the current track, or of the first audio entry ending after the
// position. Otherwise it runs to the end of the last audio entry. It returns -1 when no such entry
// exists.
LONG CdDrive::Play(int single) {
  if (!handle) return -1;
  FindTrack();
  const CdTrack* until = nullptr;
  if (single) {
    until = entry(track);
    // No current entry: the one the play would reach first.
    for (int i = 0; !until && i < count; ++i) {
      if (tracks[i].audio && tracks[i].end > position) until = &tracks[i];
    }
  } else {
    for (int i = count - 1; !until && i >= 0; --i) {
      if (tracks[i].audio) until = &tracks[i];
    }
  }
  if (!until) return -1;
  return static_cast<LONG>(io::play_audio(handle, position, until->end));
}

LONG CdDrive::Resume() {
  if (!handle) return -1;
  return static_cast<LONG>(io::resume_audio(handle));
}

LONG CdDrive::Eject() {
  const LONG rc = static_cast<LONG>(io::eject(drive));
  if (rc == 0) {
    CloseDrive();
    state = Ejected;
  }
  return rc;
}

// NoDisc makes the next PollDrive try to open the disc.
LONG CdDrive::LoadTray() {
  const LONG rc = static_cast<LONG>(io::load(drive));
  if (rc == 0) state = NoDisc;
  return rc;
}

// When playing, this stops, seeks and plays again from the new track. When paused, it ends Ready
// after the seek. If the stop fails, the seek is skipped and the stop's result is returned.
LONG CdDrive::GotoTrack(int index, int single) {
  if (!handle || count == 0) return -1;
  const int8_t before = state;
  LONG rc = 0;
  if (before == Playing) {
    rc = static_cast<LONG>(io::stop_audio(handle));
    if (rc == 0) state = Paused;
  }
  const int target = audio_from(index);
  if (target < 0) return -1;
  if (rc == 0) {
    rc = static_cast<LONG>(io::seek(handle, tracks[target].start));
    if (rc == 0) {
      position = tracks[target].start;
      FindTrack();
    }
  }
  if (rc != 0) return rc;
  if (before == Playing) return Play(single);
  if (before == Paused) state = Ready;
  return 0;
}

// This wraps from the last entry to the first and skips data entries. When nothing is audio,
// GotoTrack gets -1 from audio_from.
LONG CdDrive::NextTrack(int single) {
  if (count == 0) return -1;
  int i = track + 1 >= count ? 0 : track + 1;
  for (int n = 0; n < count && !tracks[i].audio; ++n) i = (i + 1) % count;
  return GotoTrack(i, single);
}

// A track of -1 or 0 starts the backward search at the last entry.
LONG CdDrive::PreviousTrack(int single) {
  if (count == 0) return -1;
  int i = track <= 0 ? count - 1 : track - 1;
  for (int n = 0; n < count && !tracks[i].audio; ++n) i = (i + count - 1) % count;
  return GotoTrack(i, single);
}

}  // namespace tvx::cd
