// The player's window on the virtual desktop: what its digits and text panel show, its
// buttons clicked as a person clicks them, the Play submenu built from the table of
// contents, sizes and corners, the floating rules, closing, and --print.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "cd/drive_io.h"
#include "cd/layout.h"
#include "cd/tests/player_fixture.h"
#include "kit/testing/floating_rules.h"
#include "platform/dos/dos.h"
#include "platform/win/menus.h"

namespace tvx::cd {
namespace {

using Window = PlayerTest;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

DriveView view_of(int8_t state, MsfAddress position, std::vector<CdTrack> tracks) {
  DriveView v;
  v.state = state;
  v.position = position;
  v.tracks = std::move(tracks);
  v.track = -1;
  for (size_t i = 0; i < v.tracks.size(); ++i) {
    if (v.tracks[i].start <= position && position < v.tracks[i].end) v.track = int16_t(i);
  }
  return v;
}

// A disc of a data track and two audio tracks: 00:02.00, 00:40.00, 03:10.00, lead-out 05:00.00.
const std::vector<CdTrack> kDisc = {{1, 0, msf(0, 2, 0), msf(0, 40, 0)},
                                    {2, 1, msf(0, 40, 0), msf(3, 10, 0)},
                                    {7, 1, msf(3, 10, 0), msf(5, 0, 0)}};

TEST(PlayerFaces, TimeModesAndPanelTexts) {
  const DriveView playing = view_of(Playing, msf(3, 25, 30), kDisc);
  const struct {
    int mode;
    MsfAddress shown;
  } modes[] = {{0, msf(0, 15, 30)}, {1, msf(1, 34, 45)}, {2, msf(3, 23, 30)}, {3, msf(1, 34, 45)}};
  for (const auto& m : modes) EXPECT_EQ(shown_time(playing, m.mode), m.shown) << "mode " << m.mode;
  // Past the lead-out no entry holds the head: the track's own times are 0, never garbage.
  const DriveView beyond = view_of(Playing, msf(5, 3, 0), kDisc);
  EXPECT_EQ(shown_time(beyond, 0), 0u);
  EXPECT_EQ(shown_time(beyond, 3), 0u);
  EXPECT_EQ(shown_time(beyond, 2), msf(5, 1, 0));

  const struct {
    const char* what;
    DriveView view;
    const char* text;
    const char* line;  // --print
  } faces[] = {
      {"playing track 7", playing, "Track  7", "Playing 7 0:15"},
      {"ready", view_of(Ready, msf(0, 40, 0), kDisc), "Media present", "Ready 2 0:00"},
      {"paused", view_of(Paused, msf(1, 0, 5), kDisc), "Paused", "Paused 2 0:20"},
      {"no disc", view_of(NoDisc, 0, {}), "No CD in drive", "NoDisc"},
      {"ejected", view_of(Ejected, 0, {}), "No CD in drive", "Ejected"},
      {"a disc without audio", view_of(Ready, 0, {}), "Non-audio CD inserted", "Ready"},
      {"playing, yet no table", view_of(Playing, 0, {}), "Non-audio CD inserted", "Playing"},
  };
  for (const auto& f : faces) {
    SCOPED_TRACE(f.what);
    char buffer[32];
    EXPECT_STREQ(panel_text(f.view, buffer, sizeof buffer), f.text);
    EXPECT_EQ(shown_line(f.view, 0), f.line);
  }
}

TEST(PlayerLayout, SmallAndLargeFromTheirSevenValues) {
  const Layout& s = layout(0);
  EXPECT_EQ(s.window.cx, 230);
  EXPECT_EQ(s.digits_panel, (Box{4, 3, 65, 22}));
  EXPECT_EQ(s.track_origin.y, 14);
  EXPECT_EQ(s.state_mark, (Box{53, 6, 58, 10}));
  EXPECT_EQ(s.text_panel, (Box{68, 10, 225, 22}));
  EXPECT_EQ(s.buttons[4], (Box{196, 2, 226, 9}));
  EXPECT_EQ(s.text_refresh.xLeft, 69);
  EXPECT_EQ(s.text_refresh.yTop, 22);
  const Layout& l = layout(1);
  EXPECT_EQ(l.window.cy, 33);
  EXPECT_EQ(l.digits_panel, (Box{4, 3, 89, 29}));
  EXPECT_EQ(l.track_origin.x, 70);
  EXPECT_EQ(l.track_origin.y, 18);
  EXPECT_EQ(l.state_mark, (Box{75, 8, 80, 12}));
  EXPECT_EQ(l.text_start.y, 18);
  EXPECT_EQ(l.text_clip.xRight, 248);
  EXPECT_EQ(l.buttons[0], (Box{92, 2, 122, 13}));
  EXPECT_EQ(l.digits_refresh.xRight, 87);
  EXPECT_EQ(l.digits_refresh.yTop, 27);
}

TEST_F(Window, ButtonsActByTheDriveState) {
  start("[Tavix_CD]\nautoplayinserted=no\ntopmost=0\n");
  poll();
  ASSERT_EQ(view().state, NoDisc);
  click_button(2);  // play/pause without a disc: nothing
  poll();
  EXPECT_EQ(view().state, NoDisc);
  click_button(3);  // eject
  poll();
  EXPECT_EQ(view().state, Ejected);
  EXPECT_EQ(state().buttons[3].face, state().glyphs[IDB_LOAD - IDB_TIMEMODE]);
  sim_.insert("track 1:00 audio\ntrack 1:00 audio\n");
  poll();
  EXPECT_EQ(view().state, Ejected);  // the tray is open
  click_button(3);  // load
  poll();
  EXPECT_EQ(view().state, Ready);
  EXPECT_EQ(state().buttons[3].face, state().glyphs[IDB_EJECT - IDB_TIMEMODE]);
  click_button(2);  // play
  poll();
  EXPECT_EQ(view().state, Playing);
  EXPECT_EQ(state().buttons[2].face, state().glyphs[IDB_PAUSE - IDB_TIMEMODE]);
  EXPECT_EQ(state().buttons[3].face, state().glyphs[IDB_STOP - IDB_TIMEMODE]);
  click_button(4);  // next
  poll();
  EXPECT_EQ(view().current()->number, 2);
  click_button(1);  // previous
  poll();
  EXPECT_EQ(view().current()->number, 1);
  click_button(2);  // pause
  poll();
  EXPECT_EQ(view().state, Paused);
  EXPECT_EQ(state().buttons[2].face, state().glyphs[IDB_PLAY - IDB_TIMEMODE]);
  click_button(2);  // resume
  poll();
  EXPECT_EQ(view().state, Playing);
  click_button(3);  // stop
  poll();
  EXPECT_EQ(view().state, Ready);
  EXPECT_EQ(view().position, msf(0, 2, 0));
  // The time-mode button steps through the four modes while a table exists.
  for (int mode = 1; mode <= 4; ++mode) {
    click_button(0);
    EXPECT_EQ(state().settings.time_mode, mode & 3);
  }
  sim_.remove();
  poll();
  click_button(0);
  EXPECT_EQ(state().settings.time_mode, 0);  // no table: no change
}

// The Play submenu's items as (id, text).
std::vector<std::pair<USHORT, std::string>> play_items(HWND menu) {
  MENUITEM play{};
  WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(IDM_PLAY, TRUE), &play);
  std::vector<std::pair<USHORT, std::string>> items;
  const int count = SHORT1FROMMR(WinSendMsg(play.hwndSubMenu, MM_QUERYITEMCOUNT, nullptr, nullptr));
  for (int i = 0; i < count; ++i) {
    const USHORT id = SHORT1FROMMR(WinSendMsg(play.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(i)), nullptr));
    char text[32] = {};
    WinSendMsg(play.hwndSubMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), text);
    items.emplace_back(id, text);
  }
  return items;
}

