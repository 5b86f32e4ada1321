// Mount table parsing, the drive table built from it, and statvfs figures.
#include "platform/host/mounts.h"

#include <gtest/gtest.h>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

// The first line's \040 and the third line's \134 are the mount table's octal escapes for a space
// and a backslash. "broken line" has only two fields and is dropped. The third line has just three
// fields and no line feed, and is still kept.
TEST(ParseMounts, DecodesEscapesAndSkipsShortLines) {
  const auto m = parse_mounts("/dev/sdb1 /media/My\\040Disk vfat rw 0 0\nbroken line\n/dev/sdc1 /a\\134b ext4");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].mount_point, "/media/My Disk");
  EXPECT_EQ(m[0].fs_type, "vfat");
  EXPECT_EQ(m[1].mount_point, "/a\\b");
  EXPECT_TRUE(parse_mounts("").empty());
}

TEST(DriveTable, Table) {
  struct Case {
    const char* what;
    const char* mounts;
    std::vector<std::string> drives;
  };
  // The cases cover several rules. An empty table still yields "/". sysfs, proc, tmpfs and
  // squashfs mounts are left out, while nfs4 and cifs network mounts stay. A device seen again is
  // listed only at its first mount point. A mount point covered twice is listed once.
  const Case cases[] = {
      {"no mount table", "", {"/"}},
      {"desktop: pseudo file systems left out, real ones in mount order",
       "sysfs /sys sysfs rw 0 0\nproc /proc proc rw 0 0\n/dev/nvme0n1p2 / ext4 rw 0 0\n"
       "tmpfs /run tmpfs rw 0 0\n/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
       "/dev/loop3 /snap/core/1 squashfs ro 0 0\n/dev/sda1 /home ext4 rw 0 0\n"
       "server:/export /mnt/nfs nfs4 rw 0 0\n//nas/share /mnt/nas cifs rw 0 0\n",
       {"/", "/boot/efi", "/home", "/mnt/nfs", "/mnt/nas"}},
      {"the same device again is a bind mount",
       "overlay / overlay rw 0 0\n/dev/vdb /data ext4 rw 0 0\n/dev/vdb /data2 ext4 rw 0 0\n", {"/", "/data"}},
      {"root device mounted again elsewhere", "/dev/sda2 / ext4 rw 0 0\n/dev/sda2 /var/lib/docker ext4 rw 0 0\n", {"/"}},
      {"mount over a mount point already listed",
       "/dev/sda2 / ext4 rw 0 0\n/dev/sdb1 /mnt ext4 rw 0 0\n/dev/sdc1 /mnt ext4 rw 0 0\n", {"/", "/mnt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(drive_mount_points(parse_mounts(c.mounts)), c.drives);
  }
}

TEST(DriveTable, StopsAtDriveZ) {
  std::string text = "/dev/root / ext4 rw 0 0\n";
  // With the root mount this makes 41 mounts, numbered /m0 to /m39 after "/".
  for (int i = 0; i < 40; ++i) text += "/dev/sd" + std::to_string(i) + " /m" + std::to_string(i) + " ext4 rw 0 0\n";
  const auto drives = drive_mount_points(parse_mounts(text));
  // The table keeps 24 entries, which are "/" followed by /m0 through /m22. Every mount from /m23
  // on is dropped.
  ASSERT_EQ(drives.size(), 24u);
  EXPECT_EQ(drives.back(), "/m22");
}

TEST(DriveTable, ReadsTheTreesMountTableAndSkipsMountedFiles) {
  testing::FixtureTree tree;
  // With no /proc/self/mounts in the tree, the table falls back to just "/".
  EXPECT_EQ(read_drive_table(tree.root()), std::vector<std::string>{"/"});
  // A container: the host's disk appears as files mounted into it, and as a data folder.
  tree.write("/proc/self/mounts",
             "overlay / overlay rw 0 0\n/dev/vda /etc/hosts ext4 rw 0 0\n/dev/vdb /data xfs rw 0 0\n"
             "/dev/vdc /gone ext4 rw 0 0\n");
  tree.write("/etc/hosts", "127.0.0.1 localhost\n");
  tree.make_folder("/data");
  // /etc/hosts exists in the tree as a file, not a folder, so it is skipped. /gone has nothing in
  // the tree and is skipped too. Only /data, made as a folder, joins "/".
  EXPECT_EQ(read_drive_table(tree.root()), (std::vector<std::string>{"/", "/data"}));
}

TEST(FsSpace, ReadsStatvfsOfARealFolder) {
  testing::FixtureTree tree;
  // This makes a real statvfs call on the fixture's own folder on disk, so the figures come from
  // the actual file system.
  const auto space = read_fs_space(tree.folder());
  ASSERT_TRUE(space);
  EXPECT_GT(space->block_bytes, 0u);
  EXPECT_GE(space->total_blocks, space->avail_blocks);
  // A path that does not exist gives no figures rather than zeros.
  EXPECT_FALSE(read_fs_space(tree.folder() + "/missing"));
}

}  // namespace
}  // namespace tvx::host
