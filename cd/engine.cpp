// The player thread; see engine.h.
#include "cd/engine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos.h"

namespace tvx::cd {
namespace {

constexpr ULONG kStackBytes = 8 * 1024;
// The process id is appended to this name, so each process gets its own semaphore; pid 42 gives
// "\SEM32\TVXCD_EVT42".
constexpr const char* kSemaphoreName = "\\SEM32\\TVXCD_EVT";

}  // namespace

int random_index(int r, int count) {
  // The single-precision number nearest 1/32767 lies just below it, so r = 32767 stays below count.
  constexpr float kScale = 3.0518509e-5f;
  // The product is taken in double and truncated: r = 16384 with count = 10 gives about 5.0002, so
  // index 5, and r = 0 gives 0.
  return static_cast<int>(double(r) * double(count) * double(kScale));
}

Player::~Player() { stop(); }

APIRET Player::create_semaphore(PID pid) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%i", kSemaphoreName, int(pid));
  return DosCreateEventSem(name, &sem_, 0, FALSE);
}

APIRET Player::start_thread() { return DosCreateThread(&tid_, thread_main, this, CREATE_READY, kStackBytes); }

// The thread starts before the drive is chosen: its first pass comes with the first wake-up.
void Player::thread_main(PVOID player) {
  Player& p = *static_cast<Player*>(player);
  // A post that arrives while a pass is running is cleared by this reset. Its command stays stored
  // in command_ and is carried out at the next wake-up.
  while (p.running_.load()) {
    DosResetEventSem(p.sem_, nullptr);
    if (DosWaitEventSem(p.sem_, SEM_INDEFINITE_WAIT) != NO_ERROR || !p.running_.load()) return;
    p.pass();
  }
}

// The semaphore must be closed first, because that makes the indefinite wait fail and return;
// waiting for a thread still blocked there would not end. Both handles are zeroed afterwards, so a
// second call does nothing.
void Player::stop() {
  if (sem_) DosCloseEventSem(sem_);
  sem_ = NULLHANDLE;
  if (tid_) DosWaitThread(&tid_, DCWW_WAIT);
  tid_ = 0;
}

// The target is stored before the command, so that a pass which takes CmdGoto already finds its
// target. There is one slot, so a later post replaces a command that has not yet been taken.
void Player::post_command(uint8_t code, int target) {
  if (code == CmdGoto) target_.store(target);
  command_.store(code);
  if (sem_) DosPostEventSem(sem_);
}

// With a divider of 1 the thread wakes every tick (500 ms), with 2 every second tick and with 4
// every fourth tick.
void Player::tick() {
  if (++ticks_ < divider_.load()) return;
  ticks_ = 0;
  if (sem_) DosPostEventSem(sem_);
}

// The view shows the requested letter at once, and publish_view keeps it until the pass has taken
// the letter.
void Player::use_drive(char letter) {
  next_drive_.store(letter);
  std::lock_guard lock(view_mutex_);
  view_.letter = char(std::toupper(static_cast<unsigned char>(letter)));
}

DriveView Player::view() const {
  std::lock_guard lock(view_mutex_);
  return view_;
}

std::vector<int> Player::played_this_round() const {
  std::vector<int> played;
  for (size_t i = 0; i < played_.size(); ++i) {
    if (played_[i]) played.push_back(int(i));
  }
  return played;
}

// Holding the drive lock keeps this from overlapping a pass.
void Player::pause_and_close() {
  std::lock_guard lock(drive_mutex_);
  if (!drive_) return;
  drive_->Pause();
  drive_->CloseDrive();
}

void Player::pass() {
  Marks marks;
  {
    std::lock_guard lock(drive_mutex_);
    if (const char letter = next_drive_.exchange(0)) {
      // The old record goes without a stop: a disc playing there plays on.
      drive_ = std::make_unique<CdDrive>(letter);
      // The entries already marked belonged to the old drive's table.
      played_.clear();
      marks.all = marks.menu = marks.menu_empty = true;
    }
    if (!drive_) return;
    // The command is carried out before the poll, so the poll reports its effect in the same pass.
    const uint8_t command = command_.exchange(0);
    carry_out(command, marks);
    const int result = drive_->PollDrive();
    after_poll(result, marks);
    if (result != NoChange || command != 0) {
      if (result == SecondChanged || result == TrackChanged) {
        marks.digits = true;
        marks.text = marks.text || result == TrackChanged;
      } else {
        marks.all = true;
      }
    }
    publish_view();
  }
  PlayerWindow* window = window_.load();
  if (!window) return;
  if (marks.menu) window->rebuild_play_menu(marks.menu_empty);
  if (marks.text) window->repaint_text();
  if (marks.all) window->repaint_all();
  if (marks.digits) window->repaint_digits();
}

