// The CD-ROM devices: the simulated disc's file, the drive table, and the requests of a
// simulated drive on the manual clock (what a real drive would answer), with digital
// playback into ALSA's file plugin through a configuration of the test's own.
#include "platform/dos/cdrom.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/dos/cd_sim.h"
#include "platform/dos/files.h"
#include "platform/dos/tests/service_fixtures.h"
#include "platform/testing/settle.h"

namespace tvx::dos {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(SimulatedDiscFile, Table) {
  struct Case {
    const char* what;
    const char* text;
    int first;
    std::vector<cd::Toc::Track> tracks;  // starts in frames
    uint32_t leadout;
    const char* error;  // start of the error text; null for none
  };
  // Starts and the lead-out are absolute frames at 75 per second, and the first track starts at
  // 00:02.00, frame 150. Each later start is the previous start plus that track's length: in the
  // first case 150 + 4:00 (18000 frames) gives 18150, and 18150 + 0:30.10 (2260 frames) gives the
  // lead-out 20410.
  const Case cases[] = {
      {"two audio tracks from 00:02.00", "track 4:00 audio\ntrack 0:30.10 audio\n", 1, {{150, false}, {18150, false}},
       20410, nullptr},
      {"first number, comments, blanks and a data track", "# mixed mode\n\nfirst 3\ntrack 0:10 data # boot\n  track 1:00 audio\n",
       3, {{150, true}, {900, false}}, 5400, nullptr},
      {"empty file: no disc, no error", "", 1, {}, 0, nullptr},
      {"comments only: no disc", "# nothing yet\n", 1, {}, 0, nullptr},
      {"unknown word", "track 1:00 audio\ntrak 1:00 audio\n", 1, {}, 0, "line 2:"},
      {"seconds need two digits", "track 1:5 audio\n", 1, {}, 0, "line 1:"},
      {"sixty seconds", "track 1:60 audio\n", 1, {}, 0, "line 1:"},
      {"frames end at 74", "track 1:00.75 audio\n", 1, {}, 0, "line 1:"},
      {"a track of no length", "track 0:00 audio\n", 1, {}, 0, "line 1:"},
      {"first after a track", "track 1:00 audio\nfirst 2\n", 1, {}, 0, "line 2:"},
      {"first track 0", "first 0\n", 1, {}, 0, "line 1:"},
      {"tracks past 99", "first 99\ntrack 1:00 audio\ntrack 1:00 audio\n", 1, {}, 0, "line 3:"},
      {"100 minutes", "track 99:00 audio\ntrack 0:59 audio\n", 1, {}, 0, "line 2:"},
      {"neither audio nor data", "track 1:00 music\n", 1, {}, 0, "line 1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-empty, so the success checks show that the parser clears the error text rather
    // than leaving it as it was.
    std::string error = "stale";
    const auto toc = cd::parse_sim_disc(c.text, &error);
    if (c.error) {
      EXPECT_FALSE(toc);
      // rfind at position 0 can only match at the start, so this checks that the error text begins
      // with the expected line prefix.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      continue;
    }
    EXPECT_EQ(error, "");
    // A text that parses but has no track gives no table and no error, the same as having no disc.
    if (c.tracks.empty()) {
      EXPECT_FALSE(toc);
      continue;
    }
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->first_track, c.first);
    ASSERT_EQ(toc->tracks.size(), c.tracks.size());
    for (size_t i = 0; i < c.tracks.size(); ++i) {
      EXPECT_EQ(toc->tracks[i].start, c.tracks[i].start) << i;
      EXPECT_EQ(toc->tracks[i].data, c.tracks[i].data) << i;
    }
    EXPECT_EQ(toc->leadout, c.leadout);
  }
}

// Packs minute, second and frame one byte each, into bits 16–23, 8–15 and 0–7, the form the
// drive's addresses take here; msf(0, 12, 0) is 0x000C00.
uint32_t msf(uint32_t m, uint32_t s, uint32_t f) { return m << 16 | s << 8 | f; }

// Appends v least significant byte first, matching get32, which reads four bytes back in that
// order from offset at.
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t get32(const Bytes& b, size_t at = 0) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// "CD01" and what follows it.
Bytes signed_packet(Bytes rest = {}) {
  rest.insert(rest.begin(), {'C', 'D', '0', '1'});
  return rest;
}
// After the signature come one mode byte, 1, and then each address as four little-endian bytes;
// the same packet with a mode byte of 0 is refused in the bad-packet test.
Bytes addresses(std::initializer_list<uint32_t> msfs) {
  Bytes b = signed_packet({1});
  for (uint32_t a : msfs) put32(b, a);
  return b;
}

// The environment of a drive test: a host root without mounted file systems (so the first
// CD-ROM letter is D:), a manual clock, and TAVIX_CDROM naming a disc file of the test.
class CdromDevices : public ::testing::Test {
 protected:
  // TAVIX_CDROM names a disc file that does not exist yet, so each test starts with no disc until
  // disc() writes one.
  CdromDevices() {
    setenv("TAVIX_CDROM", ("sim:" + disc_file()).c_str(), 1);
    // Digital playback goes to a file of the test, through ALSA's file plugin.
    tree_.write("/alsa.conf", "pcm.!default { type file; slave.pcm \"quiet\"; file \"" + tree_.root().path("/out.raw") +
                                  "\"; format \"raw\" }\npcm.quiet { type null }\n");
    // ALSA reads this file instead of the system configuration, so the default device is the file
    // plugin above, with the null device as its slave: samples land in out.raw and nowhere else.
    setenv("ALSA_CONFIG_PATH", tree_.root().path("/alsa.conf").c_str(), 1);
    // Off by default, so plays in the other tests only move the head on the clock; the digital
    // test turns it on itself, and the destructor turns it back on.
    set_cd_digital_playback(false);
  }
  // Undoes the constructor for later tests: it closes the drive handle, removes the disc file name
  // from the environment and enables digital playback again.
  ~CdromDevices() override {
    if (drive_) DosClose(drive_);
    unsetenv("TAVIX_CDROM");
    set_cd_digital_playback(true);
  }

