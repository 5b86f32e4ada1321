// One CD-ROM drive's transport, shared by every handle of the drive for the life of the
// process (a play goes on when the handle that started it is closed). It keeps the head's
// place for seeks (Linux offers audio drives no seek: a play names its start), makes "stop
// audio" a pause that "resume" continues, keeps the table of contents read once per disc,
// and plays on the drive itself or, with digital playback on, through the sound output.
// Calls may come from any thread; one runs at a time.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/dos/cd_stream.h"
#include "platform/dos/cd_unit.h"
#include "platform/dos/errors.h"

namespace tvx::dos::cd {

class Transport {
 public:
  explicit Transport(std::unique_ptr<DiscUnit> unit) : unit_(std::move(unit)) {}
  ~Transport();

  const std::string& device() const { return unit_->device(); }
  APIRET reach() { return unit_->reach(); }
  APIRET media(bool* present);
  APIRET eject();
  APIRET load();
  // The disc's table of contents, read afresh; track() answers from it afterwards.
  APIRET disc(int* lowest, int* highest, uint32_t* leadout);
  APIRET track(int number, uint32_t* start, bool* data);
  APIRET seek(uint32_t frame);
  APIRET playing(bool* playing);
  APIRET head(uint32_t* frame);
  APIRET play(uint32_t start, uint32_t end);
  // Pauses a play, keeping its place; succeeds when nothing plays.
  APIRET stop_audio();
  APIRET resume_audio();
  APIRET volume(uint8_t level);
  // Ends a play through the sound output, keeping its place as a seek there would; a play
  // of the drive's own goes on.
  void end_digital();

 private:
  enum class Mode { None, Drive, Digital };
  // Ends whatever plays; the head stays where it is.
  void quiet_locked();
  APIRET toc_locked();

  std::mutex mutex_;
  const std::unique_ptr<DiscUnit> unit_;
  std::unique_ptr<DigitalStream> stream_;
  std::optional<Toc> toc_;
  Mode mode_ = Mode::None;
  uint32_t head_ = 0;
  std::string told_;  // the last digital playback failure told on standard error
};

// Whether plays that start now go through the sound output (cdrom.h).
bool digital_playback();

}  // namespace tvx::dos::cd
