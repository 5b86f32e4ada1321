// A drive's transport; see cd_transport.h.
#include "platform/dos/cd_transport.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/dos/cdrom.h"

namespace tvx::dos::cd {
namespace {

// play() reads this only when a play starts, so a change affects later plays only.
std::atomic<bool> digital_on{true};

}  // namespace

bool digital_playback() { return digital_on.load(); }

// The stream's destructor stops and joins its feeder. That feeder reads through unit_, which is
// still alive at this point.
Transport::~Transport() { stream_.reset(); }

void Transport::quiet_locked() {
  if (mode_ == Mode::Digital) {
    stream_->stop();
    // After the stop, state() reports the stopped position, which goes into head_.
    stream_->state(&head_);
  } else if (mode_ == Mode::Drive) {
    Audio state;
    uint32_t at;
    // Only a drive that reports Playing is paused and its place kept. A failed query, a paused
    // drive or an idle drive leaves head_ unchanged.
    if (unit_->audio(&state, &at) == NO_ERROR && state == Audio::Playing) {
      unit_->pause();
      head_ = at;
    }
  }
  // With the mode set to None, playing() and head() answer from head_ alone.
  mode_ = Mode::None;
}

APIRET Transport::media(bool* present) {
  std::lock_guard lock(mutex_);
  const APIRET rc = unit_->media(present);
  // With the disc gone, its play is ended and its table is forgotten, so the next disc's table is
  // read.
  if (rc == NO_ERROR && !*present) {
    quiet_locked();
    toc_.reset();
  }
  return rc;
}

APIRET Transport::eject() {
  std::lock_guard lock(mutex_);
  quiet_locked();
  toc_.reset();
  return unit_->eject();
}

APIRET Transport::load() {
  std::lock_guard lock(mutex_);
  // A newly loaded disc may be a different one, so the cached table is dropped.
  toc_.reset();
  return unit_->load();
}

APIRET Transport::toc_locked() {
  Toc toc;
  const APIRET rc = unit_->toc(&toc);
  // A failed read keeps whatever table was cached before.
  if (rc == NO_ERROR) toc_ = std::move(toc);
  return rc;
}

APIRET Transport::disc(int* lowest, int* highest, uint32_t* leadout) {
  std::lock_guard lock(mutex_);
  // The table is read afresh on every call. With first_track 1 and 12 tracks, highest is 1 + 12 −
  // 1 = 12.
  if (const APIRET rc = toc_locked()) return rc;
  *lowest = toc_->first_track;
  *highest = toc_->first_track + static_cast<int>(toc_->tracks.size()) - 1;
  *leadout = toc_->leadout;
  return NO_ERROR;
}

APIRET Transport::track(int number, uint32_t* start, bool* data) {
  std::lock_guard lock(mutex_);
  // The table is read only when none is cached.
  if (!toc_) {
    if (const APIRET rc = toc_locked()) return rc;
  }
  // With first_track 1, track 3 is at index 2. Numbers outside the table are rejected.
  const int index = number - toc_->first_track;
  if (index < 0 || index >= static_cast<int>(toc_->tracks.size())) return ERROR_INVALID_PARAMETER;
  *start = toc_->tracks[size_t(index)].start;
  *data = toc_->tracks[size_t(index)].data;
  return NO_ERROR;
}

APIRET Transport::seek(uint32_t frame) {
  std::lock_guard lock(mutex_);
  // The bound is checked only once a table is known. A frame equal to the lead-out is accepted.
  if (toc_ && frame > toc_->leadout) return ERROR_INVALID_PARAMETER;
  // A seek ends any play and moves the head to the new frame.
  quiet_locked();
  head_ = frame;
  return NO_ERROR;
}

APIRET Transport::playing(bool* playing) {
  std::lock_guard lock(mutex_);
  // When nothing plays, the state stays Idle and the answer is false.
  uint32_t at = head_;
  Audio state = Audio::Idle;
  if (mode_ == Mode::Digital) {
    state = stream_->state(&at);
  } else if (mode_ == Mode::Drive) {
    if (const APIRET rc = unit_->audio(&state, &at)) return rc;
  }
  *playing = state == Audio::Playing;
  return NO_ERROR;
}

APIRET Transport::head(uint32_t* frame) {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::Digital) {
    // The stream's current position is copied into head_, so it is still there after the mode
    // changes.
    stream_->state(&head_);
  } else if (mode_ == Mode::Drive) {
    Audio state;
    uint32_t at;
    if (const APIRET rc = unit_->audio(&state, &at)) return rc;
    head_ = at;
  }
  *frame = head_;
  return NO_ERROR;
}

APIRET Transport::play(uint32_t start, uint32_t end) {
  std::lock_guard lock(mutex_);
  // Empty or reversed ranges are refused. end may equal the lead-out, since end itself is not
  // played.
  if (start >= end || (toc_ && end > toc_->leadout)) return ERROR_INVALID_PARAMETER;
  quiet_locked();
  if (digital_playback()) {
    // One frame read first: a drive that cannot hand out its audio plays on its own.
    std::vector<char> probe(kBytesPerFrame);
    std::string why;
    // Reading one frame tests whether the drive gives out audio before a stream is started.
    APIRET rc = unit_->read_audio(start, 1, probe.data());
    if (rc == NO_ERROR) {
      // The stream is created at the first digital play and reused for later ones.
      if (!stream_) stream_ = std::make_unique<DigitalStream>(*unit_);
      if (stream_->start(start, end, &why)) {
        mode_ = Mode::Digital;
        head_ = start;
        return NO_ERROR;
      }
      why = "the sound output cannot be opened: " + why;
    } else {
      why = "the drive does not hand out its audio (code " + std::to_string(rc) + ")";
    }
    // A reason is printed once in a row. The same failure again stays quiet, and a different one
    // is printed.
    if (why != told_) {
      std::fprintf(stderr, "CD-ROM drive %s: digital playback: %s; the drive plays on its own\n", device().c_str(),
                   why.c_str());
      told_ = why;
    }
  }
  // The drive plays on its own when digital playback is off or when the digital start failed.
  const APIRET rc = unit_->play(start, end);
  if (rc == NO_ERROR) {
    mode_ = Mode::Drive;
    head_ = start;
  }
  return rc;
}

APIRET Transport::stop_audio() {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::Digital) {
    // The pause result is ignored, so a digital play that has already ended still answers
    // NO_ERROR.
    stream_->pause();
    return NO_ERROR;
  }
  if (mode_ == Mode::Drive) {
    Audio state;
    uint32_t at;
    if (const APIRET rc = unit_->audio(&state, &at)) return rc;
    // A drive that is not playing leaves nothing to pause, and the call succeeds.
    if (state == Audio::Playing) return unit_->pause();
  }
  return NO_ERROR;
}

APIRET Transport::resume_audio() {
  std::lock_guard lock(mutex_);
  // resume fails when the stream is not paused, for example after it reached its end.
  if (mode_ == Mode::Digital) return stream_->resume() ? NO_ERROR : ERROR_NOT_READY;
  if (mode_ == Mode::Drive) return unit_->resume();
  return ERROR_NOT_READY;
}

APIRET Transport::volume(uint8_t level) {
  std::lock_guard lock(mutex_);
  return unit_->volume(level);
}

void Transport::end_digital() {
  std::lock_guard lock(mutex_);
  // A play by the drive itself is left running.
  if (mode_ == Mode::Digital) quiet_locked();
}

}  // namespace tvx::dos::cd

// This only affects plays that start later.
void tvx::dos::set_cd_digital_playback(bool on) { cd::digital_on = on; }