  std::string disc_file() const { return tree_.root().path("/disc.txt"); }
  void disc(const std::string& text) { tree_.write("/disc.txt", text); }

  // The handle is kept in drive_, which request uses by default and the destructor closes; a
  // failed open is reported and leaves the handle at 0.
  HFILE open_drive(const char* name = "D:") {
    HFILE h = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen(name, &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, 0xA0C0, nullptr), NO_ERROR);
    return drive_ = h;
  }

  // One request; data receives data_size bytes of answer.
  APIRET request(ULONG category, ULONG function, Bytes params, Bytes* data = nullptr, ULONG data_size = 0,
                 HFILE handle = 0) {
    if (!handle) handle = drive_;
    ULONG params_len = ULONG(params.size()), data_len = data_size;
    // Fills the answer with 0xEE first, so bytes the drive leaves unwritten show up in the
    // comparisons instead of reading as zero.
    if (data) data->assign(data_size, 0xEE);
    // Empty params go as a null pointer with length 0; the lengths passed back through params_len
    // and data_len are not checked here.
    return DosDevIOCtl(handle, category, function, params.empty() ? nullptr : params.data(), params_len, &params_len,
                       data ? data->data() : nullptr, data_size, data ? &data_len : nullptr);
  }
  // Disk requests go through handle -1, not through an opened drive, and carry a command byte
  // followed by the drive number as two little-endian bytes; 3 is D:, as the driver's drive list
  // shows.
  APIRET disk(ULONG function, uint8_t command, uint16_t drive, Bytes* data = nullptr, ULONG data_size = 0) {
    return request(CD_CATEGORY_DISK, function, {command, uint8_t(drive), uint8_t(drive >> 8)}, data, data_size,
                   static_cast<HFILE>(-1));
  }
  // Asks about drive 3, D:, with command 0, and reads the presence bit from the first of the two
  // answer bytes.
  bool media() {
    Bytes status;
    EXPECT_EQ(disk(CD_DISK_MEDIA_STATUS, 0, 3, &status, 2), NO_ERROR);
    return status[0] & CD_MEDIA_PRESENT;
  }
  // The drive status is a 32-bit little-endian flag word, and only the audio-playing bit is looked
  // at.
  bool playing() {
    Bytes status;
    EXPECT_EQ(request(CD_CATEGORY_DRIVE, CD_DRIVE_STATUS, signed_packet(), &status, 4), NO_ERROR);
    return get32(status) & CD_STATUS_AUDIO_PLAYING;
  }
  uint32_t head() {
    Bytes at;
    EXPECT_EQ(request(CD_CATEGORY_DRIVE, CD_DRIVE_HEAD_LOCATION, signed_packet({1}), &at, 4), NO_ERROR);
    return get32(at);
  }
  APIRET play(uint32_t from, uint32_t to) { return request(CD_CATEGORY_AUDIO, CD_AUDIO_PLAY, addresses({from, to})); }
  void pass_ms(uint64_t ms) { tvx::testing::pass_ms(ms); }