bool play_enabled(HWND menu) {
  return (LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(IDM_PLAY, TRUE), MPFROMLONG(MIA_DISABLED))) &
          MIA_DISABLED) == 0;
}

TEST_F(Window, ThePlaySubmenuListsTheAudioTracksOfTheDisc) {
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "track 0:30 audio\n";
  sim_.insert(twelve);
  start("[Tavix_CD]\nautoplayinserted=no\n");
  EXPECT_FALSE(play_enabled(state().menu));
  EXPECT_TRUE(play_items(state().menu).empty());
  poll();
  auto items = play_items(state().menu);
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], (std::pair<USHORT, std::string>{600, "Track ~1"}));
  EXPECT_EQ(items[8], (std::pair<USHORT, std::string>{608, "Track ~9"}));
  EXPECT_EQ(items[9], (std::pair<USHORT, std::string>{609, "Track 10"}));
  EXPECT_EQ(items[11], (std::pair<USHORT, std::string>{611, "Track 12"}));
  EXPECT_TRUE(play_enabled(state().menu));

  // A choice goes to that track.
  command(CMD_TRACK + 10);
  poll();
  EXPECT_EQ(view().current()->number, 11);

  sim_.insert("track 1:00 data\ntrack 1:00 audio\ntrack 1:00 audio\n");  // another disc
  poll();
  poll();
  items = play_items(state().menu);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], (std::pair<USHORT, std::string>{601, "Track ~2"}));

  command(ID_BUTTON + 3);  // eject: the menu empties and is disabled
  poll();
  EXPECT_TRUE(play_items(state().menu).empty());
  EXPECT_FALSE(play_enabled(state().menu));
}

