// Drive letters over the drive table and the allocation record of free space.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "platform/dos/files.h"
#include "platform/dos/tests/service_fixtures.h"

namespace {

TEST(FsAllocation, ScalesSoUnitsTimesSectorsTimesBytesStaysRight) {
  struct Case {
    const char* what;
    tvx::host::FsSpace space;
    ULONG sectors, total, avail;
    USHORT bytes;
  };
  // The 4096- and 1024-byte blocks become units of 8 and 2 sectors of 512 bytes, and 1000-byte
  // blocks become one sector of 1000 bytes. 2^34 blocks would not fit in 32 bits, so units grow to
  // 64 sectors (eight blocks) and the counts shrink eightfold: 2^34 / 8 = 2^31, and (2^33 + 12) /
  // 8 = 2^30 + 1.5, kept as 2^30 + 1. A count of exactly 0xFFFFFFFF still fits unscaled, and a
  // block size of 0 gives all zeros.
  const Case cases[] = {
      {"4 KiB blocks", {4096, 1000, 250, 7}, 8, 1000, 250, 512},
      {"1 KiB blocks", {1024, 10, 3, 7}, 2, 10, 3, 512},
      {"odd block size", {1000, 10, 3, 7}, 1, 10, 3, 1000},
      {"64 TiB disk in 4 KiB blocks", {4096, 1ull << 34, (1ull << 33) + 12, 7}, 64, 1u << 31, (1u << 30) + 1, 512},
      {"just fits 32 bits", {4096, 0xFFFFFFFFull, 0xFFFFFFFFull, 7}, 8, 0xFFFFFFFFu, 0xFFFFFFFFu, 512},
      {"no block size", {0, 10, 3, 7}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FSINFO_ALLOCATION a = tvx::dos::fs_allocation(c.space);
    EXPECT_EQ(a.sectors_per_unit, c.sectors);
    EXPECT_EQ(a.total_units, c.total);
    EXPECT_EQ(a.avail_units, c.avail);
    EXPECT_EQ(a.bytes_per_sector, c.bytes);
  }
  // 64 TiB: the free bytes lose less than one unit.
  const FSINFO_ALLOCATION big = tvx::dos::fs_allocation({4096, 1ull << 34, (1ull << 33) + 12, 7});
  // Rounding the free units down drops 12 × 4096 − 32768 = 16384 bytes here, which is under one
  // 32768-byte unit, and never adds any.
  const uint64_t exact = ((1ull << 33) + 12) * 4096;
  const uint64_t shown = uint64_t{big.avail_units} * big.sectors_per_unit * big.bytes_per_sector;
  EXPECT_LE(shown, exact);
  EXPECT_LT(exact - shown, uint64_t{big.sectors_per_unit} * big.bytes_per_sector);
}

TEST(Drives, LettersFollowTheDriveTable) {
  tvx::dos::testing::ScopedHostTree tree;
  // The root and /data are ext4 and become C: and D:; the proc line gets no letter.
  tree.write("/proc/self/mounts", "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 /data ext4 rw 0 0\n");
  tree.make_folder("/data");

  ULONG drive = 0, map = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), NO_ERROR);
  // Drive numbers count from 1 for A:, so 3 is C:, the current drive.
  EXPECT_EQ(drive, 3u);
  EXPECT_EQ(map, 0b1100u);  // C: and D:

  struct statvfs s {};
  ASSERT_EQ(statvfs(tree.folder().c_str(), &s), 0);
  // 0 is accepted like 3 and 4; all three lie on the file system of the tree's folder, so each
  // reports the size that statvfs gives for it.
  for (ULONG d : {0u, 3u, 4u}) {
    SCOPED_TRACE(d);
    FSINFO_ALLOCATION a{};
    ASSERT_EQ(DosQueryFSInfo(d, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
    EXPECT_EQ(uint64_t{a.total_units} * a.sectors_per_unit * a.bytes_per_sector, uint64_t{s.f_blocks} * s.f_frsize);
  }
  FSINFO_ALLOCATION a{};
  // 5 is past D:, and 1, A:, is not in the map.
  EXPECT_EQ(DosQueryFSInfo(5, FSIL_ALLOC, &a, sizeof a), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQueryFSInfo(1, FSIL_ALLOC, &a, sizeof a), ERROR_INVALID_DRIVE);
  // A buffer one byte short of the record is refused rather than filled in part.
  EXPECT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, &a, sizeof a - 1), ERROR_BUFFER_OVERFLOW);
  // Only the allocation level is accepted.
  EXPECT_EQ(DosQueryFSInfo(3, 2, &a, sizeof a), ERROR_INVALID_PARAMETER);
}

}  // namespace
