// Our frames on a real server with a real window manager: where they sit (also one pixel
// off the screen), how the window manager and task lists see them, dragging with button 1,
// keys, and pixels that match the headless rendering of the same window.
#include <unistd.h>

#include "platform/headless/headless.h"
#include "platform/testing/pixels.h"
#include "platform/testing/settle.h"
#include "platform/win/backend.h"
#include "platform/win/pointer.h"
#include "platform/x11/tests/x11_fixture.h"

namespace tvx::x11::testing {
namespace {

class Frames : public X11Test {
 protected:
  void expect_headless_pixels(LONG x, LONG y, LONG cx, LONG cy);
};

TEST_F(Frames, SitBorderlessExactlyWhereTheCorePutsThemEvenOffScreen) {
  const SIZEL s = screen();
  const LONG cx = 94, cy = 26;
  struct Place {
    const char* what;
    LONG x, y;
  };
  const Place places[] = {
      {"inside the screen", 200, 300},
      {"bottom-left corner, one pixel off", -1, -1},
      {"top-right corner, one pixel off", s.cx - cx + 1, s.cy - cy + 1},
      {"top-left corner, one pixel off", -1, s.cy - cy + 1},
  };
  const HWND frame = show_frame("Tavix Place", places[0].x, places[0].y, cx, cy);
  const unsigned long id = xid(frame);
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    WinSetWindowPos(frame, NULLHANDLE, p.x, p.y, 0, 0, SWP_MOVE);
    const int want_y = int(s.cy - (p.y + cy));
    std::optional<XGeometry> g;
    EXPECT_TRUE(pump_until([&] {
      g = xwininfo(id);
      return g && g->x == p.x && g->y == want_y;
    })) << "at " << (g ? g->x : -999) << "," << (g ? g->y : -999);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, cx);
    EXPECT_EQ(g->height, cy);
    EXPECT_EQ(g->border, 0);
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(swp.x, p.x);  // the window manager did not push it back on the screen
    EXPECT_EQ(swp.y, p.y);
  }
  // Managed, yet without any decoration around it.
  EXPECT_EQ(xprop(id, "_NET_FRAME_EXTENTS"), "0, 0, 0, 0");
}

TEST_F(Frames, HiddenAndAtOnceShownElsewhereLandsThere) {
  // The window manager lets go of a hidden frame asynchronously: the new place must not
  // land in its old frame.
  const HWND frame = show_frame("Tavix Again", 100, 100, 80, 30);
  for (LONG x : {300, 420, 40}) {
    WinShowWindow(frame, FALSE);
    WinSetWindowPos(frame, HWND_TOP, x, 200, 0, 0, SWP_MOVE | SWP_SHOW);
    std::optional<XGeometry> g;
    EXPECT_TRUE(pump_until([&] {
      g = xwininfo(xid(frame));
      return g && g->viewable && g->x == x && g->y == screen().cy - 230;
    })) << x << ": at " << (g ? g->x : -1) << "," << (g ? g->y : -1);
  }
}

TEST_F(Frames, FarOffPositionsAreClampedNotWrappedAround) {
  // A pop-up, which no window manager moves: the server takes 16-bit coordinates only.
  const HWND popup = show_frame("Tavix Far", 100000, -100000, 40, 20, FCF_NOBYTEALIGN);
  std::optional<XGeometry> g;
  EXPECT_TRUE(pump_until([&] {
    g = xwininfo(xid(popup));
    return g && g->x == 32767 - 40 && g->y == 32767 - 20 && g->width == 40;
  })) << (g ? g->x : -1) << "," << (g ? g->y : -1);
  WinSetWindowPos(popup, NULLHANDLE, -100000, 100000, 0, 0, SWP_MOVE);
  EXPECT_TRUE(pump_until([&] {
    g = xwininfo(xid(popup));
    return g && g->x == -32768 && g->y == -32768;
  }));
}