TEST_F(Window, KeepsTheSuitesFloatingRules) {
  kit::testing::FloatingSubject subject;
  subject.start = [this](const kit::testing::FloatingStart& how) {
    start(("[Tavix_CD]\nx=" + std::to_string(how.x) + "\ny=" + std::to_string(how.y) +
           "\ntopmost=" + std::to_string(how.topmost) + "\nlockposition=" + (how.locked ? "yes" : "no") + "\n")
              .c_str());
    return frame();
  };
  subject.bind_corner = [this](int corner) { command(USHORT(CMD_CORNER + corner)); };
  kit::testing::expect_floating_rules(subject);
}

TEST_F(Window, SizeAndCornerKeepTheWindowInItsCorner) {
  start("[Tavix_CD]\ncornerbind=1\n");
  EXPECT_EQ(position().x, -1);
  EXPECT_EQ(position().y, 743);
  EXPECT_EQ(position().cx, 230);
  command(CMD_CORNER + 4);
  command(CMD_LARGE);
  const SWP swp = position();
  EXPECT_EQ(swp.cx, 254);
  EXPECT_EQ(swp.cy, 33);
  EXPECT_EQ(swp.x, 1024 - 254 + 1);
  EXPECT_EQ(swp.y, -1);
  EXPECT_EQ(state().buttons[4].x, 92 + 4 * 32);
  EXPECT_EQ(state().buttons[4].cy, 12);
}

