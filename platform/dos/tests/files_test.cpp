// Files by handle, the open actions, and devices registered by name.
#include "platform/dos/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dos/devices.h"
#include "platform/host/tests/fixture_tree.h"

namespace {

using tvx::host::testing::FixtureTree;

// Each case starts with existing holding "old" and missing absent. The action tells whether the
// file was found, truncated or created, and flags of 0 name no action and are refused.
TEST(DosOpen, OpenActionsTable) {
  FixtureTree folder;
  const std::string existing = folder.folder() + "/existing";
  const std::string missing = folder.folder() + "/missing";
  struct Case {
    const std::string* path;
    ULONG flags;
    APIRET rc;
    ULONG action;
  };
  const Case cases[] = {
      {&existing, OPEN_ACTION_OPEN_IF_EXISTS, NO_ERROR, FILE_EXISTED},
      {&existing, OPEN_ACTION_REPLACE_IF_EXISTS, NO_ERROR, FILE_TRUNCATED},
      {&existing, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, ERROR_OPEN_FAILED, 0},
      {&missing, OPEN_ACTION_OPEN_IF_EXISTS, ERROR_OPEN_FAILED, 0},
      {&missing, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, NO_ERROR, FILE_CREATED},
      {&missing, 0, ERROR_INVALID_PARAMETER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << *c.path << " flags " << c.flags);
    // Reset for every case, because the creating and truncating cases change these files.
    std::filesystem::remove(missing);
    std::ofstream(existing) << "old";
    HFILE file = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen(c.path->c_str(), &file, &action, 0, FILE_NORMAL, c.flags, OPEN_ACCESS_READWRITE, nullptr), c.rc);
    // A refused open leaves no handle to close and no action to check.
    if (c.rc != NO_ERROR) continue;
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(DosClose(file), NO_ERROR);
  }
  // No folder, FIFO or device is a file, and none holds the caller, for reading or writing.
  mkfifo((folder.folder() + "/fifo").c_str(), 0600);
  // Each path is tried read-only and write-only, and each attempt is refused with access denied
  // instead of opening.
  for (const std::string& path : {folder.folder(), folder.folder() + "/fifo", std::string("/dev/zero")}) {
    for (const ULONG access : {OPEN_ACCESS_READONLY, OPEN_ACCESS_WRITEONLY}) {
      HFILE file = 0;
      ULONG action = 0;
      EXPECT_EQ(DosOpen(path.c_str(), &file, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, access, nullptr),
                ERROR_ACCESS_DENIED)
          << path << " access " << access;
    }
  }
}

TEST(DosOpen, ReadsWritesAndMovesThePosition) {
  FixtureTree folder;
  const std::string path = folder.folder() + "/log";
  HFILE file = 0;
  ULONG action = 0, n = 0, position = 0;
  ASSERT_EQ(DosOpen(path.c_str(), &file, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                    OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  ASSERT_EQ(DosWrite(file, "hello world", 11, &n), NO_ERROR);
  EXPECT_EQ(n, 11u);
  // Five bytes back from the end of the 11-byte file is offset 6, the start of "world".
  ASSERT_EQ(DosSetFilePtr(file, -5, FILE_END, &position), NO_ERROR);
  EXPECT_EQ(position, 6u);
  char text[16] = {};
  ASSERT_EQ(DosRead(file, text, sizeof text, &n), NO_ERROR);
  EXPECT_EQ(std::string(text, n), "world");
  EXPECT_EQ(DosRead(file, text, sizeof text, &n), NO_ERROR);
  EXPECT_EQ(n, 0u);  // end of file
  // A move to before the start of the file is refused.
  EXPECT_EQ(DosSetFilePtr(file, -1, FILE_BEGIN, &position), ERROR_INVALID_PARAMETER);
  // From the end at 11, 0x7FFFFFFF lands at 0x8000000A, which still fits in 32 bits; another
  // 0x7FFFFFFF from there would pass 0xFFFFFFFF and is refused as not supported.
  EXPECT_EQ(DosSetFilePtr(file, 0x7FFFFFFF, FILE_END, &position), NO_ERROR);
  EXPECT_EQ(DosSetFilePtr(file, 0x7FFFFFFF, FILE_CURRENT, &position), ERROR_NOT_SUPPORTED);
  // A file handle answers no device requests.
  EXPECT_EQ(DosDevIOCtl(file, 0x0C, 0x60, nullptr, 0, nullptr, nullptr, 0, nullptr), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(DosClose(file), NO_ERROR);
  // After the close the handle number is no longer valid.
  EXPECT_EQ(DosRead(file, text, sizeof text, &n), ERROR_INVALID_HANDLE);

  ASSERT_EQ(DosOpen(path.c_str(), &file, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY, nullptr),
            NO_ERROR);
  // Access follows the open mode, not the file, so this read-only handle refuses writes.
  EXPECT_EQ(DosWrite(file, "x", 1, &n), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosClose(file), NO_ERROR);
}

// Copies the function code into the parameter buffer and reports its length, so the caller sees
// which function arrived; only category 0x80 succeeds.
class EchoDevice final : public tvx::dos::Device {
 public:
  APIRET ioctl(ULONG category, ULONG function, void* params, ULONG, ULONG* params_len, void*, ULONG,
               ULONG*) override {
    std::memcpy(params, &function, sizeof function);
    *params_len = sizeof function;
    return category == 0x80 ? NO_ERROR : ERROR_INVALID_CATEGORY;
  }
};

TEST(Devices, OpenByNameAndReplaceable) {
  ULONG seen_flags = 0;
  // The opener receives the open action flags and makes the device object that later requests on
  // the handle go to. register_device returns the opener that was registered under the name
  // before, and there is none here.
  const auto previous = tvx::dos::register_device("TEST$", [&](ULONG flags, ULONG, std::unique_ptr<tvx::dos::Device>* d) {
    seen_flags = flags;
    *d = std::make_unique<EchoDevice>();
    return NO_ERROR;
  });
  EXPECT_FALSE(previous);
  HFILE device = 0;
  ULONG action = 0;
  // The name matches in any case, and the open mode given here (OPEN_FLAGS_DASD) is not what the
  // opener sees.
  ASSERT_EQ(DosOpen("test$", &device, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_FLAGS_DASD, nullptr), NO_ERROR);
  EXPECT_EQ(seen_flags, OPEN_ACTION_OPEN_IF_EXISTS);
  ULONG reply = 0, reply_len = 0;
  // The echo device accepts category 0x80 and writes the function, 0x78, into reply.
  EXPECT_EQ(DosDevIOCtl(device, 0x80, 0x78, &reply, sizeof reply, &reply_len, nullptr, 0, nullptr), NO_ERROR);
  EXPECT_EQ(reply, 0x78u);
  EXPECT_EQ(DosClose(device), NO_ERROR);

  // Registering an empty opener removes the name and returns the old opener. This also drops the
  // lambda, which holds seen_flags by reference, before that variable goes out of scope.
  EXPECT_TRUE(tvx::dos::register_device("TEST$", {}));  // removed, the old opener handed back
  // With the name gone it is no device, and opening it fails with invalid drive.
  EXPECT_EQ(DosOpen("TEST$", &device, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_FLAGS_DASD, nullptr),
            ERROR_INVALID_DRIVE);
}

}  // namespace
