// Drive letters over the host's drive table, and free space in the allocation record.
#include <algorithm>

#include "platform/dos/files.h"
#include "platform/host/mounts.h"

namespace tvx::dos {

FSINFO_ALLOCATION fs_allocation(const tvx::host::FsSpace& space) {
  FSINFO_ALLOCATION a{};
  a.fs_id = static_cast<ULONG>(space.fs_id);
  if (space.block_bytes == 0) return a;
  uint64_t sector = 512;
  // The sector is 512 bytes when the block size is a multiple of 512. Otherwise the whole block is
  // the sector if it fits in 16 bits, and 1 byte if it does not.
  if (space.block_bytes % 512 != 0) sector = space.block_bytes <= 0xFFFF ? space.block_bytes : 1;
  uint64_t sectors = space.block_bytes / sector;
  uint64_t blocks_per_unit = 1;
  // The unit doubles until both counts fit in 32 bits. For example, 2^33 blocks of 4096 bytes
  // gives 4 blocks a unit, 2^31 units and 8 × 4 = 32 sectors a unit.
  while (space.total_blocks / blocks_per_unit > UINT32_MAX || space.avail_blocks / blocks_per_unit > UINT32_MAX) {
    blocks_per_unit *= 2;
  }
  sectors *= blocks_per_unit;
  // The record is returned with only fs_id set and all counts zero.
  if (sectors > UINT32_MAX) return a;  // a unit beyond 2 TiB: no sane figure
  a.sectors_per_unit = static_cast<ULONG>(sectors);
  a.total_units = static_cast<ULONG>(space.total_blocks / blocks_per_unit);
  a.avail_units = static_cast<ULONG>(space.avail_blocks / blocks_per_unit);
  a.bytes_per_sector = static_cast<USHORT>(sector);
  return a;
}

}  // namespace tvx::dos

namespace {

constexpr ULONG kDriveC = 3;

}  // namespace

APIRET DosQueryFSInfo(ULONG drive, ULONG level, PVOID buffer, ULONG size) {
  if (level != FSIL_ALLOC) return ERROR_INVALID_PARAMETER;
  if (!buffer || size < sizeof(FSINFO_ALLOCATION)) return ERROR_BUFFER_OVERFLOW;
  // Drive 0 means the default drive, which is taken to be C: (3).
  if (drive == 0) drive = kDriveC;
  if (drive < kDriveC) return ERROR_INVALID_DRIVE;
  const tvx::host::HostRoot root = tvx::host::host_root();
  // C: is always the root folder: the mount table is read only for the drives after it.
  std::string mount_point = "/";
  if (drive != kDriveC) {
    const auto drives = tvx::host::read_drive_table(root);
    // Entry 0 of the table belongs to C:, so D: (4) reads entry 1. A drive past the table's end is
    // refused.
    if (drive - kDriveC >= drives.size()) return ERROR_INVALID_DRIVE;
    mount_point = drives[drive - kDriveC];
  }
  const auto space = tvx::host::read_fs_space(root.path(mount_point));
  if (!space) return ERROR_NOT_READY;
  *static_cast<FSINFO_ALLOCATION*>(buffer) = tvx::dos::fs_allocation(*space);
  return NO_ERROR;
}

APIRET DosQueryCurrentDisk(ULONG* drive, ULONG* map) {
  if (!drive || !map) return ERROR_INVALID_PARAMETER;
  const auto drives = tvx::host::read_drive_table(tvx::host::host_root());
  *drive = kDriveC;
  *map = 0;
  // Bit n stands for drive n + 1, with A: at bit 0. For example, three entries set bits 2 to 4,
  // giving 0x1C (C:, D: and E:).
  for (size_t i = 0; i < drives.size(); ++i) *map |= 1u << (kDriveC - 1 + i);
  return NO_ERROR;
}
