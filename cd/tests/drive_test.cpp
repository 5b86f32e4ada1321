// The drive record and its operations on the simulated drive and the manual clock: the
// table of contents, polling, plays and track steps, eject and load, and the failures a
// driver can bring (through the device seam: a drive whose requests a test filters).
#include "cd/drive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "cd/drive_io.h"
#include "cd/tests/sim_drive.h"
#include "platform/dos/cdrom.h"
#include "platform/dos/devices.h"
#include "platform/testing/settle.h"

namespace tvx::cd {
namespace {

using tvx::dos::Device;

// The drive letter's requests pass through `answer` first, which may answer one itself
// (returning true) and leaves the others to the real drive.
class FilteredDrive {
 public:
  using Answer = std::function<bool(ULONG category, ULONG function, const BYTE* params, BYTE* data, APIRET* rc)>;

  FilteredDrive(char letter, Answer answer) : name_{letter, ':', 0}, answer_(std::move(answer)) {
    previous_ = tvx::dos::register_device(name_, [this](ULONG flags, ULONG mode, std::unique_ptr<Device>* device) {
      std::unique_ptr<Device> real;
      if (const APIRET rc = previous_(flags, mode, &real)) return rc;
      *device = std::make_unique<Filtered>(std::move(real), answer_);
      return APIRET(NO_ERROR);
    });
  }
  ~FilteredDrive() { tvx::dos::register_device(name_, previous_); }

 private:
  class Filtered final : public Device {
   public:
    Filtered(std::unique_ptr<Device> real, Answer answer) : real_(std::move(real)), answer_(std::move(answer)) {}
    APIRET ioctl(ULONG category, ULONG function, void* params, ULONG params_max, ULONG* params_len, void* data,
                 ULONG data_max, ULONG* data_len) override {
      APIRET rc = NO_ERROR;
      if (answer_(category, function, static_cast<BYTE*>(params), static_cast<BYTE*>(data), &rc)) return rc;
      return real_->ioctl(category, function, params, params_max, params_len, data, data_max, data_len);
    }

   private:
    std::unique_ptr<Device> real_;
    Answer answer_;
  };

  char name_[3];
  Answer answer_;
  tvx::dos::DeviceOpener previous_;
};

class DriveTest : public ::testing::Test {
 protected:
  CdDrive& open(const std::string& disc) {
    sim_.insert(disc);
    drive_ = std::make_unique<CdDrive>(sim_.letter());
    EXPECT_EQ(drive_->PollDrive(), DiscInserted);
    return *drive_;
  }
  void after_ms(uint64_t ms) { desktop_.clock().advance_ms(ms); }
  MsfAddress head() {
    MsfAddress at = 0;
    EXPECT_EQ(io::head_location(drive_->handle, &at), NO_ERROR);
    return at;
  }

  tvx::testing::VirtualDesktop desktop_;
  testing::SimulatedDrive sim_;
  std::unique_ptr<CdDrive> drive_;
};

TEST(CdDriveRecord, ALetterInLowerCaseNamesTheSameDrive) {
  EXPECT_EQ(CdDrive('e').drive, 4);
  EXPECT_EQ(CdDrive('E').drive, 4);
  const CdDrive fresh('g');
  EXPECT_EQ(fresh.state, NoDisc);
  EXPECT_EQ(fresh.handle, 0u);
  EXPECT_EQ(fresh.track, -1);
  EXPECT_EQ(fresh.count, 0);
}

TEST_F(DriveTest, QueryCdromDrivesCountsTheSimulatedDriveAndIsZeroWithoutTheDriver) {
  CdromDrives drives;
  EXPECT_EQ(QueryCdromDrives(drives), 1);
  EXPECT_EQ('A' + drives.first, sim_.letter());
  const auto driver = tvx::dos::register_device("CD-ROM2$", {});
  CdromDrives untouched{7, 9};
  EXPECT_EQ(QueryCdromDrives(untouched), 0);
  EXPECT_EQ(untouched.count, 7);
  EXPECT_EQ(untouched.first, 9);
  tvx::dos::register_device("CD-ROM2$", driver);
}

TEST_F(DriveTest, DataTracksFirstAndLastStayInTheTableAndAreNeverPlayed) {
  CdDrive& d = open("track 0:20 data\ntrack 0:30 audio\ntrack 0:40 audio\ntrack 0:10 audio\ntrack 1:00 data\n");
  ASSERT_EQ(d.count, 5);
  const MsfAddress starts[] = {msf(0, 2, 0), msf(0, 22, 0), msf(0, 52, 0), msf(1, 32, 0), msf(1, 42, 0)};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.tracks[i].number, i + 1);
    EXPECT_EQ(d.tracks[i].start, starts[i]);
    EXPECT_EQ(d.tracks[i].end, i < 4 ? starts[i + 1] : msf(2, 42, 0));
    EXPECT_EQ(d.tracks[i].audio, i == 0 || i == 4 ? 0 : 1);
  }
  // Opened at the first audio track, ready.
  EXPECT_EQ(d.state, Ready);
  EXPECT_EQ(d.position, starts[1]);
  EXPECT_EQ(d.track, 1);
  // Played to the end of the last audio entry, not into the data track after it.
  ASSERT_EQ(d.GotoTrack(3, 0), 0);
  ASSERT_EQ(d.Play(0), 0);
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  after_ms(20000);
  EXPECT_EQ(d.PollDrive(), PlayEnded);
  EXPECT_EQ(head(), starts[4]);
  // Steps wrap over the data entries.
  EXPECT_EQ(d.NextTrack(0), 0);
  EXPECT_EQ(d.track, 1);
  EXPECT_EQ(d.PreviousTrack(0), 0);
  EXPECT_EQ(d.track, 3);
  EXPECT_EQ(d.GotoTrack(4, 0), 0);  // a data entry passes the choice on, wrapping
  EXPECT_EQ(d.track, 1);
}

