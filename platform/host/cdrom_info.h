// The host's CD-ROM drives from /proc/sys/dev/cdrom/info, the kernel's table of them: one
// column per drive, the "drive name" row naming its device under /dev.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/root.h"

namespace tvx::host {

// The device names of the "drive name" row ("sr0", "sr1"), ordered by their number (the
// kernel lists the newest drive first). Names that are not plain letters and digits are
// left out; no row, no drives.
std::vector<std::string> parse_cdrom_drive_names(std::string_view info);
// The drives' device paths ("/dev/sr0"); none when the file is missing (no CD-ROM support).
std::vector<std::string> read_cdrom_devices(const HostRoot& root);

}  // namespace tvx::host
