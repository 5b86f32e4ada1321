// /proc/sys/dev/cdrom/info: the drive names row.
#include "platform/host/cdrom_info.h"

#include <gtest/gtest.h>

#include "platform/host/tests/fixture_tree.h"

namespace tvx::host {
namespace {

using Names = std::vector<std::string>;

// Each case gives a whole info text; the expected names come from the first "drive name:" row
// only, sorted by their number, with names that could leave /dev dropped.
TEST(ParseCdromDriveNames, Table) {
  struct Case {
    const char* what;
    const char* text;
    Names names;
  };
  const Case cases[] = {
      {"one drive", "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\ndrive name:\t\tsr0\ndrive speed:\t\t24\n",
       {"sr0"}},
      {"the kernel lists the newest first", "drive name:\t\tsr1\tsr0\ndrive speed:\t\t48\t24\n", {"sr0", "sr1"}},
      {"by number, not by text", "drive name:\tsr10\tsr9\tsr2\n", {"sr2", "sr9", "sr10"}},
      {"no drives left", "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\ndrive name:\n", {}},
      {"no row at all", "drive speed:\t\t24\n", {}},
      {"a name that could leave /dev is dropped", "drive name:\t../sda\tsr0\n", {"sr0"}},
      {"the last line cut short still counts", "drive name:\tsr0\tsr1", {"sr0", "sr1"}},
      {"only the first row counts", "drive name:\tsr0\ndrive name:\tsr5\n", {"sr0"}},
  };
  // SCOPED_TRACE puts the case's description on any failure, since all cases run in one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parse_cdrom_drive_names(c.text), c.names);
  }
}

// Without the file the reader gives no devices. With it, the names come back sorted by number with
// "/dev/" in front, whatever order the row lists them in.
TEST(ReadCdromDevices, PathsUnderDevAndNoneWithoutTheFile) {
  testing::FixtureTree tree;
  EXPECT_TRUE(read_cdrom_devices(tree.root()).empty());
  tree.write("/proc/sys/dev/cdrom/info", "drive name:\t\tsr1\tsr0\n");
  EXPECT_EQ(read_cdrom_devices(tree.root()), (Names{"/dev/sr0", "/dev/sr1"}));
}

}  // namespace
}  // namespace tvx::host
