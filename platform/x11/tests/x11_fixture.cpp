// The X11 test desktop: child processes, the loop driven until a condition holds, and the
// readers of what xwininfo, xprop and xwd report.
#include "platform/x11/tests/x11_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <regex>

#include "platform/win/backend.h"
#include "platform/x11/tests/raw_client.h"
#include "platform/x11/x11.h"

// The process environment, handed to posix_spawnp so that children see the same DISPLAY.
extern char** environ;

namespace tvx::x11::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Never deleted, so it is never destroyed at exit; all tests share it, and SetUp clears it.
std::vector<Seen>* seen_list = new std::vector<Seen>;
// The timer window of pump_until; 0 means none has been made for the current queue.
HWND ticker = 0;

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      // A picture with edges and text, so that any misplaced or stale pixel shows.
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      WinQueryWindowRect(hwnd, &r);
      WinFillRect(hps, &r, CLR_DARKGRAY);
      RECTL inner{2, 2, r.xRight - 2, r.yTop - 2};
      WinFillRect(hps, &inner, CLR_BLUE);
      RECTL corner{0, 0, 3, 3};
      WinFillRect(hps, &corner, CLR_RED);
      GpiSetColor(hps, CLR_WHITE);
      POINTL at{6, 8};
      GpiCharStringAt(hps, &at, 9, "Tavix 123");
      WinEndPaint(hps);
      // Recorded after drawing, so saw(WM_PAINT) tells a test that a frame has been drawn.
      seen().push_back(Seen{msg, 0, 0});
      return nullptr;
    }
    case WM_BUTTON1DOWN:
      seen().push_back(Seen{msg, LONGFROMMP(mp1), 0});
      // As the programs do: the user drags the whole frame.
      WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_TRACKFRAME, MPFROMLONG(TF_MOVE), nullptr);
      return MRFROMLONG(TRUE);
    case WM_CHAR:
    case WM_CONTEXTMENU:
    case WM_BUTTON1UP:
      seen().push_back(Seen{msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
      return MRFROMLONG(TRUE);
    case WM_CLOSE:
      seen().push_back(Seen{msg, 0, 0});
      // Posting WM_QUIT makes WinGetMsg return false; pump_until then records WM_QUIT after this
      // WM_CLOSE, so a test can check their order.
      WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT ticker_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Ticks are swallowed; they only make WinGetMsg return.
  if (msg == WM_TIMER) return nullptr;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

int parse_int(const std::string& text, const char* label) {
  const size_t at = text.find(label);
  // A missing label reads as 0, the same as a real 0; xwininfo checks its first label before
  // relying on this.
  if (at == std::string::npos) return 0;
  // atoi skips the blanks after the label and stops at the first non-digit, e.g. "Width: 200\n"
  // gives 200.
  return std::atoi(text.c_str() + at + std::strlen(label));
}

uint32_t big_endian(const std::string& data, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  // Needs four bytes from at; xwd_root checks the size before reading.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

std::vector<Seen>& seen() { return *seen_list; }

bool saw(ULONG msg) {
  for (const Seen& s : seen()) {
    if (s.msg == msg) return true;
  }
  return false;
}

Child Child::start(const std::vector<std::string>& argv, const std::optional<std::string>& input) {
  Child c;
  int out[2], in[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0) return c;
  if (input && pipe2(in, O_CLOEXEC) != 0) return c;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout goes into the pipe; stderr stays the test's own.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (input) {
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  } else {
    // Without input, stdin is /dev/null, so a program that reads it gets end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Both pipes are close-on-exec, so only the dup2 copies at 0 and 1 reach the child.
  if (posix_spawnp(&c.pid_, args[0], &actions, nullptr, args.data(), environ) != 0) c.pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read returns end of file once the child and its heirs have
  // closed theirs.
  close(out[1]);
  c.out_fd_ = out[0];
  // Non-blocking, so poll_exit can take what is there and go on.
  fcntl(c.out_fd_, F_SETFL, O_NONBLOCK);
  if (input) {
    close(in[0]);
    [[maybe_unused]] ssize_t n = write(in[1], input->data(), input->size());  // small: fits the pipe
    close(in[1]);
  }
  return c;
}

Child::Child(Child&& other) noexcept { *this = std::move(other); }

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    // The process and pipe this Child already holds are stopped and closed first, not leaked.
    end();
    // exchange leaves other at -1, so its own end later does nothing.
    pid_ = std::exchange(other.pid_, -1);
    out_fd_ = std::exchange(other.out_fd_, -1);
    output_ = std::move(other.output_);
    exit_code_ = other.exit_code_;
  }
  return *this;
}

Child::~Child() { end(); }

bool Child::poll_exit() {
  if (out_fd_ >= 0) {
    char buffer[65536];
    ssize_t n;
    while ((n = read(out_fd_, buffer, sizeof buffer)) > 0) output_.append(buffer, size_t(n));
  }
  if (pid_ < 0) return true;
  int status = 0;
  // With WNOHANG this returns 0 while the child runs, so the answer is false.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // Example: a child killed by SIGTERM (15) gets 143, as shells report it.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  pid_ = -1;
  // pid_ is -1 now, so this only drains the pipe once more.
  poll_exit();  // what it wrote last
  return true;
}

void Child::end() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto limit = Clock::now() + std::chrono::seconds(5);
    while (!poll_exit() && Clock::now() < limit) usleep(10000);
    if (pid_ > 0) {
      // SIGKILL cannot be caught, so the blocking waitpid returns.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  if (out_fd_ >= 0) close(out_fd_);
  out_fd_ = -1;
}

bool pump_until(const std::function<bool()>& cond, int timeout_ms) {
  // The loop is the programs' own: WinGetMsg, which also copies painted windows to the
  // server before it waits. A fast timer makes it come back to look at the condition.
  if (!ticker || !WinIsWindow(0, ticker)) {
    WinRegisterClass(0, "TestTicker", ticker_proc, 0, 0);
    ticker = WinCreateWindow(HWND_OBJECT, "TestTicker", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
    // Timer 1 fires every 10 ms, so the condition is looked at about that often even when nothing
    // else happens.
    WinStartTimer(0, ticker, 1, 10);
  }
  const auto limit = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The condition is tried before each wait, so one that already holds returns true at once, and
    // a timeout of 0 still tries it once.
    if (cond()) return true;
    if (Clock::now() >= limit) return false;
    QMSG m;
    if (WinGetMsg(0, &m, NULLHANDLE, 0, 0)) {
      WinDispatchMsg(0, &m);
    } else {
      // A false WinGetMsg means WM_QUIT was taken. It is noted and the loop keeps going until the
      // condition or the deadline.
      seen().push_back(Seen{WM_QUIT, 0, 0});
    }
  }
}

std::string run(const std::vector<std::string>& argv, const std::optional<std::string>& input, int timeout_ms) {
  Child c = Child::start(argv, input);
  // The child is polled from inside the message loop, so the program's windows keep being handled
  // while the tool queries them.
  if (!pump_until([&] { return c.poll_exit(); }, timeout_ms)) ADD_FAILURE() << argv[0] << " did not end in time";
  // Kills the child if it is still running, and closes the pipe.
  c.end();
  return c.output();
}

std::optional<XGeometry> xwininfo(unsigned long xid) {
  const std::string out = run({"xwininfo", "-id", std::to_string(xid)});
  // Without this label, e.g. for a window that is gone, there is no geometry.
  if (out.find("Absolute upper-left X:") == std::string::npos) return std::nullopt;
  XGeometry g;
  g.x = parse_int(out, "Absolute upper-left X:");
  g.y = parse_int(out, "Absolute upper-left Y:");
  g.width = parse_int(out, "Width:");
  g.height = parse_int(out, "Height:");
  g.border = parse_int(out, "Border width:");
  g.viewable = out.find("Map State: IsViewable") != std::string::npos;
  return g;
}

std::vector<unsigned long> root_windows(const char* property) {
  const std::string out = run({"xprop", "-root", "-notype", property});
  std::vector<unsigned long> ids;
  // The ids follow the first '#'; without one, as when the property is unset, the list is empty.
  const size_t hash = out.find('#');
  if (hash == std::string::npos) return ids;
  static const std::regex hex("0x[0-9a-fA-F]+");
  const std::string list = out.substr(hash);
  for (auto it = std::sregex_iterator(list.begin(), list.end(), hex); it != std::sregex_iterator(); ++it) {
    // Base 16 accepts the 0x prefix.
    ids.push_back(std::stoul(it->str(), nullptr, 16));
  }
  return ids;
}

std::string xprop(unsigned long xid, const char* property) {
  // "NAME = value", or "NAME: value" for some types; "NAME:  not found." when unset.
  std::string out = run({"xprop", "-id", std::to_string(xid), "-notype", property});
  const size_t name = std::strlen(property);
  // An empty string stands for output without the property name, a property not found, or an empty
  // value.
  if (out.compare(0, name, property) != 0 || out.find("not found.") != std::string::npos) return std::string();
  out = out.substr(name);
  // Example: "_NET_WM_PID = 1234\n" gives "1234".
  const size_t start = out.find_first_not_of(" =:\t");
  out = start == std::string::npos ? std::string() : out.substr(start);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

std::optional<gpi::Surface> xwd_root() {
  const std::string d = run({"xwd", "-root", "-silent"});
  if (d.size() < 100) return std::nullopt;
  // XWD header fields are 32-bit big-endian words at fixed offsets.
  const uint32_t header_size = big_endian(d, 0), width = big_endian(d, 16), height = big_endian(d, 20);
  const uint32_t byte_order = big_endian(d, 28), bpp = big_endian(d, 44), line = big_endian(d, 48);
  const uint32_t red = big_endian(d, 56), green = big_endian(d, 60), blue = big_endian(d, 64);
  const uint32_t colors = big_endian(d, 76);
  // Pixels start after the header and the colour map, whose entries take 12 bytes each.
  const size_t data = size_t(header_size) + size_t(colors) * 12;
  // Only 32-bit pixels are read, and a short dump gives nothing instead of a read past its end.
  if (bpp != 32 || d.size() < data + size_t(line) * height) return std::nullopt;
  // Example: the mask 0x00FF0000 on v 0x00123456 gives 0x120000 >> 16 = 0x12.
  auto channel = [](uint32_t v, uint32_t mask) { return uint8_t((v & mask) >> std::countr_zero(mask)); };
  gpi::Surface s{int(width), int(height)};
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t col = 0; col < width; ++col) {
      const auto* p = reinterpret_cast<const unsigned char*>(d.data() + data + size_t(row) * line + col * 4);
      // byte_order 0 stores the least significant byte first.
      const uint32_t v = byte_order == 0 ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                         : (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
      // xwd rows run from the top down, hence row_top_down.
      s.row_top_down(int(row))[col] = gpi::rgb(channel(v, red), channel(v, green), channel(v, blue));
    }
  }
  return s;
}

void X11Test::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    GTEST_SKIP() << "!!! DISPLAY is not set: this X11 test was SKIPPED (run it under tools/with_display.sh)";
  }
  // Before our first window: the window manager must be done with the windows of the test
  // that ran before, whose ids ours may reuse.
  if (std::unique_ptr<RawClient> raw = RawClient::open()) {
    EXPECT_TRUE(raw->sync_with_window_manager()) << "the window manager did not answer";
  }
  std::string why;
  std::unique_ptr<win::Backend> backend = make_backend(nullptr, &why);
  // A display that is set but gives no backend skips the test instead of failing it.
  if (!backend) GTEST_SKIP() << "!!! " << why << ": this X11 test was SKIPPED";
  win::install_backend(std::move(backend));
  seen().clear();
  hab_ = WinInitialize(0);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  register_test_client();
}