TEST_F(DriveTest, ADiscWithoutAudioStaysKnownButClosedUntilItIsRemoved) {
  CdDrive& d = open("track 10:00 data\n");
  EXPECT_EQ(d.handle, 0u);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.state, Ready);
  EXPECT_EQ(d.PollDrive(), NoChange);
  EXPECT_EQ(d.PollDrive(), NoChange);
  EXPECT_EQ(d.Play(0), -1);  // no handle: nothing happens
  sim_.remove();
  EXPECT_EQ(d.PollDrive(), DiscRemoved);
  EXPECT_EQ(d.state, NoDisc);
}

TEST_F(DriveTest, PollsReportWholeSecondsAndTrackChangesOnly) {
  CdDrive& d = open("track 0:02 audio\ntrack 0:05 audio\n");
  ASSERT_EQ(d.Play(0), 0);
  EXPECT_EQ(d.state, Ready);  // a play request changes no state; the poll does
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  EXPECT_EQ(d.state, Playing);
  after_ms(400);  // frames only
  EXPECT_EQ(d.PollDrive(), NoChange);
  after_ms(700);
  EXPECT_EQ(d.PollDrive(), SecondChanged);
  EXPECT_EQ(d.position, msf(0, 3, 7));
  after_ms(1000);
  EXPECT_EQ(d.PollDrive(), TrackChanged);
  EXPECT_EQ(d.track, 1);
  after_ms(5000);
  EXPECT_EQ(d.PollDrive(), PlayEnded);
  EXPECT_EQ(d.state, Ready);
  EXPECT_EQ(d.PollDrive(), NoChange);
}

TEST_F(DriveTest, PauseStopAndResumeAndAPlayResumedElsewhere) {
  CdDrive& d = open("track 0:30 data\ntrack 1:00 audio\ntrack 1:00 audio\n");
  ASSERT_EQ(d.GotoTrack(2, 0), 0);
  ASSERT_EQ(d.Play(0), 0);
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  after_ms(3000);
  EXPECT_EQ(d.PollDrive(), SecondChanged);
  ASSERT_EQ(d.Pause(), 0);
  EXPECT_EQ(d.state, Paused);
  after_ms(5000);
  EXPECT_EQ(d.PollDrive(), NoChange);  // a paused drive stays paused
  EXPECT_EQ(head(), msf(1, 35, 0));
  // Resumed without a state change; the poll finds it playing again.
  ASSERT_EQ(d.Resume(), 0);
  EXPECT_EQ(d.state, Paused);
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  after_ms(1000);
  EXPECT_EQ(d.PollDrive(), SecondChanged);
  EXPECT_EQ(d.position, msf(1, 36, 0));
  // Stop rewinds to the first audio track.
  ASSERT_EQ(d.Stop(), 0);
  EXPECT_EQ(d.state, Ready);
  EXPECT_EQ(d.position, msf(0, 32, 0));
  EXPECT_EQ(d.track, 1);
  EXPECT_EQ(d.PollDrive(), NoChange);
}

