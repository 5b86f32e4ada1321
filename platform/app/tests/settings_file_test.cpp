// Saving and reading configuration files as users set them up: links, read-only files and
// folders, files of other owners, missing folders, leftovers of killed saves, and whatever
// else may lie at the path (a FIFO, a folder, an endless device, a huge file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/atomic_file.h"
#include "platform/app/user_files.h"

namespace tvx::app {
namespace {

namespace fs = std::filesystem;

// The user and group a child takes on when the tests run as root, so that the kernel checks
// permissions.
constexpr uid_t kNobody = 65534;

// A fresh folder per test, made by mkdtemp and removed with all it holds; path_ stays empty when
// mkdtemp fails.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "tvx-settings-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable buffer.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    // Restores the owner's permissions first and ignores errors, so the destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }
  // The text is written before chmod, so a file meant to be 0444 or 0000 still gets its text;
  // chmod, unlike creation, is not narrowed by the umask.
  std::string write(const std::string& name, const std::string& text, mode_t mode = 0600) const {
    const std::string p = *this / name;
    std::ofstream(p, std::ios::binary) << text;
    chmod(p.c_str(), mode);
    return p;
  }
  // Counts only the folder's own entries, not those of its subfolders.
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path_), {})); }

 private:
  fs::path path_;
};

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// lstat describes a symbolic link itself rather than its target; on failure the result stays
// zeroed.
struct stat info(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

// Uses AtomicFile as a program would: write the text to its stream, then commit; false when there
// is no stream.
bool save(const std::string& path, const std::string& text) {
  AtomicFile file(path);
  if (!file.stream()) return false;
  std::fputs(text.c_str(), file.stream());
  return file.commit();
}

// Runs body as an ordinary user, whose permissions the kernel checks: in a child that gives
// up root (with folder handed to that user) when the tests run as root.
bool as_ordinary_user(const Folder& folder, const std::function<bool()>& body) {
  if (geteuid() != 0) return body();
  // lchown hands over the links themselves, then the folder, so the ordinary user owns what the
  // test made.
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) lchown(entry.path().c_str(), kNobody, kNobody);
  chown(folder.path().c_str(), kNobody, kNobody);
  // Root is given up only in a child, so the tests that follow still run as root.
  const pid_t child = fork();
  if (child == 0) {
    // setgid comes first: once setuid has dropped root, changing the group is no longer allowed.
    const bool ok = setgid(kNobody) == 0 && setuid(kNobody) == 0 && body();
    // _exit keeps the child from running the test framework's exit work a second time.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal counts as a failure, as does a non-zero status.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsSave, ASymbolicLinkKeepsPointingAtTheSavedFileAndHardLinksStayOne) {
  Folder folder;
  fs::create_directory(folder / "dotfiles");
  const std::string real = folder.write("dotfiles/tvx_pipe.Cfg", "old\n");
  // The link's target is relative, so it is resolved from the link's own folder.
  fs::create_symlink("dotfiles/tvx_pipe.Cfg", folder / "link.Cfg");
  ASSERT_TRUE(save(folder / "link.Cfg", "through the link\n"));
  EXPECT_TRUE(S_ISLNK(info(folder / "link.Cfg").st_mode));
  EXPECT_EQ(read(real), "through the link\n");
  EXPECT_EQ(folder.entries(), 2u);  // the link and the folder: no temporary file anywhere

  const std::string one = folder.write("one.Cfg", "old\n");
  fs::create_hard_link(one, folder / "two.Cfg");
  const ino_t inode = info(one).st_ino;
  ASSERT_TRUE(save(one, "both names\n"));
  // The inode is unchanged, so the file was written in place and two.Cfg, the same inode, sees the
  // text.
  EXPECT_EQ(info(one).st_ino, inode);
  EXPECT_EQ(read(folder / "two.Cfg"), "both names\n");
  EXPECT_EQ(info(one).st_mode & 0777, 0600u);
}

TEST(SettingsSave, AReadOnlyFileIsLeftAsItIs) {
  Folder folder;
  const std::string path = folder.write("ro.Cfg", "mine\n", 0444);
  EXPECT_FALSE(save(path, "new\n"));  // even for root, who could write it
  EXPECT_TRUE(as_ordinary_user(folder, [&] { return !save(path, "new\n"); }));
  EXPECT_EQ(read(path), "mine\n");
  EXPECT_EQ(info(path).st_mode & 0777, 0444u);
}

// A folder of mode 0500 takes no new entries, so no temporary file can be renamed in; the file
// itself is still writable.
TEST(SettingsSave, AWritableFileInAFolderThatIsNotIsRewrittenInPlace) {
  Folder folder;
  fs::create_directory(folder / "locked");
  const std::string path = folder.write("locked/tvx_clock.Cfg", std::string(500, 'x') + "\n");
  const ino_t inode = info(path).st_ino;
  chmod((folder / "locked").c_str(), 0500);
  EXPECT_TRUE(as_ordinary_user(folder, [&] { return save(path, "shorter\n"); }));
  // 501 bytes become 8, so the file was also cut to the new text's length.
  EXPECT_EQ(read(path), "shorter\n");
  EXPECT_EQ(info(path).st_ino, inode);
}

TEST(SettingsSave, AFileSavedUnderSudoKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  Folder folder;
  const std::string path = folder.write("user.Cfg", "old\n", 0644);
  // Any ids do here; no such user need exist.
  ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
  ASSERT_TRUE(save(path, "saved by root\n"));
  EXPECT_EQ(info(path).st_uid, 4321u);
  EXPECT_EQ(info(path).st_gid, 4322u);
  // The old 0644 is narrowed to owner-only.
  EXPECT_EQ(info(path).st_mode & 0777, 0600u);
  EXPECT_EQ(read(path), "saved by root\n");
}

TEST(SettingsSave, OnlyTheDefaultFolderIsMade) {
  Folder folder;
  // Neither typo nor typo/sub exists, and a path given by the caller gets no folders made.
  EXPECT_FALSE(save(folder / "typo/sub/x.Cfg", "x\n"));
  EXPECT_FALSE(fs::exists(folder / "typo"));

  // The old value is copied, since setenv may invalidate the pointer getenv returned.
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = before ? before : "";
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  EXPECT_EQ(config_folder(), folder / "config/tavix");
  // Neither config nor config/tavix exists yet, so this save succeeds only by making the default
  // folder.
  EXPECT_TRUE(save(config_folder() + "/tvx_clock.Cfg", "x\n"));
  // Restored before any later check can fail, so the tests that follow see the old environment.
  if (before) setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(read(folder / "config/tavix/tvx_clock.Cfg"), "x\n");
  EXPECT_EQ(info(folder / "config/tavix").st_mode & 0777, 0700u);
}

TEST(SettingsSave, TemporaryFilesOfKilledSavesGoWithTheNextSave) {
  Folder folder;
  // A child that exits at once and is waited for leaves the pid of a process that has ended.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = folder.write(".a.Cfg.save." + std::to_string(gone) + ".Xy12Zq", "password\n");
  // The pid of the test's parent, a process that is still running.
  const std::string running = folder.write(".a.Cfg.save." + std::to_string(getppid()) + ".Xy12Zq", "busy\n");
  const std::string other = folder.write(".b.Cfg.save." + std::to_string(gone) + ".Xy12Zq", "b's\n");
  ASSERT_TRUE(save(folder / "a.Cfg", "a\n"));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));  // a save of a process still running
  EXPECT_TRUE(fs::exists(other));    // another file's
}