// A stop or pause slows polling to every second tick and an eject to every fourth tick. Play and
// Resume leave the divider alone here; after_poll sets it to 1 on PlayStarted.
void Player::carry_out(uint8_t command, Marks& marks) {
  CdDrive& d = *drive_;
  switch (command) {
    case CmdPlay:
      d.Play(single());
      break;
    case CmdStop:
      if (d.Stop() == 0) {
        divider_.store(2);
        marks.all = true;
      }
      break;
    case CmdPause:
      if (d.Pause() == 0) {
        marks.all = true;
        divider_.store(2);
      }
      break;
    case CmdResume:
      d.Resume();
      break;
    case CmdEject:
      if (d.Eject() == 0) {
        marks.all = true;
        divider_.store(4);
        marks.menu = marks.menu_empty = true;
      }
      break;
    case CmdLoad:
      if (d.LoadTray() == 0) marks.all = true;
      break;
    case CmdNext:
      d.NextTrack(single());
      marks.digits = true;
      break;
    case CmdPrevious:
      d.PreviousTrack(single());
      marks.digits = true;
      break;
    case CmdGoto:
      d.GotoTrack(target_.load(), single());
      marks.digits = true;
      break;
    default:
      break;
  }
}

void Player::after_poll(int result, Marks& marks) {
  CdDrive& d = *drive_;
  switch (result) {
    case DiscInserted:
      // Every entry of the new table starts the round unplayed.
      played_.assign(size_t(d.count), false);
      if (autoplay_.load() && d.Play(single()) == 0) {
        divider_.store(1);
      } else {
        divider_.store(d.count > 0 ? 2 : 4);
      }
      marks.menu = true;
      marks.menu_empty = d.count == 0;
      break;
    case DiscRemoved:
      divider_.store(4);
      marks.menu = marks.menu_empty = true;
      break;
    case PlayStarted:
      divider_.store(1);
      break;
    case PlayEnded: {
      // The entry that ended is read before Stop is called.
      const int ended = d.track;
      d.Stop();
      switch (order_.load()) {
        case NormalOrder:
          divider_.store(2);
          break;
        case LoopDisc:
          d.Play(0);
          break;
        case RandomOrder:
          play_random(ended);
          break;
        default:  // rewound, and polled fast as before
          break;
      }
      break;
    }
    default:
      break;
  }
}

// For example, with four audio entries, entry 2 just ended and 0, 1 and 3 already heard, no entry
// is open, so a new round begins avoiding 2. A draw of 2 then walks on to 3.
void Player::play_random(int ended) {
  CdDrive& d = *drive_;
  if (d.count <= 0) return;
  // played_ may be shorter than the table, for example after a drive change cleared it.
  played_.resize(size_t(d.count), false);
  if (ended >= 0 && ended < d.count) played_[size_t(ended)] = true;
  int avoid = -1;
  const auto open = [&](int i) { return d.tracks[i].audio && !played_[size_t(i)] && i != avoid; };
  bool any = false;
  for (int i = 0; i < d.count && !any; ++i) any = open(i);
  if (!any) {
    // Every track has played: a new round, which does not begin with the track just heard
    // unless that is the only one.
    played_.assign(size_t(d.count), false);
    int audio = 0;
    for (int i = 0; i < d.count; ++i) audio += d.tracks[i].audio;
    if (audio > 1) avoid = ended;
  }
  // The draw picks a place in the table; the first track from there on not heard this round plays.
  int chosen = random_index(std::rand() & 0x7FFF, d.count);
  // The walk wraps past the end of the table and takes at most count steps.
  for (int n = 0; n < d.count && !open(chosen); ++n) chosen = (chosen + 1) % d.count;
  played_[size_t(chosen)] = true;
  if (d.GotoTrack(chosen, 1) == 0) d.Play(1);
}

void Player::publish_view() {
  const CdDrive& d = *drive_;
  std::lock_guard lock(view_mutex_);
  // While another drive is pending, the letter use_drive set is kept.
  if (!next_drive_.load()) view_.letter = d.letter();
  view_.state = d.state;
  view_.position = d.position;
  view_.track = d.track;
  view_.tracks.assign(d.tracks.get(), d.tracks.get() + d.count);
}

}  // namespace tvx::cd