TEST_F(DriveTest, GotoTrackSeeksAndKeepsPlayingOnlyWhatPlayed) {
  CdDrive& d = open("track 1:00 audio\ntrack 1:00 audio\ntrack 1:00 audio\n");
  ASSERT_EQ(d.GotoTrack(2, 0), 0);  // Ready: only a seek
  EXPECT_EQ(d.state, Ready);
  EXPECT_EQ(d.position, msf(2, 2, 0));
  EXPECT_EQ(d.PollDrive(), NoChange);
  ASSERT_EQ(d.Play(0), 0);
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  ASSERT_EQ(d.Pause(), 0);
  ASSERT_EQ(d.GotoTrack(1, 0), 0);  // Paused: seeks and is ready
  EXPECT_EQ(d.state, Ready);
  EXPECT_EQ(d.PollDrive(), NoChange);
  ASSERT_EQ(d.Play(0), 0);
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  ASSERT_EQ(d.GotoTrack(0, 1), 0);  // Playing: plays on from there, one track
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  after_ms(61000);
  EXPECT_EQ(d.PollDrive(), PlayEnded);
  EXPECT_EQ(head(), msf(1, 2, 0));
}

TEST_F(DriveTest, EjectLoadAndADiscTakenOutWhilePlaying) {
  CdDrive& d = open("track 1:00 audio\n");
  ASSERT_EQ(d.Play(0), 0);
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  ASSERT_EQ(d.Eject(), 0);
  EXPECT_EQ(d.state, Ejected);
  EXPECT_EQ(d.handle, 0u);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.PollDrive(), NoChange);  // the tray is open
  ASSERT_EQ(d.LoadTray(), 0);
  EXPECT_EQ(d.state, NoDisc);
  EXPECT_EQ(d.PollDrive(), DiscInserted);
  ASSERT_EQ(d.Play(0), 0);
  EXPECT_EQ(d.PollDrive(), PlayStarted);
  sim_.remove();
  EXPECT_EQ(d.PollDrive(), DiscRemoved);
  EXPECT_EQ(d.state, NoDisc);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.handle, 0u);
}

TEST_F(DriveTest, ADriverThatIsNoCdromDriverNeverOpensAndEveryPollTriesAgain) {
  sim_.insert("track 1:00 audio\n");
  CdDrive d(sim_.letter());
  {
    FilteredDrive stranger(sim_.letter(), [](ULONG category, ULONG function, const BYTE*, BYTE* data, APIRET* rc) {
      if (category != CD_CATEGORY_DRIVE || function != CD_DRIVE_IDENTIFY) return false;
      std::memcpy(data, "XD99", 4);
      *rc = NO_ERROR;
      return true;
    });
    EXPECT_EQ(d.OpenDisc(), -1);
    EXPECT_EQ(d.state, NoDisc);
    EXPECT_EQ(d.handle, 0u);
    EXPECT_EQ(d.PollDrive(), NoChange);
  }
  EXPECT_EQ(d.PollDrive(), DiscInserted);
}

TEST_F(DriveTest, AnEntryWhoseRequestFailsBecomesAnEmptyDataEntry) {
  sim_.insert("track 1:00 audio\ntrack 1:00 audio\ntrack 1:00 audio\n");
  FilteredDrive scratched(sim_.letter(), [](ULONG category, ULONG function, const BYTE* params, BYTE*, APIRET* rc) {
    if (category != CD_CATEGORY_AUDIO || function != CD_AUDIO_TRACK_INFO || params[4] != 2) return false;
    *rc = ERROR_GEN_FAILURE;
    return true;
  });
  CdDrive d(sim_.letter());
  ASSERT_EQ(d.OpenDisc(), 0);
  ASSERT_EQ(d.count, 3);
  EXPECT_EQ(d.tracks[0].end, msf(2, 2, 0));  // reaches the next known start
  EXPECT_EQ(d.tracks[1].audio, 0);
  EXPECT_EQ(d.tracks[1].start, msf(2, 2, 0));
  EXPECT_EQ(d.tracks[1].end, msf(2, 2, 0));
  EXPECT_EQ(d.tracks[2].start, msf(2, 2, 0));
  EXPECT_EQ(d.NextTrack(0), 0);
  EXPECT_EQ(d.track, 2);
}

}  // namespace
}  // namespace tvx::cd