// Whatever lies at the path, reading it ends at once, and what could not be read is never
// saved over.
TEST(SettingsRead, NothingAtThePathHoldsStartUpOrIsSavedOver) {
  Folder folder;
  struct Case {
    const char* name;
    std::function<std::string()> make;  // makes the path, returns it
    int error;
  };
  const Case cases[] = {
      {"FIFO", [&] { mkfifo((folder / "fifo.Cfg").c_str(), 0600); return folder / "fifo.Cfg"; }, kNotRegular},
      {"folder", [&] { fs::create_directory(folder / "dir.Cfg"); return folder / "dir.Cfg"; }, EISDIR},
      {"endless device", [&] { fs::create_symlink("/dev/zero", folder / "zero.Cfg"); return folder / "zero.Cfg"; },
       kNotRegular},
      {"huge file",
       [&] {
         const std::string p = folder.write("huge.Cfg", "[Tavix_Clock]\n");
         // Extends the file to one byte over the limit without writing it.
         truncate(p.c_str(), kMaxSettingsBytes + 1);
         return p;
       },
       kTooLarge},
  };
  for (const Case& c : cases) {
    const std::string path = c.make();
    const auto started = std::chrono::steady_clock::now();
    int error = 0;
    EXPECT_EQ(open_regular_for_reading(path.c_str(), kMaxSettingsBytes, &error), nullptr) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // A naive reader would wait forever on a FIFO with no writer or read /dev/zero without end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
    const struct stat before = info(path);
    EXPECT_FALSE(save(path, "defaults\n")) << c.name;
    // Compared through lstat, so the link to /dev/zero must stay a link.
    EXPECT_EQ(info(path).st_mode, before.st_mode) << c.name;
    EXPECT_EQ(info(path).st_size, before.st_size) << c.name;
  }
  int error = 0;
  EXPECT_EQ(open_regular_for_reading((folder / "absent.Cfg").c_str(), kMaxSettingsBytes, &error), nullptr);
  EXPECT_EQ(error, ENOENT);
  EXPECT_TRUE(save(folder / "absent.Cfg", "first save\n"));  // no file is no refusal
}