void register_test_client() { WinRegisterClass(0, "TestClient", client_proc, CS_SIZEREDRAW, 0); }

void X11Test::TearDown() {
  if (hmq_) WinDestroyMsgQueue(hmq_);
  // The ticker went with the destroyed queue; 0 makes the next pump_until create a new one.
  ticker = 0;
}

HWND X11Test::show_frame(const char* title, LONG x, LONG y, LONG cx, LONG cy, ULONG flags) {
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", title, 0, 0, 1, &client);
  EXPECT_NE(frame, NULLHANDLE);
  WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  const unsigned long id = xid(frame);
  // Waits until the server reports the window viewable, which can lag behind SWP_SHOW under a
  // window manager.
  EXPECT_TRUE(pump_until([&] {
    auto g = xwininfo(id);
    return g && g->viewable;
  })) << title << " was not shown";
  return frame;
}

unsigned long X11Test::xid(HWND top) { return window_id(top); }

SIZEL X11Test::screen() { return SIZEL{WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)}; }

unsigned long X11Test::start_xterm(const char* title, const char* geometry, Child& child) {
  child = Child::start({"xterm", "-title", title, "-geometry", geometry});
  unsigned long id = 0;
  EXPECT_TRUE(pump_until(
      [&] {
        for (unsigned long w : root_windows("_NET_CLIENT_LIST")) {
          // Matches _NET_WM_PID as text; if several windows match, the last one listed wins.
          if (xprop(w, "_NET_WM_PID") == std::to_string(child.pid())) id = w;
        }
        return id != 0;
      },
      10000))
      << "xterm did not appear";
  // Still 0 when no xterm window appeared within ten seconds.
  return id;
}

}  // namespace tvx::x11::testing