  testing::ScopedHostTree tree_;
  // Time moves only when a test passes it, which is what makes the exact head positions below
  // possible.
  testing::ScopedManualClock clock_;
  // 0 means no drive is open; the destructor closes it only when it is set.
  HFILE drive_ = 0;
};

// The host's drive info lists sr1 and sr0. While TAVIX_CDROM is set they are ignored, and the
// simulated drive alone takes D:, the first letter after the fixed drives.
TEST_F(CdromDevices, LettersFollowTheFixedDrivesAndTheSimulatedDriveReplacesTheHostsDrives) {
  tree_.write("/proc/sys/dev/cdrom/info", "drive name:\t\tsr1\tsr0\n");
  Bytes list;
  HFILE driver = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen("CD-ROM2$", &driver, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  EXPECT_EQ(request(CD_CATEGORY_DRIVER, CD_DRIVER_LIST_DRIVES, {}, &list, 4, driver), NO_ERROR);
  EXPECT_EQ(list, (Bytes{1, 0, 3, 0}));  // one drive, D:
  const auto sim = cdrom_drive_names();
  ASSERT_EQ(sim.size(), 1u);
  EXPECT_EQ(sim[0].letter, 'D');
  EXPECT_EQ(sim[0].device, "sim:" + disc_file());

  // The drive list is worked out again on each request, so the same driver handle now sees the
  // host's two drives.
  unsetenv("TAVIX_CDROM");
  EXPECT_EQ(request(CD_CATEGORY_DRIVER, CD_DRIVER_LIST_DRIVES, {}, &list, 4, driver), NO_ERROR);
  // Two drives, the first of them number 3, D:.
  EXPECT_EQ(list, (Bytes{2, 0, 3, 0}));
  const auto host = cdrom_drive_names();
  ASSERT_EQ(host.size(), 2u);
  // E:, the second letter, is /dev/sr1, although the info file names sr1 first.
  EXPECT_EQ(host[1].letter, 'E');
  EXPECT_EQ(host[1].device, "/dev/sr1");
  // A host drive that cannot be opened says so at once instead of waiting for it.
  HFILE h = 0;
  EXPECT_EQ(DosOpen("e:", &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, 0xA0C0, nullptr), ERROR_FILE_NOT_FOUND);
  Bytes status;
  // Drive number 4 is E:, and asking about it fails the same way as opening it.
  EXPECT_EQ(disk(CD_DISK_MEDIA_STATUS, 0, 4, &status, 2), ERROR_FILE_NOT_FOUND);
  // A letter that is no CD-ROM drive.
  EXPECT_EQ(DosOpen("F:", &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, 0xA0C0, nullptr), ERROR_INVALID_DRIVE);
  // 5 is F:, past the two host drives.
  EXPECT_EQ(disk(CD_DISK_MEDIA_STATUS, 0, 5, &status, 2), ERROR_INVALID_DRIVE);
  DosClose(driver);
}

// The media status follows the disc file each time it is asked: no file and a file without tracks
// both read as no disc.
TEST_F(CdromDevices, TheDiscFileInsertsAndRemovesTheDiscAndTheTrayHidesIt) {
  EXPECT_FALSE(media());  // no file
  disc("# blank\n");
  EXPECT_FALSE(media());
  disc("track 3:00 audio\n");
  EXPECT_TRUE(media());
  // Eject and load change only the tray; the disc file is untouched, and the disc shows again
  // after the load.
  EXPECT_EQ(disk(CD_DISK_EJECT_LOAD, CD_DISK_COMMAND_EJECT, 3), NO_ERROR);
  EXPECT_FALSE(media());
  EXPECT_EQ(disk(CD_DISK_EJECT_LOAD, CD_DISK_COMMAND_LOAD, 3), NO_ERROR);
  EXPECT_TRUE(media());

  // A disc whose table was read, replaced by another: out once, then the new one is in.
  open_drive();
  Bytes info;
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_DISC_INFO, signed_packet(), &info, 6), NO_ERROR);
  disc("track 3:00 audio\ntrack 1:00 audio\n");
  // The old table had been read on the open drive, so the changed file is reported once as no
  // disc, and the next status sees the new disc.
  EXPECT_FALSE(media());
  EXPECT_TRUE(media());
  // Removing the file counts as taking the disc out.
  std::remove(disc_file().c_str());
  EXPECT_FALSE(media());
}