TEST_F(Frames, AreListedWithTitleProcessAndIconOrKeptOutOfTheTaskList) {
  ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN;
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Tavix Listed", 0, 0, 1, &client);
  gpi::Surface icon_pixels(32, 32, gpi::rgb(0, 0x80, 0));
  const HBITMAP icon = tvx::testing::bitmap_from(icon_pixels);
  WinSendMsg(frame, WM_SETICON, reinterpret_cast<MPARAM>(icon), nullptr);
  WinSetWindowPos(frame, HWND_TOP, 50, 50, 100, 30, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  const unsigned long id = xid(frame);
  ASSERT_TRUE(pump_until([&] {
    const auto list = root_windows("_NET_CLIENT_LIST");
    return std::find(list.begin(), list.end(), id) != list.end();
  }));
  EXPECT_EQ(xprop(id, "_NET_WM_NAME"), "\"Tavix Listed\"");
  EXPECT_EQ(xprop(id, "WM_NAME"), "\"Tavix Listed\"");
  EXPECT_EQ(xprop(id, "_NET_WM_PID"), std::to_string(getpid()));
  EXPECT_EQ(xprop(id, "_NET_WM_STATE"), "");  // not kept out of the task list
  EXPECT_NE(xprop(id, "_NET_WM_ICON").find("Icon (32 x 32)"), std::string::npos);

  // A frame that is not in the task list is a pop-up: unmanaged, never focused.
  const HWND popup = show_frame("Tavix Popup", 300, 50, 60, 20, FCF_NOBYTEALIGN);
  EXPECT_NE(run({"xwininfo", "-id", std::to_string(xid(popup))}).find("Override Redirect State: yes"), std::string::npos);
  const auto list = root_windows("_NET_CLIENT_LIST");
  EXPECT_EQ(std::find(list.begin(), list.end(), xid(popup)), list.end());

  // A dialog is decorated by the window manager and stays with its owner.
  ULONG dialog_flags = FCF_TITLEBAR | FCF_DLGBORDER;
  const HWND dialog = WinCreateStdWindow(HWND_DESKTOP, 0, &dialog_flags, "TestClient", "Tavix Dialog", 0, 0, 2, &client);
  WinSetOwner(dialog, frame);
  WinSendMsg(dialog, WM_SETICON, nullptr, nullptr);
  WinSetWindowText(dialog, "Tavix Dialog");  // the owner is known now
  WinSetWindowPos(dialog, HWND_TOP, 300, 300, 200, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  std::string extents;
  EXPECT_TRUE(pump_until([&] {
    extents = xprop(xid(dialog), "_NET_FRAME_EXTENTS");
    return !extents.empty() && extents != "0, 0, 0, 0";
  })) << extents;
  // The decoration goes around the dialog: the dialog itself sits where the core put it.
  std::optional<XGeometry> g = xwininfo(xid(dialog));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->x, 300);
  EXPECT_EQ(g->y, screen().cy - 400);
  char owner_id[32];
  std::snprintf(owner_id, sizeof owner_id, "0x%lx", id);
  EXPECT_NE(xprop(xid(dialog), "WM_TRANSIENT_FOR").find(owner_id), std::string::npos);
  GpiDeleteBitmap(icon);
}

TEST_F(Frames, DragWithButtonOneFollowsThePointer) {
  const SIZEL s = screen();
  const HWND frame = show_frame("Tavix Drag", 300, 400, 120, 40);
  const int x_left = 300, x_top = int(s.cy - (400 + 40));
  run({"xdotool", "mousemove", std::to_string(x_left + 20), std::to_string(x_top + 10), "mousedown", "1"});
  // WM_BUTTON1DOWN reached the client, which asked for the drag: the frame has the pointer.
  ASSERT_TRUE(pump_until([&] { return WinQueryCapture(HWND_DESKTOP) == frame; }));
  EXPECT_TRUE(saw(WM_BUTTON1DOWN));
  run({"xdotool", "mousemove", std::to_string(x_left + 80), std::to_string(x_top + 40)});
  run({"xdotool", "mousemove", std::to_string(x_left + 70), std::to_string(x_top - 20)});
  run({"xdotool", "mouseup", "1"});
  SWP swp{};
  EXPECT_TRUE(pump_until([&] {
    WinQueryWindowPos(frame, &swp);
    return WinQueryCapture(HWND_DESKTOP) == NULLHANDLE && swp.x == 350 && swp.y == 430;
  })) << swp.x << "," << swp.y;
  std::optional<XGeometry> g;
  EXPECT_TRUE(pump_until([&] {
    g = xwininfo(xid(frame));
    return g && g->x == 350 && g->y == x_top - 30;
  }));
}

TEST_F(Frames, ThePointerOffAFrameIsKnownWithoutAskingTheDisplay) {
  const SIZEL s = screen();
  const int x_left = 300, x_top = int(s.cy - (400 + 40));
  auto move = [](int x, int y) { run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}); };
  move(x_left + 20, x_top + 10);
  // Shown under the pointer: not off it, whatever the order of the mapping and the answer.
  const HWND frame = show_frame("Tavix Pointer", 300, 400, 120, 40);
  EXPECT_FALSE(win::pointer_known_outside(frame));
  move(x_left + 200, x_top + 10);
  EXPECT_TRUE(pump_until([&] { return win::pointer_known_outside(frame); }));
  move(x_left + 119, x_top + 39);  // the last pixel inside
  EXPECT_TRUE(pump_until([&] { return !win::pointer_known_outside(frame); }));
  move(x_left + 120, x_top + 39);
  EXPECT_TRUE(pump_until([&] { return win::pointer_known_outside(frame); }));

  // A frame that comes up away from the pointer knows it at the first question.
  const HWND other = show_frame("Tavix Pointer Far", 600, 100, 80, 30);
  EXPECT_TRUE(win::pointer_known_outside(other));
  // Nor is a frame taken as left while the pointer is captured (dragging, a menu).
  move(x_left + 20, x_top + 10);
  EXPECT_TRUE(pump_until([&] { return !win::pointer_known_outside(frame); }));
  WinSetCapture(HWND_DESKTOP, other);
  EXPECT_FALSE(win::pointer_known_outside(other));
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
}

