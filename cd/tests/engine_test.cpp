// The player engine on the simulated drive and the manual clock: its passes run as plain
// functions here (one wake-up each), except in the test of the thread itself. A recording
// window stands for the player's window.
#include "cd/engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "cd/tests/sim_drive.h"
#include "platform/dos/dos.h"
#include "platform/testing/settle.h"

namespace tvx::cd {
namespace {

struct RecordingWindow final : PlayerWindow {
  void rebuild_play_menu(bool empty) override { menus.push_back(empty); }
  void repaint_all() override { ++all; }
  void repaint_digits() override { ++digits; }
  void repaint_text() override { ++text; }
  std::vector<bool> menus;  // true: emptied
  int all = 0, digits = 0, text = 0;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player_.set_window(&window_);
    player_.use_drive(sim_.letter());
  }
  // One wake-up of the player thread after ms of time (a digital playback's feeder, when
  // there is one, done with what it had to do before and after).
  DriveView wake(uint64_t after_ms = 0) {
    tvx::testing::settle();
    desktop_.clock().advance_ms(after_ms);
    player_.pass();
    tvx::testing::settle();
    return player_.view();
  }
  int track_number() {
    const DriveView v = player_.view();
    return v.current() ? v.current()->number : -1;
  }

  tvx::testing::VirtualDesktop desktop_;
  testing::SimulatedDrive sim_;
  RecordingWindow window_;
  Player player_;
};

TEST_F(EngineTest, AnInsertedDiscPlaysWithinOnePollingIntervalAndPollsFastWhilePlaying) {
  EXPECT_EQ(wake().state, NoDisc);
  EXPECT_EQ(player_.poll_divider(), 4);
  sim_.insert("track 1:00 audio\ntrack 1:00 audio\n");
  EXPECT_EQ(wake(2000).state, Ready);  // inserted, and the play asked for
  EXPECT_EQ(player_.poll_divider(), 1);
  ASSERT_FALSE(window_.menus.empty());
  EXPECT_FALSE(window_.menus.back());
  EXPECT_EQ(wake(250).state, Playing);
  EXPECT_EQ(player_.poll_divider(), 1);
  const int digits = window_.digits;
  wake(500);  // 00:02.56: within the same second, nothing to repaint
  EXPECT_EQ(window_.digits, digits);
  wake(500);  // 00:03.18
  EXPECT_EQ(window_.digits, digits + 1);
}

TEST_F(EngineTest, WithoutAutoplayOrAudioTheDiscWaitsAndPollsSlowly) {
  player_.set_autoplay(false);
  sim_.insert("track 1:00 audio\n");
  EXPECT_EQ(wake().state, Ready);
  EXPECT_EQ(player_.poll_divider(), 2);
  EXPECT_EQ(wake(1000).state, Ready);

  player_.set_autoplay(true);
  sim_.insert("track 10:00 data\n");  // another disc: out once, then in
  EXPECT_EQ(wake(1000).state, NoDisc);
  EXPECT_EQ(wake(2000).state, Ready);
  EXPECT_TRUE(player_.view().tracks.empty());
  EXPECT_EQ(player_.poll_divider(), 4);
  EXPECT_TRUE(window_.menus.back());  // the Play submenu stays empty
}

TEST_F(EngineTest, OnlyTheLastOfTwoCommandsIsCarriedOutAndALateCommandWaitsForTheNextWakeUp) {
  player_.set_autoplay(false);
  sim_.insert("track 1:00 audio\n");
  wake();
  player_.post_command(CmdPlay);
  player_.post_command(CmdEject);
  EXPECT_EQ(wake(1000).state, Ejected);
  EXPECT_EQ(player_.poll_divider(), 4);
  EXPECT_TRUE(window_.menus.back());
  player_.post_command(CmdLoad);
  EXPECT_EQ(wake(2000).state, Ready);  // loaded, and the same wake-up's poll finds the disc
}

TEST_F(EngineTest, PauseAndResumeKeepThePlaceAndStopRewindsToTheFirstAudioTrack) {
  sim_.insert("track 0:40 data\ntrack 1:00 audio\ntrack 1:00 audio\n");
  wake();
  wake(500);
  player_.post_command(CmdNext);
  EXPECT_EQ(wake(3000).state, Playing);
  EXPECT_EQ(track_number(), 3);
  wake(1000);
  EXPECT_EQ(wake(1000).position, msf(1, 44, 0));
  player_.post_command(CmdPause);
  DriveView v = wake();
  EXPECT_EQ(v.state, Paused);
  EXPECT_EQ(player_.poll_divider(), 2);
  EXPECT_EQ(wake(60000).position, msf(1, 44, 0));
  player_.post_command(CmdResume);
  v = wake();
  EXPECT_EQ(v.state, Playing);
  EXPECT_EQ(v.position, msf(1, 44, 0));
  EXPECT_EQ(wake(1000).position, msf(1, 45, 0));
  player_.post_command(CmdStop);
  v = wake(500);
  EXPECT_EQ(v.state, Ready);
  EXPECT_EQ(v.position, msf(0, 42, 0));
  EXPECT_EQ(player_.poll_divider(), 2);
}

TEST_F(EngineTest, AtTheEndOfTheDiscEachTrackOrderGoesOnItsOwnWay) {
  struct Case {
    const char* what;
    int order;
    int8_t state;    // after the end and one more wake-up
    int track;       // the track then
    int divider;
  };
  const Case cases[] = {
      {"normal: rewound and ready", NormalOrder, Ready, 1, 2},
      {"loop disc: from the first track again", LoopDisc, Playing, 1, 1},
      {"rewind only: ready, still polled fast", RewindOnly, Ready, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim_.remove();
    wake(1000);
    player_.set_track_order(c.order);
    sim_.insert("track 0:30 audio\ntrack 0:20 audio\n");
    wake(1000);
    EXPECT_EQ(wake(500).state, Playing);
    wake(40000);  // past the middle
    EXPECT_EQ(track_number(), 2);
    wake(20000);  // the end
    const DriveView v = wake(500);
    EXPECT_EQ(v.state, c.state);
    EXPECT_EQ(track_number(), c.track);
    EXPECT_EQ(player_.poll_divider(), c.divider);
  }
}

TEST_F(EngineTest, RandomOrderPlaysEveryTrackOnceBeforeAnyAgain) {
  player_.set_track_order(RandomOrder);
  sim_.insert("track 0:10 audio\ntrack 0:10 data\ntrack 0:10 audio\ntrack 0:10 audio\ntrack 0:10 audio\n");
  wake();
  EXPECT_EQ(wake(500).state, Playing);
  std::vector<int> heard;
  for (int round = 0; round < 3; ++round) {
    std::set<int> this_round;
    for (int n = 0; n < 4; ++n) {
      heard.push_back(track_number());
      this_round.insert(track_number());
      wake(10500);  // one track, single: the play ends and the next is chosen
      EXPECT_EQ(wake(500).state, Playing);
    }
    EXPECT_EQ(this_round, (std::set<int>{1, 3, 4, 5})) << "round " << round;
  }
  for (size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << i;
}

TEST_F(EngineTest, RandomOrderWithOneAudioTrackPlaysItAgainAndAgain) {
  player_.set_track_order(RandomOrder);
  sim_.insert("track 0:10 data\ntrack 0:05 audio\n");
  wake();
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(wake(500).state, Playing);
    EXPECT_EQ(track_number(), 2);
    wake(5000);
  }
}

TEST_F(EngineTest, ADiscTakenOutWhilePlayingSlowsThePollsAndEmptiesTheMenu) {
  sim_.insert("track 1:00 audio\n");
  wake();
  EXPECT_EQ(wake(500).state, Playing);
  sim_.remove();
  EXPECT_EQ(wake(500).state, NoDisc);
  EXPECT_EQ(player_.poll_divider(), 4);
  EXPECT_TRUE(window_.menus.back());
  EXPECT_TRUE(player_.view().tracks.empty());
}

TEST_F(EngineTest, DigitalPlaybackLeavesTheEngineAsItWas) {
  tvx::dos::set_cd_digital_playback(true);
  sim_.insert("track 0:03 audio\ntrack 0:02 audio\n");
  wake();
  EXPECT_EQ(wake(500).state, Playing);
  for (int i = 0; i < 20; ++i) {
    tvx::testing::pass_ms(200);
    player_.pass();
  }
  EXPECT_EQ(track_number(), 2);
  EXPECT_EQ(player_.view().position, msf(0, 6, 7));  // as the first poll in that second found it, 4.1 s in
  for (int i = 0; i < 8; ++i) {
    tvx::testing::pass_ms(200);
    player_.pass();
  }
  EXPECT_EQ(player_.view().state, Ready);  // ended and rewound
  EXPECT_EQ(player_.view().position, msf(0, 2, 0));
}

TEST_F(EngineTest, TheThreadWakesForEachCommandAndEveryDividerTicks) {
  player_.set_autoplay(false);
  ASSERT_EQ(player_.create_semaphore(getpid()), NO_ERROR);
  HEV named = NULLHANDLE;  // one semaphore per process id: a second copy cannot take this one
  EXPECT_EQ(DosCreateEventSem(("\\SEM32\\TVXCD_EVT" + std::to_string(getpid())).c_str(), &named, 0, FALSE),
            ERROR_DUPLICATE_NAME);
  ASSERT_EQ(player_.start_thread(), NO_ERROR);
  tvx::testing::settle();
  sim_.insert("track 1:00 audio\n");
  for (int tick = 0; tick < 3; ++tick) player_.tick();
  tvx::testing::settle();
  EXPECT_EQ(player_.view().state, NoDisc);
  player_.tick();  // the fourth
  tvx::testing::settle();
  EXPECT_EQ(player_.view().state, Ready);
  player_.post_command(CmdPlay);
  tvx::testing::settle();
  player_.tick();
  player_.tick();
  tvx::testing::settle();
  EXPECT_EQ(player_.view().state, Playing);
  player_.stop_running();
  player_.stop();
}

}  // namespace
}  // namespace tvx::cd
