// libFuzzer target: a cell's action template and the cell text that goes in place of its
// "%s" (the input up to its first NUL byte is the template, the rest the text). Checks the
// split's promises: at most 31 arguments, the text never adds or removes one, no blank
// other than a quoted space in an argument, and arguments written back quoted split again
// into themselves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pipe/sources/actions.h"

namespace {

using tvx::pipe::split_action;

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string command_line = input.substr(0, input.find('\0'));
  const std::string text = command_line.size() < input.size() ? input.substr(command_line.size() + 1) : "";

  // "%s" for "%s" leaves every argument as the template wrote it.
  const std::vector<std::string> plain = split_action(command_line.c_str(), "%s");
  const std::vector<std::string> filled = split_action(command_line.c_str(), text.c_str());
  require(plain.size() <= tvx::pipe::kMaxActionArguments);
  require(filled.size() == plain.size());
  // Quotes go before the text goes in, so %"s is a place for it too.
  const bool has_place = std::any_of(plain.begin(), plain.end(),
                                     [](const std::string& a) { return a.find("%s") != std::string::npos; });
  if (!has_place) require(filled == plain);

  std::string quoted;
  for (const std::string& argument : plain) {
    for (char c : argument) require(c == ' ' || static_cast<unsigned char>(c) > 32);
    require(argument.find('"') == std::string::npos);
    quoted += "\"" + argument + "\" ";
  }
  require(split_action(quoted.c_str(), "%s") == plain);
  return 0;
}