TEST_F(Frames, KeysReachTheFocusedWindowAsCharactersAndVirtualKeys) {
  // A dialog's window: floating accessories never take the keyboard focus.
  const HWND frame = show_frame("Tavix Keys", 400, 400, 120, 40, FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_TITLEBAR | FCF_DLGBORDER);
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  WinSetFocus(HWND_DESKTOP, client);
  run({"xdotool", "windowactivate", "--sync", std::to_string(xid(frame))});
  run({"xdotool", "key", "--delay", "0", "Tab", "shift+Tab", "Return", "a", "ctrl+c", "Left"});
  std::vector<Seen> chars;
  EXPECT_TRUE(pump_until([&] {
    chars.clear();
    for (const Seen& x : seen()) {
      if (x.msg == WM_CHAR) chars.push_back(x);
    }
    return chars.size() >= 6;
  }));
  ASSERT_EQ(chars.size(), 6u);
  const struct {
    USHORT flags, character, vk;
  } want[] = {
      {KC_VIRTUALKEY, 0, VK_TAB},          {KC_VIRTUALKEY | KC_SHIFT, 0, VK_BACKTAB}, {KC_VIRTUALKEY, 0, VK_NEWLINE},
      {KC_CHAR, 'a', 0},                   {KC_CHAR | KC_CTRL, 'c', 0},              {KC_VIRTUALKEY, 0, VK_LEFT},
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SHORT1FROMMP(MPFROMLONG(chars[i].mp1)), want[i].flags);
    EXPECT_EQ(SHORT1FROMMP(MPFROMLONG(chars[i].mp2)), want[i].character);
    EXPECT_EQ(SHORT2FROMMP(MPFROMLONG(chars[i].mp2)), want[i].vk);
  }
}

