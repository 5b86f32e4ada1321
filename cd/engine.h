// The player thread and what the window thread shares with it. The window thread never
// touches the drive: it stores a command (one slot, the last one wins) and posts the player
// semaphore; its 500 ms timer posts the same semaphore every one, two or four ticks, at the
// rate the engine chose. The player thread takes the command, polls the drive, follows the
// track order and asks the window to repaint. Start reading at Player::pass().
//
// Threads: only the player thread runs drive operations, under drive_mutex_, except the
// window thread's pause_and_close() at shut-down. After each pass the player thread copies
// what the window shows into a view (view()), which the window thread reads; its requests to
// the window (PlayerWindow) are made after the drive is released, so that a window thread
// waiting for the drive can never hold it up. A pass runs as a plain function in tests.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "cd/drive.h"
#include "platform/base/types.h"

namespace tvx::cd {

enum Command : uint8_t {
  CmdPlay = 1,
  CmdStop = 2,
  CmdPause = 3,
  CmdResume = 4,
  CmdEject = 5,
  CmdLoad = 6,
  CmdNext = 7,
  CmdPrevious = 8,
  CmdGoto = 9,
};

enum TrackOrder : int { NormalOrder = 0, LoopDisc = 1, RandomOrder = 2, RewindOnly = 3 };

// What the window shows of the drive, as of the player thread's last pass.
struct DriveView {
  char letter = 'D';
  int8_t state = NoDisc;
  MsfAddress position = 0;
  int16_t track = -1;
  std::vector<CdTrack> tracks;

  const CdTrack* current() const { return track >= 0 && track < int(tracks.size()) ? &tracks[size_t(track)] : nullptr; }
};

// What the player thread asks of the window, on the player thread: implementations post.
class PlayerWindow {
 public:
  virtual ~PlayerWindow() = default;
  virtual void rebuild_play_menu(bool empty) = 0;  // from the view's table, or emptied
  virtual void repaint_all() = 0;                  // button faces from the state, the whole frame
  virtual void repaint_digits() = 0;
  virtual void repaint_text() = 0;
};

// The index the random order draws from r (0..32767) for a table of count entries: always
// below count.
int random_index(int r, int count);

class Player {
 public:
  Player() = default;
  ~Player();  // stop()
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Start-up: the semaphore "\SEM32\TVXCD_EVT<pid>", created reset, then the player thread
  // (8 KB of stack asked for). The first failing code is returned.
  APIRET create_semaphore(PID pid);
  APIRET start_thread();
  void set_window(PlayerWindow* window) { window_.store(window); }

  // ---- The window thread ----
  // Stores the command (and for CmdGoto first the target track) and posts the semaphore.
  void post_command(uint8_t code, int target = 0);
  // The 500 ms timer tick: posts the semaphore every poll-divider ticks.
  void tick();
  // The drive from now on: the record for letter replaces the current one (closed without
  // stopping its play) at the player thread's next wake-up, which polls it.
  void use_drive(char letter);
  DriveView view() const;
  void set_track_order(int order) { order_.store(order & 3); }
  int track_order() const { return order_.load(); }
  void set_autoplay(bool on) { autoplay_.store(on); }
  bool autoplay() const { return autoplay_.load(); }
  int poll_divider() const { return divider_.load(); }
  // The window is going: the thread does nothing more after its next wake-up.
  void stop_running() { running_.store(false); }
  // Shut-down: stops the audio and closes the drive, so the disc stops with the player.
  void pause_and_close();
  // Closes the semaphore, which ends the thread at its wait, and waits for it.
  void stop();

  // ---- The player thread ----
  // One wake-up's work: the pending drive, the pending command, one poll, the repaints.
  void pass();
  // Random order: the audio entries already played this round (tests).
  std::vector<int> played_this_round() const;

 private:
  static void thread_main(PVOID player);
  // The command's drive operation and its effects; what to repaint and rebuild goes to marks.
  struct Marks {
    bool all = false, digits = false, text = false, menu = false, menu_empty = false;
  };
  void carry_out(uint8_t command, Marks& marks);
  void after_poll(int result, Marks& marks);
  // Random order after the play of entry `ended` ended: the next track not heard this round.
  void play_random(int ended);
  void publish_view();
  int single() const { return order_.load() == RandomOrder ? 1 : 0; }

  HEV sem_ = NULLHANDLE;
  TID tid_ = 0;
  std::atomic<PlayerWindow*> window_{nullptr};
  std::atomic<uint8_t> command_{0};
  std::atomic<int> target_{0};
  std::atomic<int> divider_{4};
  int ticks_ = 0;  // the window thread's
  std::atomic<bool> running_{true};
  std::atomic<int> order_{NormalOrder};
  std::atomic<bool> autoplay_{true};
  std::atomic<char> next_drive_{0};

  std::mutex drive_mutex_;
  std::unique_ptr<CdDrive> drive_;
  std::vector<bool> played_;  // random order: entries played this round

  mutable std::mutex view_mutex_;
  DriveView view_;
};

}  // namespace tvx::cd