// Starts: the data track at 0:02.00 (frame 150), then 150 + 0:10 = 900 frames (0:12.00), then 900
// + 4:00 = 18900 (4:12.00). The lead-out is 18900 + 3:30.50 = 34700 frames, 7:42.50.
TEST_F(CdromDevices, TableOfContentsInPackedAddresses) {
  disc("first 3\ntrack 0:10 data\ntrack 4:00 audio\ntrack 3:30.50 audio\n");
  open_drive();
  Bytes id, info, track;
  EXPECT_EQ(request(CD_CATEGORY_DRIVE, CD_DRIVE_IDENTIFY, signed_packet(), &id, 4), NO_ERROR);
  EXPECT_EQ(id, (Bytes{'C', 'D', '0', '1'}));
  // The answer is the first track, the last track and then the lead-out as a packed address: 3, 5
  // and 7:42.50 here.
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_DISC_INFO, signed_packet(), &info, 6), NO_ERROR);
  EXPECT_EQ(info[0], 3);
  EXPECT_EQ(info[1], 5);
  EXPECT_EQ(get32(info, 2), msf(7, 42, 50));
  const struct {
    uint8_t number;
    uint32_t start;
    uint8_t control;
  } expected[] = {{3, msf(0, 2, 0), CD_TRACK_DATA}, {4, msf(0, 12, 0), 0}, {5, msf(4, 12, 0), 0}};
  for (const auto& e : expected) {
    // Each track's answer is its packed start address followed by a control byte, which is
    // CD_TRACK_DATA for the data track and 0 for audio.
    EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_TRACK_INFO, signed_packet({e.number}), &track, 5), NO_ERROR);
    EXPECT_EQ(get32(track), e.start) << int(e.number);
    EXPECT_EQ(track[4], e.control) << int(e.number);
  }
  // Track 6 is past the last track, 5.
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_TRACK_INFO, signed_packet({6}), &track, 5), ERROR_INVALID_PARAMETER);
}

// Track 1 spans 0:02–0:12 and track 2 spans 0:12–0:22, so the lead-out is 0:22.00.
TEST_F(CdromDevices, APlayMovesWithTheClockPausesResumesAndEndsAtTheEndOfItsRange) {
  disc("track 0:10 audio\ntrack 0:10 audio\n");
  open_drive();
  Bytes info;
  ASSERT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_DISC_INFO, signed_packet(), &info, 6), NO_ERROR);
  // Nothing plays: stopping succeeds, resuming has nothing to resume, the head is where sought.
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_STOP, signed_packet()), NO_ERROR);
  EXPECT_NE(request(CD_CATEGORY_AUDIO, CD_AUDIO_RESUME, signed_packet()), NO_ERROR);
  EXPECT_EQ(request(CD_CATEGORY_DRIVE, CD_DRIVE_SEEK, addresses({msf(0, 12, 0)})), NO_ERROR);
  EXPECT_EQ(head(), msf(0, 12, 0));
  EXPECT_FALSE(playing());

  // 2400 ms at 75 frames per second is 180 frames, or 2.40 s, so 0:02.00 becomes 0:04.30.
  ASSERT_EQ(play(msf(0, 2, 0), msf(0, 12, 0)), NO_ERROR);
  EXPECT_TRUE(playing());
  pass_ms(2400);
  EXPECT_EQ(head(), msf(0, 4, 30));
  // Stopping keeps the position, so the 5000 ms that follow leave the head where it is, and the
  // resume goes on from 0:04.30.
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_STOP, signed_packet()), NO_ERROR);
  EXPECT_FALSE(playing());
  pass_ms(5000);
  EXPECT_EQ(head(), msf(0, 4, 30));
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_RESUME, signed_packet()), NO_ERROR);
  pass_ms(1000);
  EXPECT_EQ(head(), msf(0, 5, 30));
  // Ten more seconds pass the end of the range at 0:12.00; the play ends there, and the head stays
  // at the end rather than past it.
  pass_ms(10000);
  EXPECT_FALSE(playing());
  EXPECT_EQ(head(), msf(0, 12, 0));
  // A seek ends a play; the next one starts where it is told.
  ASSERT_EQ(play(msf(0, 12, 0), msf(0, 22, 0)), NO_ERROR);
  // Seeking during a play ends the play and puts the head at the sought address.
  EXPECT_EQ(request(CD_CATEGORY_DRIVE, CD_DRIVE_SEEK, addresses({msf(0, 2, 0)})), NO_ERROR);
  EXPECT_FALSE(playing());
  EXPECT_EQ(head(), msf(0, 2, 0));
}

