// What the Pipe Monitor's tests share: a private temporary folder, reading files back, a
// fixed country (day.month.year with ":" between hours and minutes) and the pinned font
// that keeps text widths stable.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "pipe/sources/country.h"

namespace tvx::pipe::test {

inline const bool kFontPinned = [] {
  return setenv("TVX_FONT_FILE", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 1) == 0;
}();

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-pipe-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  // Writes bytes (any, NUL included) to name and returns its path.
  std::string write(const std::string& name, std::string_view bytes, mode_t mode = 0600) const {
    const std::string p = path(name);
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    chmod(p.c_str(), mode);
    return p;
  }

 private:
  std::filesystem::path folder_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline mode_t file_mode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Day, month, year with "." and ":" (a CountryQuery for workers, engines and logs).
inline Country fixed_country() {
  Country c;
  c.date_format = 1;
  c.date_separator[0] = '.';
  c.time_separator[0] = ':';
  return c;
}

}  // namespace tvx::pipe::test