TEST(SettingsRead, AFileThatCannotBeReadIsNeverSavedOver) {
  Folder folder;
  const std::string locked = folder.write("locked.Cfg", "11 cells\n", 0000);
  // Mode 0200: may be written but not read, so its settings could never have been loaded.
  const std::string blind = folder.write("blind.Cfg", "11 cells\n", 0200);  // writable, yet unread
  EXPECT_TRUE(as_ordinary_user(folder, [&] {
    int error = 0;
    // Only EACCES counts, so the check fails if the reader refused for some other reason.
    const bool refused = open_regular_for_reading(locked.c_str(), kMaxSettingsBytes, &error) == nullptr && error == EACCES;
    if (refused) refuse_saving_over(locked.c_str());  // as the reader does
    const bool kept = !save(locked, "no cells\n") && !save(blind, "no cells\n");
    chmod(locked.c_str(), 0600);  // readable again: still not saved over by this run
    // All three must hold: the reader refused, neither file was saved over, and the refusal
    // outlived the file becoming readable.
    return refused && kept && !save(locked, "no cells\n");
  }));
  // Back in the parent, readable again, so the kept texts can be checked.
  chmod(locked.c_str(), 0600);
  chmod(blind.c_str(), 0600);
  EXPECT_EQ(read(locked), "11 cells\n");
  EXPECT_EQ(read(blind), "11 cells\n");
}

TEST(SettingsSave, NoLineIsLongerThanTheReaderReads) {
  Folder folder;
  const std::string longest(kMaxSettingsLine, 'a');
  // "k=" plus 254 a's is 256 characters, cut to 254 ("k=" plus 252 a's); the second line is
  // exactly 254 and stays whole; the last, 259 characters with no line feed, is cut to "last="
  // plus 249 a's and gets no line feed.
  ASSERT_TRUE(save(folder / "long.Cfg", "k=" + longest + "\n" + longest + "\nlast=" + longest));
  EXPECT_EQ(read(folder / "long.Cfg"), "k=" + longest.substr(2) + "\n" + longest + "\nlast=" + longest.substr(5));
}

// The highest descriptor open now, plus one.
int descriptors_in_use() {
  // The iterator's own descriptor is among those listed, so it counts too.
  int highest = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    highest = std::max(highest, std::stoi(entry.path().filename().string()));
  }
  return highest + 1;
}

TEST(SettingsSave, ASaveFindsItsDescriptorsWhenTheProgramHasUsedUpAllOthers) {
  Folder folder;
  rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // Sixteen above what is open now, so the loop below runs out quickly.
  low.rlim_cur = static_cast<rlim_t>(descriptors_in_use() + 16);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  raise_descriptor_limit();  // what start-up does
  rlimit raised {};
  getrlimit(RLIMIT_NOFILE, &raised);
  EXPECT_EQ(raised.rlim_cur, saved.rlim_max);
  // Back to the low limit after checking that start-up lifted the soft limit to the hard one.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

  reserve_descriptors_for_saving();
  std::vector<int> taken;
  // Takes every descriptor left, until open fails with EMFILE.
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  EXPECT_EQ(errno, EMFILE);
  // A second save succeeds only if the first gave its reserved descriptors back.
  const bool saved_all = save(folder / "many.Cfg", "600 pipe cells\n") && save(folder / "many.Cfg", "again\n");
  for (int fd : taken) close(fd);
  // The original limits are restored before any check, so a failure here leaves the later tests
  // unaffected.
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(saved_all);
  EXPECT_EQ(read(folder / "many.Cfg"), "again\n");
}

TEST(SettingsSave, AFailureIsSaidOnceOnStandardError) {
  Folder folder;
  const std::string path = folder.write("ro.Cfg", "mine\n", 0444);
  testing::internal::CaptureStderr();
  save(path, "a\n");
  save(path, "b\n");
  const std::string said = testing::internal::GetCapturedStderr();
  // The first colon must start this phrase, so the line begins with a prefix holding no colon and
  // then names the path.
  EXPECT_EQ(said.find(": settings not saved to " + path + ": "), said.find(':')) << said;
  // A single line feed, at the very end: two failed saves said it only once.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
}  // namespace tvx::app
