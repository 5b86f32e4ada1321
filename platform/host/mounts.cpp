// /proc/self/mounts into the drive table, and statvfs figures.
#include "platform/host/mounts.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>

#include "platform/host/text.h"

namespace tvx::host {
namespace {

// The count includes "/", and the loop stops adding once the table holds this many.
constexpr size_t kMaxDrives = 24;  // C: to Z:

// Undoes the kernel's octal escapes of space, tab, newline and backslash.
std::string unescape(std::string_view field) {
  // Only a backslash followed by three octal digits is decoded: "\040" is (0 << 6) | (4 << 3) | 0
  // = 32, a space. Any other backslash is copied as it is.
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; })) {
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool is_network_fs(std::string_view type) {
  // Types are matched as whole names, so FUSE types other than fuse.sshfs do not count as network
  // file systems.
  static constexpr std::array<std::string_view, 11> kTypes = {
      "nfs", "nfs4", "cifs", "smb3", "smbfs", "ceph", "afs", "9p", "glusterfs", "fuse.sshfs", "davfs"};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

bool is_image_fs(std::string_view type) { return type == "squashfs" || type == "erofs"; }

}  // namespace

std::vector<Mount> parse_mounts(std::string_view text) {
  std::vector<Mount> mounts;
  for (std::string_view line : split_lines(text)) {
    const auto f = split_fields(line);
    if (f.size() < 3) continue;
    // Fields after the third are ignored, and the type is taken as it stands without unescaping.
    mounts.push_back(Mount{unescape(f[0]), unescape(f[1]), std::string(f[2])});
  }
  return mounts;
}

std::vector<std::string> drive_mount_points(const std::vector<Mount>& mounts,
                                            const std::function<bool(const std::string&)>& is_folder) {
  std::vector<std::string> drives = {"/"};
  // Devices already given a drive. Seeding it with whatever is mounted on "/" skips the "/" line
  // itself and any other mount of the root device.
  std::vector<std::string> devices;
  for (const Mount& m : mounts) {
    if (m.mount_point == "/") devices.push_back(m.device);
  }
  for (const Mount& m : mounts) {
    // Checked before each mount, so the table never grows past kMaxDrives.
    if (drives.size() == kMaxDrives) break;
    const bool block = m.device.rfind("/dev/", 0) == 0 && !is_image_fs(m.fs_type);
    if (!block && !is_network_fs(m.fs_type)) continue;
    if (std::find(devices.begin(), devices.end(), m.device) != devices.end()) continue;
    if (std::find(drives.begin(), drives.end(), m.mount_point) != drives.end()) continue;
    // An empty is_folder skips this check.
    if (is_folder && !is_folder(m.mount_point)) continue;
    drives.push_back(m.mount_point);
    // Recording the device makes its first mount win; later mounts of it are skipped.
    devices.push_back(m.device);
  }
  return drives;
}

std::vector<std::string> read_drive_table(const HostRoot& root) {
  const auto text = read_file(root, "/proc/self/mounts");
  if (!text) return {"/"};
  return drive_mount_points(parse_mounts(*text), [&root](const std::string& mount_point) {
    struct stat s {};
    // A mount point that cannot be stat'ed under root, or that is not a directory, is left out.
    return stat(root.path(mount_point).c_str(), &s) == 0 && S_ISDIR(s.st_mode);
  });
}

std::optional<FsSpace> read_fs_space(const std::string& path) {
  struct statvfs s {};
  if (statvfs(path.c_str(), &s) != 0) return std::nullopt;
  FsSpace space;
  // f_frsize is the unit of f_blocks and f_bavail; when it is 0, f_bsize takes its place.
  space.block_bytes = s.f_frsize ? s.f_frsize : s.f_bsize;
  space.total_blocks = s.f_blocks;
  space.avail_blocks = s.f_bavail;
  space.fs_id = s.f_fsid;
  return space;
}

}  // namespace tvx::host
