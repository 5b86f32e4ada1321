// The folder that stands for "/" when the platform reads the host (procfs, sysfs, mounts),
// and the one small-file reader every host reader uses. Readers take a HostRoot so that
// tests hand them a fixture tree; the platform services use host_root().
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvx::host {

class HostRoot {
 public:
  // folder stands for "/"; a trailing "/" is dropped ("/" itself becomes "").
  explicit HostRoot(std::string_view folder = "/");
  // The root named by TVX_HOST_ROOT (whole-program tests), else "/".
  static HostRoot from_environment();

  // The real path of a host path ("/proc/stat" -> "<folder>/proc/stat").
  std::string path(std::string_view host_path) const;
  // The folder standing for "/", never empty ("/" for the real host).
  std::string folder() const { return prefix_.empty() ? "/" : prefix_; }

 private:
  std::string prefix_;
};

// The root the platform services read: TVX_HOST_ROOT at first use, else "/".
HostRoot host_root();
// Replaces it (tests); returns the previous one so it can be put back.
HostRoot install_host_root(HostRoot root);

// Whole contents of a small host file (procfs files report size 0, so it reads to the end),
// at most max_bytes; nullopt when the file cannot be opened or read.
std::optional<std::string> read_file(const HostRoot& root, std::string_view host_path,
                                     size_t max_bytes = 1 << 20);

}  // namespace tvx::host
