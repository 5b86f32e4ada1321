// /proc/sys/dev/cdrom/info.
#include "platform/host/cdrom_info.h"

#include <algorithm>
#include <cctype>

#include "platform/host/text.h"

namespace tvx::host {
namespace {

// Only non-empty runs of letters and digits pass, so a name cannot carry a slash or dots into the
// "/dev/" path built from it.
bool plain_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// "sr10" after "sr9": the letters first, then the number.
bool before(const std::string& a, const std::string& b) {
  const auto digits = [](const std::string& s) {
    // Returns where the trailing run of digits starts, which is also the length of the prefix
    // before it.
    size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    return i;
  };
  const size_t da = digits(a), db = digits(b);
  const std::string_view pa(a.data(), da), pb(b.data(), db);
  // Prefixes compare as text. Equal prefixes then compare their numbers by digit count and then as
  // text: against "sr10", "sr9" has the same prefix and a shorter number, so sr9 comes first.
  if (pa != pb) return pa < pb;
  const std::string_view na = std::string_view(a).substr(da), nb = std::string_view(b).substr(db);
  if (na.size() != nb.size()) return na.size() < nb.size();
  return na < nb;
}

}  // namespace

std::vector<std::string> parse_cdrom_drive_names(std::string_view info) {
  constexpr std::string_view kRow = "drive name:";
  std::vector<std::string> names;
  for (std::string_view line : split_lines(info)) {
    if (line.substr(0, kRow.size()) != kRow) continue;
    for (std::string_view field : split_fields(line.substr(kRow.size()))) {
      if (plain_name(field)) names.emplace_back(field);
    }
    // Only the first "drive name:" row is read.
    break;
  }
  std::sort(names.begin(), names.end(), before);
  // std::unique drops only adjacent copies, so it runs after the sort; a name listed twice ends up
  // once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> read_cdrom_devices(const HostRoot& root) {
  std::vector<std::string> devices;
  if (const auto text = read_file(root, "/proc/sys/dev/cdrom/info")) {
    for (const std::string& name : parse_cdrom_drive_names(*text)) devices.push_back("/dev/" + name);
  }
  return devices;
}

}  // namespace tvx::host
