// Digital playback; see cd_stream.h.
#include "platform/dos/cd_stream.h"

#include <algorithm>
#include <vector>

#include "platform/base/activity.h"
#include "platform/dos/semaphores.h"
#include "platform/time/clock.h"

namespace tvx::dos::cd {
namespace {

// Fifteen frames at 75 frames a second is 200 ms of audio, or 15 × 2352 bytes for each read.
constexpr uint32_t kChunk = 15;  // frames read and written at once: 200 ms
constexpr uint32_t kLead = 30;   // written ahead of the position: 400 ms
// 15 × 1000 / 75 = 200 ms. The feeder sleeps this long when its lead is full but the end is not
// yet written.
constexpr ULONG kChunkMs = kChunk * 1000 / kFramesPerSecond;

}  // namespace

// The event semaphore starts unposted. The feeder waits on it, and pause, resume and stop post it
// to cut that wait short.
DigitalStream::DigitalStream(DiscUnit& unit) : unit_(unit) { DosCreateEventSem(nullptr, &wake_, 0, FALSE); }

DigitalStream::~DigitalStream() {
  stop();
  DosCloseEventSem(wake_);
}

bool DigitalStream::start(uint32_t start, uint32_t end, std::string* error) {
  // Stopping joins any earlier feeder first, so only one feeder runs at a time and the output is
  // opened again only after the old feeder has closed it.
  stop();
  if (!output_.open(error)) return false;
  {
    std::lock_guard lock(mutex_);
    state_ = Audio::Playing;
    // since_ms_ is cleared, so the position holds at start until the feeder writes its first chunk
    // and starts the clock.
    base_ = next_ = last_ = start;
    end_ = end;
    since_ms_.reset();
    // A chunk that was read under an earlier turn is thrown away when the feeder checks it.
    ++turn_;
    drop_ = quit_ = false;
  }
  tvx::announce_thread_start();
  feeder_ = std::thread([this] {
    tvx::track_announced_thread();
    feed();
  });
  return true;
}

bool DigitalStream::pause() {
  {
    std::lock_guard lock(mutex_);
    // The position is taken before the state check because it may turn a play that has reached its
    // end into Idle; pause then returns false.
    const uint32_t at = position_locked();
    if (state_ != Audio::Playing) return false;
    state_ = Audio::Paused;
    // next_ goes back to the paused frame so that resume writes from there. drop_ has the feeder
    // discard what the output still holds past that frame.
    base_ = next_ = last_ = at;
    ++turn_;
    drop_ = true;
  }
  DosPostEventSem(wake_);
  return true;
}

bool DigitalStream::resume() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != Audio::Paused) return false;
    state_ = Audio::Playing;
    // The clock restarts at the first write after the resume, so the paused spell is not counted.
    since_ms_.reset();
    ++turn_;
  }
  DosPostEventSem(wake_);
  return true;
}

void DigitalStream::stop() {
  {
    std::lock_guard lock(mutex_);
    // The position is read before the state becomes Idle, because once Idle the position is simply
    // last_.
    last_ = position_locked();
    state_ = Audio::Idle;
    quit_ = true;
  }
  output_.interrupt();  // a sound device that stalls does not hold the stop up
  DosPostEventSem(wake_);
  join();
}

Audio DigitalStream::state(uint32_t* position) {
  std::lock_guard lock(mutex_);
  *position = position_locked();
  return state_;
}

void DigitalStream::join() {
  if (feeder_.joinable()) feeder_.join();
}

uint32_t DigitalStream::position_locked() {
  if (state_ == Audio::Paused) return base_;
  if (state_ != Audio::Playing) return last_;
  if (!since_ms_) return base_;
  // For example, 2000 ms after since_ms_ gives 2000 × 75 / 1000 = 150 frames past base_.
  const uint64_t elapsed = (tvx::clock().uptime_ms() - *since_ms_) * kFramesPerSecond / 1000;
  if (base_ + elapsed < end_) return static_cast<uint32_t>(base_ + elapsed);
  // Reaching end_ ends the play within any caller's query. The feeder then sees Idle and drains
  // the output.
  state_ = Audio::Idle;
  last_ = end_;
  return end_;
}

void DigitalStream::feed() {
  std::vector<char> buffer(size_t(kChunk) * kBytesPerFrame);
  bool finished = false;
  for (;;) {
    uint32_t from = 0, count = 0;
    uint64_t turn = 0;
    // No branch below changes this while paused, so a paused feeder sleeps until it is posted.
    ULONG wait_ms = SEM_INDEFINITE_WAIT;
    bool drop = false;
    {
      std::lock_guard lock(mutex_);
      const uint32_t at = position_locked();
      if (quit_ || state_ == Audio::Idle) {
        // finished is true only when the play ended by itself (its end was reached or the output
        // failed), not by stop. It chooses between drain and drop below.
        finished = !quit_;
        break;
      }
      // The request is taken and cleared in one step under the lock, so each request drops the
      // output once.
      std::swap(drop, drop_);
      if (state_ == Audio::Playing) {
        next_ = std::max(next_, at);  // behind: what is due already is skipped
        // With at 1000, end_ 5000 and next_ 1000, target is 1030, so count is min(15, 30) = 15 and
        // frames 1000 to 1014 are read.
        const uint32_t target = std::min(end_, at + kLead);
        if (next_ < target) {
          from = next_;
          count = std::min(kChunk, target - next_);
          turn = turn_;
        } else if (next_ >= end_) {
          // All written: wake when the clock reaches the end.
          wait_ms = static_cast<ULONG>((uint64_t(end_ - at) * 1000 + kFramesPerSecond - 1) / kFramesPerSecond);
        } else {
          // Ahead by the full lead but not yet at the end: look again after one chunk's time.
          wait_ms = kChunkMs;
        }
      }
    }
    if (drop) output_.drop();
    if (count > 0) {
      // A read the drive fails (a scratch) is heard as silence; the play goes on.
      if (unit_.read_audio(from, count, buffer.data()) != NO_ERROR) std::fill(buffer.begin(), buffer.end(), 0);
      {
        std::lock_guard lock(mutex_);
        // A pause, resume, start or stop came during the unlocked read. continue throws the chunk
        // away and starts over from fresh state.
        if (turn != turn_ || state_ != Audio::Playing) continue;
        // The clock starts only at the first write, so a slow first read (a drive spinning up)
        // does not eat into the play.
        if (!since_ms_) since_ms_ = tvx::clock().uptime_ms();
        next_ = from + count;
      }
      if (!output_.write(reinterpret_cast<const int16_t*>(buffer.data()), size_t(count) * kPairsPerFrame)) {
        std::lock_guard lock(mutex_);
        last_ = position_locked();
        state_ = Audio::Idle;  // the output failed for good: the play ends here
      }
      continue;
    }
    // A post made after the state was read stays set, so this wait returns at once and nothing is
    // missed.
    DosWaitEventSem(wake_, wait_ms);
    // The reset makes the next wait block until a new post arrives.
    DosResetEventSem(wake_, nullptr);
  }
  if (finished) {
    output_.drain();  // the last of the play is still queued
  } else {
    // Stopped by stop: anything still queued must not be heard.
    output_.drop();
  }
  output_.close();
}

}  // namespace tvx::dos::cd
