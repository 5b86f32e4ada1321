// Disc addresses as the drive speaks them: minute, second and frame packed into one 32-bit
// value (frame in bits 0-7, second in 8-15, minute in 16-23), so that two addresses compare
// as unsigned integers. 75 frames make a second.
#pragma once

#include <cstdint>

namespace tvx::cd {

using MsfAddress = uint32_t;

constexpr MsfAddress msf(uint32_t minute, uint32_t second, uint32_t frame) { return minute << 16 | second << 8 | frame; }
constexpr int msf_minute(MsfAddress a) { return int(a >> 16 & 0xFF); }
constexpr int msf_second(MsfAddress a) { return int(a >> 8 & 0xFF); }
constexpr int msf_frame(MsfAddress a) { return int(a & 0xFF); }

// a - b with the frame and second borrows of the packed form; meaningful when a >= b.
constexpr MsfAddress MsfDifference(MsfAddress a, MsfAddress b) {
  MsfAddress d = a - b;
  if ((d & 0xFF) >= 75) d -= 0xB5;  // a frame borrow left 256 + fa - fb: make it 75 + fa - fb
  if ((d & 0xFF00) >= 0x3C00) d -= 0xC400;  // the same for seconds, 60 a minute
  return d;
}

}  // namespace tvx::cd