TEST_F(Window, ClosingStopsTheDiscAndWritesTheSettings) {
  sim_.insert("track 1:00 audio\n");
  start("[Tavix_CD]\nx=40\ny=50\nautoplayinserted=yes\ntopmost=2\ntimemode=1\n");
  poll();
  poll();
  ASSERT_EQ(view().state, Playing);
  WinPostMsg(frame(), WM_CLOSE, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_EQ(read_file(config_path()),
            std::string("[Tavix_CD]\nx=40\ny=50\ntimemode=1\ntopmost=2\nmonochrome=no\nlargesize=no\ncornerbind=0\n"
                        "lockposition=no\ndriveletter=") +
                sim_.letter() +
                "\nautodetectdrive=no\nautoplayinserted=yes\ntrackorder=0\ndigitalplayback=yes\n\n");
  // The disc stopped: a player started again finds it ready, not playing.
  start("[Tavix_CD]\nautoplayinserted=no\n");
  poll();
  EXPECT_EQ(view().state, Ready);
  poll();
  EXPECT_EQ(view().state, Ready);
}

// However the program ends, the sound it makes ends with it: here its loop ended without a
// close (which would have paused the disc), playing through the sound output.
TEST_F(Window, TheDigitalPlayEndsWithTheProgram) {
  sim_.insert("track 1:00 audio\n");
  start("[Tavix_CD]\nautoplayinserted=yes\ndigitalplayback=yes\n");
  poll();
  poll();
  ASSERT_EQ(view().state, Playing);
  stop();
  HFILE drive = 0;
  ASSERT_EQ(io::open_drive((std::string(1, sim_.letter()) + ":").c_str(), &drive), NO_ERROR);
  bool playing = true;
  EXPECT_EQ(io::audio_playing(drive, &playing), NO_ERROR);
  EXPECT_FALSE(playing);
  DosClose(drive);
}

// The file edited by someone else while the player runs is loaded as at start-up (place,
// size, time mode, track order, digital playback), and the save at close keeps the edit.
TEST_F(Window, AnOutsideEditIsLoadedAndKeptAtClose) {
  sim_.insert("track 1:00 audio\n");
  start("[Tavix_CD]\nx=12\ny=34\nautoplayinserted=no\n");
  std::ofstream(config_path(), std::ios::binary)
      << "[Tavix_CD]\nx=200\ny=100\ntimemode=2\nlargesize=yes\ntrackorder=1\ndigitalplayback=no\n\n";
  const LONG large = layout(true).window.cx;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (position().cx != large && std::chrono::steady_clock::now() < end) {
    tvx::testing::settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(position().cx, large);
  EXPECT_EQ(position().x, 200);
  EXPECT_EQ(position().y, 100);
  EXPECT_EQ(state().settings.time_mode, 2);
  WinPostMsg(frame(), WM_CLOSE, nullptr, nullptr);
  tvx::testing::settle();
  EXPECT_EQ(read_file(config_path()),
            std::string("[Tavix_CD]\nx=200\ny=100\ntimemode=2\ntopmost=0\nmonochrome=no\nlargesize=yes\ncornerbind=0\n"
                        "lockposition=no\ndriveletter=") +
                sim_.letter() + "\nautodetectdrive=no\nautoplayinserted=no\ntrackorder=1\ndigitalplayback=no\n\n");
}

TEST_F(Window, PrintWritesALineWheneverTheShownStateChanges) {
  sim_.insert("track 0:03 audio\n");
  FILE* out = std::tmpfile();
  start("[Tavix_CD]\nautoplayinserted=yes\ntimemode=0\n", out);
  // Half a second at a time, as the window's timer runs.
  const auto half_seconds = [](int n) {
    for (int i = 0; i < n; ++i) tvx::testing::pass_ms(500);
  };
  half_seconds(4);  // the first poll: the disc is in, and its play asked for
  half_seconds(3);  // playing, 00:01
  command(ID_BUTTON);  // time left in the track
  half_seconds(6);  // to the end (the play ends as it would show 0:00 left), rewound
  stop();
  std::rewind(out);
  std::string printed;
  char line[64];
  while (std::fgets(line, sizeof line, out)) printed += line;
  std::fclose(out);
  EXPECT_EQ(printed,
            "Ready 1 0:00\nPlaying 1 0:00\nPlaying 1 0:01\nPlaying 1 0:02\nPlaying 1 0:01\nReady 1 0:03\n");
}

}  // namespace
}  // namespace tvx::cd
