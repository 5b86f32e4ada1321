// The simulated CD-ROM drive: its disc is a text file, read again whenever the drive is asked
// whether a disc is in it, so that writing the file inserts a disc and emptying or removing
// it takes the disc out. One item a line, "#" starts a comment:
//   first N              number of the first track (1 to 99; default 1)
//   track M:SS audio     a track of M minutes and SS seconds (M:SS.FF with FF frames of 1/75 s)
//   track M:SS data      a data track
// The first track starts at 00:02.00 and each track where the one before ends. Audio tracks
// sound a pure tone of sim_tone_hz(number), so that what was played can be checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/cd_unit.h"

namespace tvx::dos::cd {

// The disc the text describes; nullopt without a track (no disc), and with error set to
// "line N: ..." when a line makes no sense (no disc either).
std::optional<Toc> parse_sim_disc(std::string_view text, std::string* error);

// The tone of an audio track of the simulated disc.
double sim_tone_hz(int track_number);

}  // namespace tvx::dos::cd
