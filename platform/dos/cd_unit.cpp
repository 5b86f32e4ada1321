// Disc addresses and the table of contents; see cd_unit.h.
#include "platform/dos/cd_unit.h"

namespace tvx::dos::cd {

uint32_t msf_from_frames(uint32_t frames) {
  const uint32_t minute = frames / (60 * kFramesPerSecond);
  const uint32_t second = frames / kFramesPerSecond % 60;
  // 4500 frames gives minute 1, second 0, frame 0, packed as 0x010000. The minute is kept to its
  // low 8 bits.
  return (minute & 0xFF) << 16 | second << 8 | frames % kFramesPerSecond;
}

uint32_t frames_from_msf(uint32_t msf) {
  // This is the inverse: 0x010000 gives (1 × 60 + 0) × 75 + 0 = 4500.
  return ((msf >> 16 & 0xFF) * 60 + (msf >> 8 & 0xFF)) * kFramesPerSecond + (msf & 0xFF);
}

bool valid_msf(uint32_t msf) { return (msf >> 24) == 0 && (msf >> 8 & 0xFF) < 60 && (msf & 0xFF) < kFramesPerSecond; }

int Toc::track_at(uint32_t frame) const {
  if (frame >= leadout) return -1;
  // The scan runs from the last track back and returns the last track starting at or before frame,
  // which relies on the tracks being in order of start.
  for (size_t i = tracks.size(); i-- > 0;) {
    if (tracks[i].start <= frame) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tvx::dos::cd
