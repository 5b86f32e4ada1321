// A throw-away folder standing for "/" in reader tests: files are written by host path.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/host/root.h"

namespace tvx::host::testing {

class FixtureTree {
 public:
  FixtureTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-host-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  ~FixtureTree() { std::filesystem::remove_all(folder_); }
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  // Writes text to the host path, making its folders.
  void write(std::string_view host_path, std::string_view text) const {
    const std::filesystem::path p = root().path(host_path);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void make_folder(std::string_view host_path) const { std::filesystem::create_directories(root().path(host_path)); }

  HostRoot root() const { return HostRoot(folder_); }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace tvx::host::testing