TEST_F(Frames, AMoveByTheWindowManagerBecomesTheFramesPosition) {
  const HWND frame = show_frame("Tavix Moved", 100, 100, 90, 30);
  // As Alt+drag or a tiling layout moves it: the window manager, asked by another client.
  run({"xdotool", "windowmove", std::to_string(xid(frame)), "400", "250"});
  SWP swp{};
  EXPECT_TRUE(pump_until([&] {
    WinQueryWindowPos(frame, &swp);
    return swp.x == 400 && swp.y == screen().cy - 250 - 30;
  })) << swp.x << "," << swp.y;
  // The program's next change starts from there instead of jumping back.
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 120, 30, SWP_SIZE);
  std::optional<XGeometry> g;
  EXPECT_TRUE(pump_until([&] {
    g = xwininfo(xid(frame));
    return g && g->width == 120 && g->x == 400 && g->y == 250;
  })) << (g ? g->x : -1) << "," << (g ? g->y : -1);
}

// What the window manager lets the user do with our windows, per _NET_WM_ALLOWED_ACTIONS.
TEST_F(Frames, TheWindowManagerKeepsFloatingFramesAndDialogsAsTheProgramMadeThem) {
  const HWND floating = show_frame("Tavix Floating", 100, 100, 90, 30);
  HWND client = 0;
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
  const HWND dialog = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Tavix Dialog", 0, 0, 2, &client);
  WinSetOwner(dialog, floating);
  WinSetWindowText(dialog, "Tavix Dialog");
  WinSetWindowPos(dialog, HWND_TOP, 300, 300, 200, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  std::string actions;
  ASSERT_TRUE(pump_until([&] {
    actions = xprop(xid(dialog), "_NET_WM_ALLOWED_ACTIONS");
    return !actions.empty();
  }));
  EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << actions;
  EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
  for (const HWND top : {dialog, floating}) {
    actions = xprop(xid(top), "_NET_WM_ALLOWED_ACTIONS");
    for (const char* refused : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE"}) {
      EXPECT_EQ(actions.find(refused), std::string::npos) << actions;
    }
  }
  // Move and close only, for the window managers that follow the Motif functions.
  EXPECT_EQ(xprop(xid(dialog), "_MOTIF_WM_HINTS"), "0x1, 0x24, 0x0, 0x0, 0x0");

  // On every virtual desktop, and never focused by a click: the dialog keeps the focus.
  EXPECT_EQ(xprop(xid(floating), "_NET_WM_DESKTOP"), "4294967295");
  EXPECT_NE(xprop(xid(floating), "WM_HINTS").find("input or input focus: False"), std::string::npos);
  const std::string dialog_id = std::to_string(xid(dialog));
  ASSERT_TRUE(pump_until([&] { return run({"xdotool", "getwindowfocus"}).find(dialog_id) == 0; }));
  const int floating_top = int(screen().cy - (100 + 30));
  run({"xdotool", "mousemove", "120", std::to_string(floating_top + 10), "click", "1"});
  ASSERT_TRUE(pump_until([&] { return saw(WM_BUTTON1DOWN); }));
  pump_until([] { return false; }, 200);  // a window manager that focuses on click has done so by now
  EXPECT_EQ(run({"xdotool", "getwindowfocus"}).find(dialog_id), 0u);

  // A window manager that minimises a dialog's owner with it (openbox does) gets it back.
  run({"xdotool", "windowminimize", dialog_id});
  pump_until([] { return false; }, 300);
  EXPECT_TRUE(pump_until([&] {
    const auto g = xwininfo(xid(floating));
    return g && g->viewable;
  })) << "the floating frame went with its dialog";
  WinDestroyWindow(dialog);
}

// True when the two screen pictures agree where the window (x, y, cx, cy) lies (core
// coordinates, lower-left origin).
bool same_pixels(const gpi::Surface& a, const gpi::Surface& b, LONG x, LONG y, LONG cx, LONG cy, std::string* where) {
  for (LONG py = 0; py < cy; ++py) {
    for (LONG px = 0; px < cx; ++px) {
      if ((a.get(x + px, y + py) & 0xFFFFFF) != (b.get(x + px, y + py) & 0xFFFFFF)) {
        if (where) {
          char seen[96];
          std::snprintf(seen, sizeof seen, " (screen %06x, wanted %06x)", unsigned(a.get(x + px, y + py) & 0xFFFFFF),
                        unsigned(b.get(x + px, y + py) & 0xFFFFFF));
          *where = "first difference at " + std::to_string(px) + "," + std::to_string(py) + seen;
        }
        return false;
      }
    }
  }
  return true;
}

// True when the screen picture shows the window's own pixels at (x, y).
bool shows(const gpi::Surface& screen, const gpi::Surface& window, LONG x, LONG y, std::string* where) {
  gpi::Surface placed(screen.width(), screen.height());
  for (int py = 0; py < window.height(); ++py) {
    for (int px = 0; px < window.width(); ++px) placed.set(x + px, y + py, window.get(px, py));
  }
  return same_pixels(screen, placed, x, y, window.width(), window.height(), where);
}

TEST_F(Frames, ExposedPartsAreDrawnAgainWithoutAskingTheProgram) {
  const LONG x = 500, y = 500, cx = 160, cy = 40;
  const HWND frame = show_frame("Tavix Expose", x, y, cx, cy);
  ASSERT_TRUE(pump_until([&] { return saw(WM_PAINT); }));
  const gpi::Surface own = headless::window_pixels(frame);
  std::string where;
  auto on_screen = [&] {
    std::optional<gpi::Surface> root = xwd_root();
    return root && shows(*root, own, x, y, &where);
  };
  if (!pump_until(on_screen)) {
    auto g = xwininfo(xid(frame));
    FAIL() << where << " geometry " << (g ? g->x : -1) << "," << (g ? g->y : -1) << " " << (g ? g->width : -1) << "x" << (g ? g->height : -1) << " viewable " << (g && g->viewable);
  }
  auto paints = [] { return std::count_if(seen().begin(), seen().end(), [](const Seen& s) { return s.msg == WM_PAINT; }); };
  const auto painted = paints();

  // An xterm over the frame, then gone: the server asks for the uncovered part again.
  Child xterm;
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "20x5+%d+%d", int(x + 20), int(screen().cy - y - cy - 10));
  start_xterm("tavix-cover", geometry, xterm);
  xterm.end();
  EXPECT_TRUE(pump_until(on_screen)) << where;
  EXPECT_EQ(paints(), painted);
}

