// Start-up and shut-down: the start-up error routine, the optional entry points, and what
// closing writes (atomically, owner-only, read back unchanged by the next start).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pipe/core/bindings.h"
#include "pipe/core/cells_config.h"
#include "pipe/tests/bar_fixture.h"
#include "platform/dos/modules.h"

namespace tvx::pipe {
namespace {

using test::BarTest;
using test::cells;
using test::piper;

// Starts from the demo configuration under TVX_SOURCE_DIR, lets two ticks pass, closes, and
// requires the written file to equal the demo byte for byte. A second Monitor then loads that file
// and closes again, and the file must still be unchanged, so loading and saving give back the same
// bytes.
TEST_F(BarTest, ClosingWritesWhatTheNextStartReadsBackUnchanged) {
  // TVX_SOURCE_DIR must be set when the test runs, since its value is turned straight into a
  // std::string.
  const std::string demo = test::read_file(std::string(std::getenv("TVX_SOURCE_DIR")) + "/pipe/demo/demo.cfg");
  ASSERT_FALSE(demo.empty());
  start(demo);
  tick(2);
  close();
  const std::string first = test::read_file(file_);
  EXPECT_EQ(first, demo);

  // This Monitor is driven through start_up and shut_down directly rather than through the
  // fixture, and the demo is expected to define 11 cells.
  Monitor again;
  start_up(again, file_.c_str());
  tvx::testing::settle();
  EXPECT_EQ(again.cells.size(), 11u);
  // The frame is closed through its message queue, and the queue is settled before shut_down runs.
  WinPostMsg(again.frame, WM_CLOSE, nullptr, nullptr);
  tvx::testing::settle();
  shut_down(again);
  EXPECT_EQ(test::read_file(file_), first);
}

// The file is written as 0644 first so the test can see the save change it to 0600. Counting the
// folder's entries afterwards assumes folder_ holds nothing but this file.
TEST_F(BarTest, SavesReplaceTheFileWholeAndOwnerOnly) {
  const std::string path = folder_.write("wide.Cfg", piper() + cells({"pipe,white,P,,,1,8"}), 0644);
  start_file(path);
  ASSERT_EQ(test::file_mode(path), 0644u);
  close();
  EXPECT_EQ(test::file_mode(path), 0600u);
  EXPECT_NE(test::read_file(path).find("cell000=pipe,white,P,,,1,8"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                          std::filesystem::directory_iterator{}),
            1);  // no temporary file is left behind
}

// After the text widens the bar, the expected saved x is the frame's right edge minus 8. For
// example, a frame at x 420 with width 88 must save x=500. The position is read before close,
// while the frame still exists.
TEST_F(BarTest, GrowingLeftSavesWhereAnEmptyBarsLeftEdgeWouldBe) {
  start(piper("orientation=0\nx=500\n") + cells({"pipe,white,P,,,1,8"}));
  set_cell_text(m_, 0, "some text");
  const SWP swp = frame_pos();
  close();
  const std::string saved = test::read_file(file_);
  EXPECT_NE(saved.find("x=" + std::to_string(swp.x + swp.cx - 8) + "\n"), std::string::npos) << saved;
}

// What the start-up error box showed, read by a message the box's own loop delivers.
std::string box_title, box_text;

// Window procedure of an object window that acts only on WM_USER. The test posts that message
// before startup_error runs, so the error box's own loop delivers it while the box is up. It finds
// the box by its ID under the desktop, stores the box's title and the text of one of its items in
// the globals, then closes the box.
MRESULT read_box(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_USER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const HWND box = WinWindowFromID(HWND_DESKTOP, 8999);
  char text[256] = {};
  WinQueryWindowText(box, sizeof text, text);
  box_title = text;
  WinQueryDlgItemText(box, 0xFFFE, sizeof text, text);
  box_text = text;
  WinPostMsg(box, WM_CLOSE, nullptr, nullptr);  // the user cancels
  return nullptr;
}

// The reader's WM_USER is queued first. A call with a handle that names no window then leaves an
// error set, so startup_error shows a box with that error's description. Once the box is closed, a
// WM_QUIT must be waiting on the queue.
TEST_F(BarTest, AFailedStepShowsTheWindowErrorAndAsksToQuit) {
  start(piper() + cells({"pipe,white,P,,,1,8"}));
  WinRegisterClass(m_.hab, "BoxReader", read_box, 0, 0);
  const HWND reader =
      WinCreateWindow(HWND_OBJECT, "BoxReader", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  WinPostMsg(reader, WM_USER, nullptr, nullptr);
  WinSetWindowPos(0xDEAD, HWND_TOP, 0, 0, 0, 0, SWP_MOVE);  // leaves a window error behind
  startup_error(m_);
  EXPECT_EQ(box_title, "Tavix Pipe Monitor startup error :(");
  EXPECT_EQ(box_text, "Invalid window handle");
  QMSG msg;
  bool quit = false;
  while (WinPeekMsg(m_.hab, &msg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = quit || msg.msg == WM_QUIT;
  EXPECT_TRUE(quit);
  WinDestroyWindow(reader);
}

// First every entry is available: both socket support and the performance call are bound, and
// freeing clears socket support. Then one socket entry and the performance-call ordinal are
// withdrawn, and binding must leave both socket module handles and the socket entries empty rather
// than a partial set.
TEST(Bindings, WithoutAllNineSocketEntriesNoSocketModuleStaysLoaded) {
  Bindings all;
  bind_entry_points(all);
  EXPECT_TRUE(all.tcpip());
  EXPECT_NE(all.perfsyscall, nullptr);
  free_entry_points(all);
  EXPECT_FALSE(all.tcpip());

  tvx::dos::withdraw_entry("SO32DLL.DLL", 0, "SEND");
  tvx::dos::withdraw_entry("DOSCALL1.DLL", ORD_DOSPERFSYSCALL, nullptr);
  Bindings some;
  bind_entry_points(some);
  // Entries are restored right after binding, so the withdrawal affects only this
  // bind_entry_points call.
  tvx::dos::restore_entries();
  EXPECT_FALSE(some.tcpip());
  EXPECT_EQ(some.so32, NULLHANDLE);
  EXPECT_EQ(some.tcp32, NULLHANDLE);
  EXPECT_EQ(some.sockets[SOCKET], nullptr);
  EXPECT_EQ(some.perfsyscall, nullptr);
  // option_text is told whether the performance call exists. Without it, option 1 of the CPU-load
  // cell has no label.
  EXPECT_STREQ(option_text(TYPE_CPULOAD, 1, some.perfsyscall != nullptr), "");
  EXPECT_STREQ(option_text(TYPE_CPULOAD, 1, true), "~Use newer DosPerfSysCall method");
  free_entry_points(some);
}

// Withdrawing an entry of the other socket module during start-up disables the mail and traffic
// cells but not the clock. The last field of a cell line holds the flags, 8 before and 0 after, so
// the disabled state is what gets saved.
TEST_F(BarTest, WithoutTcpIpMailAndTrafficCellsStartDisabledAndAreSavedSo) {
  tvx::dos::withdraw_entry("TCP32DLL.DLL", 0, "BSWAP");
  start(piper() + cells({"pop3peek,white,M,,,1,8", "trafout,white,T,,,1,8", "clock,white,C,,,1,8"}));
  tvx::dos::restore_entries();
  EXPECT_FALSE(m_.cells[0].flags & CELL_ENABLED);
  EXPECT_FALSE(m_.cells[1].flags & CELL_ENABLED);
  EXPECT_TRUE(m_.cells[2].flags & CELL_ENABLED);
  close();
  EXPECT_NE(test::read_file(file_).find("cell000=pop3peek,white,M,,,1,0"), std::string::npos);
}

// Three files are tried: 4096 generated bytes that are not a configuration, size, position and
// count values at the ends of the 32-bit range, and a negative font baseline with a log of huge
// size on a path that does not exist. Each must still start and, after pass_ms(2000), hold at most
// kMaxCells cells and a frame height from 7 to 1030.
TEST_F(BarTest, HostileFilesStillGiveABarOfBoundedSize) {
  std::string junk(4096, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 251);
  const std::string files[] = {
      junk,
      "[Tavix_Piper]\nsize=3\ncustomsize=2000000000\nx=2147483647\ny=-2147483648\n[cells]\ncount=2000000000\n",
      "[Tavix_Piper]\nsize=2\n[pipe_font]\nlMaxBaselineExt=-50\n[cells]\ncount=1\ncell000=clock,white,c,,,1,9\n"
      "log000=2000000000,/nonexistent/x\n",
  };
  for (const std::string& file : files) {
    Monitor m;
    m.engine.use_country_query(test::fixed_country);
    start_up(m, folder_.write("hostile.Cfg", file).c_str());
    tvx::testing::pass_ms(2000);
    EXPECT_LE(m.cells.size(), static_cast<size_t>(kMaxCells));
    SWP swp{};
    WinQueryWindowPos(m.frame, &swp);
    EXPECT_GE(swp.cy, 7);
    EXPECT_LE(swp.cy, 1030);
    WinPostMsg(m.frame, WM_CLOSE, nullptr, nullptr);
    tvx::testing::settle();
    shut_down(m);
  }
}

// An outside edit while the bar runs is loaded as at start-up (cells, settings, place) and
// is what closing writes.
TEST_F(BarTest, OutsideEditsAreLoadedAndKeptAtClose) {
  start(piper() + cells({"pipe,white,Old,,,1,8"}));
  // The edit goes into a side file that is then renamed over the configuration, so the running bar
  // never sees a half-written file.
  const std::string edited = piper("x=300\ny=400\n") + cells({"clock,yellow,Clock,,,1,2184", "uptime,white,Up,,,1,8"});
  {
    std::ofstream out(file_ + ".new", std::ios::binary);
    out << edited;
  }
  std::filesystem::rename(file_ + ".new", file_);
  // The reload is not immediate, so the test polls with short real sleeps for up to five seconds
  // until the edited two cells are in.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (m_.cells.size() != 2 && std::chrono::steady_clock::now() < end) {
    tvx::testing::settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(m_.cells.size(), 2u);
  EXPECT_STREQ(m_.cells[0].name, "Clock");
  // One tick passes before the new position and the new cells' texts are checked.
  tick();
  EXPECT_EQ(frame_pos().x, 300);
  EXPECT_EQ(frame_pos().y, 400);
  EXPECT_NE(m_.cells[0].text[0], '\0');  // the new cells run

  close();
  const std::string saved = test::read_file(file_);
  EXPECT_NE(saved.find("cell000=clock,yellow,Clock,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("cell001=uptime,white,Up,"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Old"), std::string::npos) << saved;
}

}  // namespace
}  // namespace tvx::pipe
