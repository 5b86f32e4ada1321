// The drive table: drive C: is "/", then the host's real file systems (block devices and
// network shares) in mount order, read from /proc/self/mounts; and their sizes (statvfs).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/root.h"

namespace tvx::host {

struct Mount {
  std::string device;
  std::string mount_point;  // octal escapes (\040 for a space) decoded
  std::string fs_type;
};

// Lines with fewer than three fields are left out.
std::vector<Mount> parse_mounts(std::string_view text);

// Mount points of the drives, C: first ("/"), at most 24 (C: to Z:). After "/" come the
// mounts of a block device ("/dev/...", read-only image types such as squashfs left out) or
// of a network file system, skipping a device or mount point already in the table (bind
// mounts, a mount over another), and any mount point that is_folder says is no folder (a
// file mounted into a container).
std::vector<std::string> drive_mount_points(const std::vector<Mount>& mounts,
                                            const std::function<bool(const std::string&)>& is_folder = {});

// drive_mount_points() of root's /proc/self/mounts, mount points looked up under root; just
// "/" when the table cannot be read.
std::vector<std::string> read_drive_table(const HostRoot& root);

struct FsSpace {
  uint64_t block_bytes = 0;  // fragment size: the unit of the two counts
  uint64_t total_blocks = 0;
  uint64_t avail_blocks = 0;  // available to an unprivileged user
  uint64_t fs_id = 0;
};
// statvfs of a real path; nullopt when it fails.
std::optional<FsSpace> read_fs_space(const std::string& path);

}  // namespace tvx::host
