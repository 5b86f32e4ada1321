// What one slow source costs the cells around it: an update pass over a clock cell, a file
// mask over many files and another clock cell, with each text time-stamped when the bar
// would take it. Prints, per cell, when its text arrived after the pass began (median of
// the passes), and how long the file mask alone takes.
//   bench_pipe_slow_source [files] [passes]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pipe/core/engine.h"
#include "pipe/core/settings.h"

namespace {

using namespace tvx::pipe;
using Clock = std::chrono::steady_clock;

// Stands for the bar window: notes when each cell's text came.
class TimingSink final : public TextSink {
 public:
  explicit TimingSink(size_t cells) : arrived(cells) {}
  bool post_text(CELLTEXT* record) override {
    arrived[static_cast<size_t>(record->index)] = Clock::now();
    delete record;
    return true;
  }
  void post_expire(ULONG, ULONG) override {}
  void wake_mail() override {}
  std::vector<Clock::time_point> arrived;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 150000;
  const int passes = argc > 2 ? std::atoi(argv[2]) : 5;
  std::string folder = (std::filesystem::temp_directory_path() / "tavix-slow-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  for (int i = 0; i < files; ++i) {
    const int fd = open((folder + "/f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
  }

  const SourceTexts texts = builtin_settings().texts;
  CellTable table(texts);
  const char* names[] = {"clock before", "file mask", "clock after"};
  for (LONG type : {TYPE_CLOCK, TYPE_FILES, TYPE_CLOCK}) {
    CELL c;
    c.type = type;
    c.flags = CELL_ENABLED | CELL_OPTION1;
    c.refresh = 1;
    if (type == TYPE_FILES) std::snprintf(c.data, sizeof c.data, "%s/*", folder.c_str());
    table.append(std::move(c));
  }
  WorkerContext worker;
  std::vector<std::vector<double>> ms(3);
  for (int pass = 0; pass < passes; ++pass) {
    TimingSink sink(3);
    const auto start = Clock::now();
    update_pass(*table.snapshot(), worker, sink);
    for (size_t i = 0; i < 3; ++i) ms[i].push_back(std::chrono::duration<double, std::milli>(sink.arrived[i] - start).count());
  }
  std::printf("update pass with a file mask over %d files (median of %d passes):\n", files, passes);
  for (size_t i = 0; i < 3; ++i) std::printf("  %-13s text arrives after %8.1f ms\n", names[i], median(ms[i]));
  std::filesystem::remove_all(folder);
  return 0;
}