// The disc has one track, 0:02–0:12, with the lead-out at 0:12.00, so 0:12.01 and 1:00.00 in the
// cases below are past it.
TEST_F(CdromDevices, BadPacketsAreRefusedAndChangeNothing) {
  disc("track 0:10 audio\n");
  open_drive();
  struct Case {
    const char* what;
    ULONG category, function;
    Bytes params;
    ULONG data_size;
    APIRET rc;
  };
  const Case cases[] = {
      {"no signature", CD_CATEGORY_DRIVE, CD_DRIVE_IDENTIFY, {'C', 'D', '0', '2'}, 4, ERROR_INVALID_PARAMETER},
      {"params cut short", CD_CATEGORY_DRIVE, CD_DRIVE_IDENTIFY, {'C', 'D'}, 4, ERROR_INVALID_PARAMETER},
      {"no room for the answer", CD_CATEGORY_AUDIO, CD_AUDIO_DISC_INFO, signed_packet(), 5, ERROR_INVALID_PARAMETER},
      {"sector addressing", CD_CATEGORY_DRIVE, CD_DRIVE_SEEK, {'C', 'D', '0', '1', 0, 0, 0, 0, 0}, 0,
       ERROR_INVALID_PARAMETER},
      {"second 60", CD_CATEGORY_DRIVE, CD_DRIVE_SEEK, addresses({msf(0, 60, 0)}), 0, ERROR_INVALID_PARAMETER},
      {"frame 75", CD_CATEGORY_AUDIO, CD_AUDIO_PLAY, addresses({msf(0, 2, 75), msf(0, 5, 0)}), 0,
       ERROR_INVALID_PARAMETER},
      {"play without an end", CD_CATEGORY_AUDIO, CD_AUDIO_PLAY, addresses({msf(0, 2, 0)}), 0, ERROR_INVALID_PARAMETER},
      {"play backwards", CD_CATEGORY_AUDIO, CD_AUDIO_PLAY, addresses({msf(0, 5, 0), msf(0, 2, 0)}), 0,
       ERROR_INVALID_PARAMETER},
      {"play past the lead-out", CD_CATEGORY_AUDIO, CD_AUDIO_PLAY, addresses({msf(0, 2, 0), msf(0, 12, 1)}), 0,
       ERROR_INVALID_PARAMETER},
      {"seek past the lead-out", CD_CATEGORY_DRIVE, CD_DRIVE_SEEK, addresses({msf(1, 0, 0)}), 0,
       ERROR_INVALID_PARAMETER},
      {"unknown function", CD_CATEGORY_AUDIO, 0x77, signed_packet(), 0, ERROR_INVALID_FUNCTION},
      {"another category", 0x0C, 0x60, signed_packet(), 0, ERROR_INVALID_CATEGORY},
  };
  Bytes info;
  ASSERT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_DISC_INFO, signed_packet(), &info, 6), NO_ERROR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data;
    // No answer buffer is passed when a case asks for none.
    EXPECT_EQ(request(c.category, c.function, c.params, c.data_size ? &data : nullptr, c.data_size), c.rc);
  }
  // The head is still at 0, where no seek or play has put it, so none of the refused seeks or
  // plays took effect.
  EXPECT_FALSE(playing());
  EXPECT_EQ(head(), 0u);
  Bytes status;
  // Media status takes only command 0, and eject/load only its two commands. A two-byte packet
  // lacks the high byte of the drive number and is refused too.
  EXPECT_EQ(disk(CD_DISK_MEDIA_STATUS, 1, 3, &status, 2), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(disk(CD_DISK_EJECT_LOAD, 7, 3), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(request(CD_CATEGORY_DISK, CD_DISK_MEDIA_STATUS, {0, 3}, &status, 2, HFILE(-1)), ERROR_INVALID_PARAMETER);
  // None of the refused disk requests ejected the disc.
  EXPECT_TRUE(media());
}

// Frequency of the left channel of raw stereo 16-bit audio, from its rising zero crossings.
double tone_hz(const std::string& raw) {
  // Samples interleave left and right as 16-bit values, four bytes per stereo pair, so the left
  // sample of pair i is s[2*i]; a trailing partial pair is ignored.
  const auto* s = reinterpret_cast<const int16_t*>(raw.data());
  const size_t pairs = raw.size() / 4;
  size_t rises = 0, first = 0, last = 0;
  for (size_t i = 1; i < pairs; ++i) {
    // A rise is a left sample below zero followed by one at or above zero; first and last keep the
    // pair indexes of the first and last rises.
    if (s[2 * (i - 1)] < 0 && s[2 * i] >= 0) {
      if (!rises++) first = i;
      last = i;
    }
  }
  // The rises − 1 whole cycles between the first and last rise span last − first samples at 44100
  // per second: 11 rises over 100 samples give 10 × 44100 / 100 = 4410 Hz. Fewer than two rises
  // give 0.
  return rises < 2 ? 0 : (rises - 1) * 44100.0 / double(last - first);
}

std::string read_all(const std::string& path) {
  // A file that cannot be opened gives an empty string, and the last check of the digital playback
  // test relies on this.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Time passing as it does for a play: the feeder wakes every 200 ms and finds only that much
// due (a longer step finds it late, and it skips what was due).
void play_ms(uint64_t ms) {
  // Passes time in whole 200 ms steps, so a length that is not a multiple of 200 is rounded up.
  for (uint64_t t = 0; t < ms; t += 200) tvx::testing::pass_ms(200);
}

TEST_F(CdromDevices, DigitalPlaybackPlaysTheTrackThroughTheSoundOutputAndFollowsTheClock) {
  disc("track 0:10 audio\ntrack 0:10 audio\n");
  open_drive();
  Bytes info;
  ASSERT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_DISC_INFO, signed_packet(), &info, 6), NO_ERROR);
  // Turned on after the disc table was read and before the play, so this play feeds the sound
  // output.
  set_cd_digital_playback(true);
  ASSERT_EQ(play(msf(0, 12, 0), msf(0, 22, 0)), NO_ERROR);  // track 2
  // Lets the playback start before any time is passed.
  tvx::testing::settle();
  EXPECT_TRUE(playing());
  play_ms(2000);
  // 2000 ms from 0:12.00 is exactly 0:14.00.
  EXPECT_EQ(head(), msf(0, 14, 0));
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_STOP, signed_packet()), NO_ERROR);
  // A single 3000 ms step while stopped; the head must stay at 0:14.00.
  pass_ms(3000);
  EXPECT_FALSE(playing());
  EXPECT_EQ(head(), msf(0, 14, 0));
  EXPECT_EQ(request(CD_CATEGORY_AUDIO, CD_AUDIO_RESUME, signed_packet()), NO_ERROR);
  tvx::testing::settle();
  play_ms(8000);  // to the end of the range: the play is over and the output closed
  EXPECT_FALSE(playing());
  EXPECT_EQ(head(), msf(0, 22, 0));

  const std::string raw = read_all(tree_.root().path("/out.raw"));
  // About the ten seconds of track 2, written ahead by no more than a fraction of a second.
  EXPECT_GE(raw.size(), 10 * 44100 * 4u);
  EXPECT_LE(raw.size(), 11 * 44100 * 4u);
  // The tone must be within 2 Hz of the one the simulated disc gives track 2.
  EXPECT_NEAR(tone_hz(raw), cd::sim_tone_hz(2), 2.0);

  // With digital playback off the drive plays on its own: the head moves, nothing is written.
  set_cd_digital_playback(false);
  // Removed so that any output from the next play would show up as a new file.
  std::remove(tree_.root().path("/out.raw").c_str());
  ASSERT_EQ(play(msf(0, 2, 0), msf(0, 12, 0)), NO_ERROR);
  pass_ms(1000);
  // One second on from 0:02.00.
  EXPECT_EQ(head(), msf(0, 3, 0));
  EXPECT_TRUE(read_all(tree_.root().path("/out.raw")).empty());
}

}  // namespace
}  // namespace tvx::dos