// A frame of cx by cy at (x, y) shows on the server exactly what the same code draws into
// memory on a headless desktop of the same size.
void Frames::expect_headless_pixels(LONG x, LONG y, LONG cx, LONG cy) {
  const SIZEL s = screen();
  const HWND frame = show_frame("Tavix Pixels", x, y, cx, cy);
  std::optional<gpi::Surface> shown;
  gpi::Surface ours;
  std::string where;
  auto headless_screen = [&] {
    WinDestroyWindow(frame);
    win::install_backend(headless::make_backend(s.cx, s.cy));
    HWND client = 0;
    ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN;
    const HWND again = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Tavix Pixels", 0, 0, 1, &client);
    WinSetWindowPos(again, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    tvx::testing::settle();
    return headless::compose_screen();
  };
  ASSERT_TRUE(pump_until([&] {
    shown = xwd_root();
    return shown && win::backend().screenshot(ours) && same_pixels(*shown, ours, x, y, cx, cy, &where) &&
           (ours.get(x, y) & 0xFFFFFF) == 0xFF0000;  // painted: the red corner is there
  })) << where;
  const gpi::Surface memory = headless_screen();
  EXPECT_TRUE(same_pixels(*shown, memory, x, y, cx, cy, &where)) << where;
}

// Small parts travel through the socket, large ones through shared memory.
TEST_F(Frames, ScreenPicturesMatchTheHeadlessRenderingPixelForPixel) { expect_headless_pixels(100, 120, 300, 30); }
TEST_F(Frames, LargeScreenPicturesMatchTheHeadlessRenderingToo) { expect_headless_pixels(100, 120, 480, 300); }

}  // namespace
}  // namespace tvx::x11::testing
