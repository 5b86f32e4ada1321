// Latency of a pipe cell: from a client's write into the pipe to the cell's new text being
// set on the main thread, over 10,000 writes, on the in-memory desktop with the real clock.
// Two kinds of client: one that keeps the pipe open and writes a value now and then, and one
// that opens, writes and closes for each value (echo 42 > FIFO). Prints median, 99th
// percentile and maximum in microseconds.
//   bench_pipe_latency [writes]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pipe/core/startup.h"
#include "platform/dos/pipes.h"
#include "platform/headless/headless.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPipe = "\\PIPE\\LATENCY";

// Runs the bar's messages until cell 0 shows text.
void wait_for(tvx::pipe::Monitor& m, const std::string& text) {
  QMSG msg;
  while (text != m.cells[0].text && WinGetMsg(m.hab, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(m.hab, &msg);
}

void report(const char* what, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  std::printf("%-34s median %7.1f us   p99 %7.1f us   max %8.1f us   (%zu writes)\n", what, us[us.size() / 2],
              us[us.size() * 99 / 100], us.back(), us.size());
}

std::vector<double> measure(tvx::pipe::Monitor& m, int writes, bool keep_open) {
  const std::string path = tvx::dos::pipe_path(kPipe);
  int fd = keep_open ? open(path.c_str(), O_WRONLY | O_CLOEXEC) : -1;
  std::vector<double> us;
  for (int i = -100; i < writes; ++i) {  // the first 100 warm up
    std::string value = keep_open ? "k" : "e";
    value += std::to_string(i);
    const std::string line = value + "\n";
    const auto t0 = Clock::now();
    if (!keep_open) fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      std::fprintf(stderr, "cannot write to %s\n", path.c_str());
      std::exit(1);
    }
    if (!keep_open) close(fd);
    wait_for(m, "P: " + value);
    if (i >= 0) us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  if (keep_open) close(fd);
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  const int writes = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::string folder = (std::filesystem::temp_directory_path() / "tavix-latency-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  std::ofstream(folder + "/tvx_pipe.Cfg") << "[Tavix_Piper]\ntopmost=0\n\n[cells]\ncount=1\n"
                                             "cell000=pipe,white,Latency,P: ,,1,8\ndata000=\\PIPE\\LATENCY\n";
  tvx::win::install_backend(tvx::headless::make_backend(1024, 768));
  {
    tvx::pipe::Monitor m;
    tvx::pipe::start_up(m, (folder + "/tvx_pipe.Cfg").c_str());
    auto kept = measure(m, writes, true);
    auto echoed = measure(m, writes, false);
    report("client keeps the pipe open", kept);
    report("client opens, writes, closes", echoed);
    WinPostMsg(m.frame, WM_CLOSE, nullptr, nullptr);
    tvx::pipe::run_message_loop(m);
    tvx::pipe::shut_down(m);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
