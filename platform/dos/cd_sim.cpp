// The simulated drive: the disc file's parser and the drive, whose play moves with the
// platform's clock (a manual clock in tests) and whose audio is a tone per track.
#include "platform/dos/cd_sim.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/host/root.h"
#include "platform/host/text.h"
#include "platform/time/clock.h"

namespace tvx::dos::cd {
namespace {

// At 75 frames a second this is 450000 frames, and every track must end below it.
constexpr uint32_t kMaxFrames = 100 * 60 * kFramesPerSecond;  // the minute must fit two digits
constexpr size_t kMaxFileBytes = 64 * 1024;

// "M:SS" or "M:SS.FF" as frames; nullopt when it is not one.
std::optional<uint32_t> parse_length(std::string_view s) {
  // Each field that fails to parse falls back to an out-of-range value (100, 60, 75), so the range
  // check rejects it. Example: "1:05.10" gives minutes 1, seconds 5, frames 10, so (65 × 60... no,
  // (1 × 60 + 5) × 75 + 10 = 4885 frames.
  const size_t colon = s.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const size_t dot = s.find('.', colon);
  const std::string_view second_text = s.substr(colon + 1, dot == std::string_view::npos ? dot : dot - colon - 1);
  // Seconds must be exactly two digits, so "1:5" is refused.
  if (second_text.size() != 2) return std::nullopt;
  const uint64_t minutes = tvx::host::parse_u64(s.substr(0, colon)).value_or(100);
  const uint64_t seconds = tvx::host::parse_u64(second_text).value_or(60);
  const uint64_t frames = dot == std::string_view::npos ? 0 : tvx::host::parse_u64(s.substr(dot + 1)).value_or(75);
  if (minutes > 99 || seconds > 59 || frames > 74) return std::nullopt;
  return static_cast<uint32_t>((minutes * 60 + seconds) * kFramesPerSecond + frames);
}

std::string line_error(size_t line, const char* what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

std::optional<Toc> parse_sim_disc(std::string_view text, std::string* error) {
  Toc toc;
  // Tracks are laid end to end from the 00:02.00 lead-in.
  uint32_t at = kLeadIn;
  size_t number = 0;
  for (std::string_view line : tvx::host::split_lines(text)) {
    ++number;
    // The comment is cut before splitting, so "track 3:00 audio # intro" still parses.
    line = line.substr(0, line.find('#'));
    const auto fields = tvx::host::split_fields(line);
    if (fields.empty()) continue;
    std::string problem;
    if (fields[0] == "first" && fields.size() == 2) {
      const auto first = tvx::host::parse_u64(fields[1]);
      // A repeated "first" before any track is accepted, and the last one wins.
      if (!toc.tracks.empty()) {
        problem = "\"first\" must come before the tracks";
      } else if (!first || *first < 1 || *first > 99) {
        problem = "the first track number must be 1 to 99";
      } else {
        toc.first_track = static_cast<int>(*first);
      }
    } else if (fields[0] == "track" && fields.size() == 3 && (fields[2] == "audio" || fields[2] == "data")) {
      const auto length = parse_length(fields[1]);
      if (!length || *length == 0) {
        problem = "a track's length is M:SS or M:SS.FF (seconds below 60, frames below 75), not 0";
      } else if (toc.first_track + toc.tracks.size() > 99) {
        problem = "track numbers end at 99";
      } else if (at + *length >= kMaxFrames) {
        problem = "the disc would last 100 minutes or more";
      } else {
        toc.tracks.push_back({at, fields[2] == "data"});
        at += *length;
      }
    } else {
      problem = "expected \"first N\" or \"track M:SS audio\" or \"track M:SS data\"";
    }
    // Any bad line ends the parse, so nothing of the file counts. Line numbers start at 1 and
    // include blank and comment lines.
    if (!problem.empty()) {
      if (error) *error = line_error(number, problem.c_str());
      return std::nullopt;
    }
  }
  // Clearing on success lets callers tell an empty file (no error) from a malformed one.
  if (error) error->clear();
  if (toc.tracks.empty()) return std::nullopt;
  toc.leadout = at;
  return toc;
}

// Track 1 sounds at 200 Hz and track 3 at 400 Hz.
double sim_tone_hz(int track_number) { return 100.0 * (track_number + 1); }

namespace {

class SimulatedUnit final : public DiscUnit {
 public:
  explicit SimulatedUnit(std::string file) : file_(std::move(file)), device_("sim:" + file_) {}

  const std::string& device() const override { return device_; }
  APIRET reach() override { return NO_ERROR; }

  APIRET media(bool* present) override {
    std::lock_guard lock(mutex_);
    // The file is read again on every media query; a missing file reads as empty, which is no
    // disc.
    const std::string text = read_disc_file();
    // A disc file rewritten while its disc was in use holds another disc: the first one was
    // taken out, for this one answer.
    const bool swapped = loaded_ && text != loaded_text_;
    // A changed file reports no disc for this one answer; loaded_ is then false, so the next query
    // can report the new disc.
    if (swapped) forget_disc();
    std::string error;
    // With the tray open the file is not parsed, so its errors are only reported with the tray
    // closed.
    const bool disc = !tray_open_ && parse_sim_disc(text, &error).has_value();
    // Each distinct faulty text is reported once, not on every poll.
    if (!error.empty() && text != reported_text_) {
      std::fprintf(stderr, "simulated CD-ROM drive: %s: %s\n", file_.c_str(), error.c_str());
      reported_text_ = text;
    }
    *present = disc && !swapped;
    return NO_ERROR;
  }

  APIRET eject() override {
    std::lock_guard lock(mutex_);
    tray_open_ = true;
    forget_disc();
    return NO_ERROR;
  }

  // Closing the tray does not load the disc; only a later toc() does.
  APIRET load() override {
    std::lock_guard lock(mutex_);
    tray_open_ = false;
    return NO_ERROR;
  }

  APIRET toc(Toc* toc) override {
    std::lock_guard lock(mutex_);
    if (tray_open_) return ERROR_NOT_READY;
    const std::string text = read_disc_file();
    auto disc = parse_sim_disc(text, nullptr);
    if (!disc) return ERROR_NOT_READY;
    // The text is kept so that media() can notice the file changing under a loaded disc.
    loaded_ = true;
    loaded_text_ = text;
    toc_ = *disc;
    *toc = toc_;
    return NO_ERROR;
  }

  APIRET play(uint32_t start, uint32_t end) override {
    std::lock_guard lock(mutex_);
    // A play needs a table of contents read since the last eject, and a non-empty range that ends
    // at or before the leadout.
    if (!loaded_ || start >= end || end > toc_.leadout) return ERROR_INVALID_PARAMETER;
    state_ = Audio::Playing;
    from_ = start;
    end_ = end;
    since_ms_ = tvx::clock().uptime_ms();
    return NO_ERROR;
  }

  APIRET pause() override {
    std::lock_guard lock(mutex_);
    // update() brings the position up to now first. A play that has already reached its end is
    // idle and cannot be paused.
    if (update() != Audio::Playing) return ERROR_NOT_READY;
    from_ = position_;
    state_ = Audio::Paused;
    return NO_ERROR;
  }

  APIRET resume() override {
    std::lock_guard lock(mutex_);
    if (update() != Audio::Paused) return ERROR_NOT_READY;
    state_ = Audio::Playing;
    // Timing restarts at now from from_, the paused position.
    since_ms_ = tvx::clock().uptime_ms();
    return NO_ERROR;
  }

  APIRET audio(Audio* state, uint32_t* position) override {
    std::lock_guard lock(mutex_);
    *state = update();
    *position = position_;
    return NO_ERROR;
  }

  APIRET volume(uint8_t) override { return NO_ERROR; }

  APIRET read_audio(uint32_t start, uint32_t frames, void* buffer) override {
    Toc toc;
    {
      std::lock_guard lock(mutex_);
      if (!loaded_) return ERROR_NOT_READY;
      // The table is copied so that the samples are made without holding the lock.
      toc = toc_;
    }
    if (start + frames > toc.leadout) return ERROR_INVALID_PARAMETER;
    auto* out = static_cast<int16_t*>(buffer);
    // The buffer receives kPairsPerFrame stereo pairs per frame, with the same sample in both
    // channels. Frames of data tracks, or outside every track, are silent.
    for (uint32_t f = start; f < start + frames; ++f) {
      const int index = toc.track_at(f);
      const bool audio = index >= 0 && !toc.tracks[size_t(index)].data;
      const double hz = audio ? sim_tone_hz(toc.first_track + index) : 0;
      // Time is counted from the track's own start, so frames read in pieces join without a jump
      // in phase.
      const uint64_t first_pair = uint64_t(f - (index >= 0 ? toc.tracks[size_t(index)].start : f)) * kPairsPerFrame;
      for (uint32_t i = 0; i < kPairsPerFrame; ++i) {
        const double t = double(first_pair + i) / 44100.0;
        const auto sample = audio ? static_cast<int16_t>(8000.0 * std::sin(2 * M_PI * hz * t)) : int16_t(0);
        *out++ = sample;
        *out++ = sample;
      }
    }
    return NO_ERROR;
  }

 private:
  std::string read_disc_file() const {
    // The file is read through a host root of "/", not the process's host_root().
    return tvx::host::read_file(tvx::host::HostRoot("/"), file_, kMaxFileBytes).value_or("");
  }

  void forget_disc() {
    loaded_ = false;
    loaded_text_.clear();
    state_ = Audio::Idle;
  }

  // The play's state and position now; a play that reached its end is over.
  Audio update() {
    if (state_ == Audio::Playing) {
      // Example: a play from frame 1000 to 2000 started at 10000 ms. At 14000 ms, 4000 × 75 / 1000
      // = 300 frames have passed, so the position is 1300. At 24000 ms the position is clamped to
      // 2000 and the play turns idle.
      const uint64_t elapsed = (tvx::clock().uptime_ms() - since_ms_) * kFramesPerSecond / 1000;
      position_ = static_cast<uint32_t>(std::min<uint64_t>(from_ + elapsed, end_));
      if (position_ >= end_) state_ = Audio::Idle;
    } else if (state_ == Audio::Paused) {
      position_ = from_;
    }
    return state_;
  }

  const std::string file_;
  const std::string device_;
  std::mutex mutex_;
  bool tray_open_ = false;
  bool loaded_ = false;        // a table of contents was read and the disc stayed in
  std::string loaded_text_;    // the disc file as it was then
  std::string reported_text_;  // the last file whose error was told
  Toc toc_;
  Audio state_ = Audio::Idle;
  // from_ is where the current run started (the play's start or the pause point), and end_ is
  // where it stops.
  uint32_t from_ = 0, end_ = 0, position_ = 0;
  uint64_t since_ms_ = 0;
};

}  // namespace

std::unique_ptr<DiscUnit> make_simulated_unit(const std::string& disc_file) {
  return std::make_unique<SimulatedUnit>(disc_file);
}

}  // namespace tvx::dos::cd
