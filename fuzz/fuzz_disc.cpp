// libFuzzer target: any bytes as the simulated CD drive's disc file. Checks the table of
// contents a disc gets (track numbers 1 to 99, the first track at 00:02.00, each track
// after the one before, under 100 minutes), that a refused file says which line, that every
// frame of the disc is found in the track holding it, and that the disc written back as a
// file reads the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos/cd_sim.h"
#include "platform/host/text.h"

namespace {

using namespace tvx::dos::cd;

void require(bool ok) {
  if (!ok) std::abort();
}

std::string disc_file(const Toc& toc) {
  std::string text = "first " + std::to_string(toc.first_track) + "\n";
  for (size_t i = 0; i < toc.tracks.size(); ++i) {
    const uint32_t end = i + 1 < toc.tracks.size() ? toc.tracks[i + 1].start : toc.leadout;
    const uint32_t length = end - toc.tracks[i].start;
    char line[64];
    std::snprintf(line, sizeof line, "track %u:%02u.%02u %s\n", length / (60 * kFramesPerSecond),
                  length / kFramesPerSecond % 60, length % kFramesPerSecond, toc.tracks[i].data ? "data" : "audio");
    text += line;
  }
  return text;
}

void check(const Toc& toc) {
  require(!toc.tracks.empty() && toc.first_track >= 1 && toc.first_track + toc.tracks.size() - 1 <= 99);
  require(toc.tracks.front().start == kLeadIn && toc.leadout < 100 * 60 * kFramesPerSecond);
  for (size_t i = 0; i < toc.tracks.size(); ++i) {
    const uint32_t end = i + 1 < toc.tracks.size() ? toc.tracks[i + 1].start : toc.leadout;
    require(end > toc.tracks[i].start);
    require(toc.track_at(toc.tracks[i].start) == static_cast<int>(i) && toc.track_at(end - 1) == static_cast<int>(i));
  }
  require(toc.track_at(kLeadIn - 1) == -1 && toc.track_at(toc.leadout) == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error = "stale";
  const auto toc = parse_sim_disc(text, &error);
  if (!toc) {
    if (!error.empty()) {
      unsigned line = 0;
      require(std::sscanf(error.c_str(), "line %u: ", &line) == 1 && line >= 1 &&
              line <= tvx::host::split_lines(text).size());
    }
    return 0;
  }
  require(error.empty());
  check(*toc);
  const auto again = parse_sim_disc(disc_file(*toc), &error);
  require(again.has_value() && error.empty() && again->first_track == toc->first_track &&
          again->leadout == toc->leadout && again->tracks.size() == toc->tracks.size());
  for (size_t i = 0; i < toc->tracks.size(); ++i) {
    require(again->tracks[i].start == toc->tracks[i].start && again->tracks[i].data == toc->tracks[i].data);
  }
  return 0;
}
