// libFuzzer target: any bytes as the configuration file of the CD player and of the clock (each
// reads its own section and ignores the rest, so one corpus seeds both). Checks that every value
// read stays in its bounds and that the text a save writes reads back into the same text.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cd/settings.h"
#include "clock/settings.h"
#include "fuzz/input_file.h"

namespace {

using tvx::fuzz::InputFile;

void require(bool ok) {
  if (!ok) std::abort();
}

void check_cd(const char* path, InputFile& written) {
  const tvx::cd::Settings s = tvx::cd::read_settings(path, 'E');
  require(s.time_mode >= 0 && s.time_mode <= 3 && s.topmost >= 0 && s.topmost <= 3);
  require(s.corner >= 0 && s.corner <= 4 && s.track_order >= 0 && s.track_order <= 3);
  require(s.drive_letter >= 'A' && s.drive_letter <= 'Z');
  const std::string text = tvx::cd::settings_text(s);
  require(written.load(text.data(), text.size()));
  require(tvx::cd::settings_text(tvx::cd::read_settings(written.path, 'E')) == text);
}

void check_clock(const char* path, InputFile& written) {
  const tvx::clk::Settings s = tvx::clk::read_settings(path);
  require(s.topmost <= 3 && s.corner <= 4);
  const std::string text = tvx::clk::settings_text(s);
  require(written.load(text.data(), text.size()));
  require(tvx::clk::settings_text(tvx::clk::read_settings(written.path)) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile input("tvx-fuzz-settings-in");
  static InputFile written("tvx-fuzz-settings-out");
  if (!input.load(data, size)) return 0;
  check_cd(input.path, written);
  check_clock(input.path, written);
  return 0;
}
