// What one refresh of each system source costs on this machine, next to the plainest way to
// get the same figure (a direct read or system call, or a shell run per refresh as bars
// fill their gaps): CPU load by both methods (and the process list with and without a record
// per thread, with the floor of a per-process sample), available memory, free space of "/",
// a file mask over 10,000 files, battery and processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glob.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pipe/core/settings.h"
#include "pipe/sources/sources.h"
#include "platform/headless/headless.h"
#include "platform/host/processes.h"
#include "platform/host/root.h"
#include "platform/win/backend.h"

extern char** environ;

namespace {

using namespace tvx::pipe;

// One cell and the update thread's context, as the update pass hands them to a source.
class Refresh {
 public:
  Refresh(LONG type, ULONG flags, const std::string& data = "") : table_(texts_) {
    CELL c;
    c.type = type;
    c.flags = CELL_ENABLED | flags;
    data.copy(c.data, sizeof c.data - 1);
    table_.append(std::move(c));
    bindings_.perfsyscall = &DosPerfSysCall;
    worker_.bindings = &bindings_;
  }
  void run(benchmark::State& state) {
    const CELL& c = table_[0];
    const CellView view{static_cast<const CELLCONFIG&>(c), c.id, c.work};
    for (auto _ : state) {
      SourceCall call{view, *c.work, texts_, worker_};
      char text[kTextSize] = {};
      source_row(c.type).make(call, text);
      benchmark::DoNotOptimize(text);
    }
    char text[kTextSize] = {};
    SourceCall call{view, *c.work, texts_, worker_};
    source_row(c.type).make(call, text);
    state.SetLabel(text);
  }

 private:
  SourceTexts texts_ = builtin_settings().texts;
  CellTable table_;
  Bindings bindings_;
  WorkerContext worker_;
};

void BM_CpuLoadCounters(benchmark::State& state) { Refresh(TYPE_CPULOAD, CELL_OPTION2).run(state); }
BENCHMARK(BM_CpuLoadCounters);

void BM_CpuLoadProcessTimes(benchmark::State& state) { Refresh(TYPE_CPULOAD, 0).run(state); }
BENCHMARK(BM_CpuLoadProcessTimes);

// Time per process of a benchmark that walks every process once an iteration.
void per_process(benchmark::State& state, size_t processes) {
  state.counters["per_process"] = benchmark::Counter(static_cast<double>(processes),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.SetLabel(std::to_string(processes) + " processes");
}

// The process table's sample alone: a summary record per process (what the cell uses) or a
// record per thread, read from each thread's own stat file.
void BM_ProcessSample(benchmark::State& state) {
  ProcessTable table;
  const ULONG entities = state.range(0) ? QS_ALL : QS_PROCESS;
  for (auto _ : state) benchmark::DoNotOptimize(table.sample(entities));
  per_process(state, table.entries().size());
}
BENCHMARK(BM_ProcessSample)->Arg(0)->Arg(1)->ArgName("per_thread");

void BM_Memory(benchmark::State& state) { Refresh(TYPE_PHYSMEM, 0).run(state); }
BENCHMARK(BM_Memory);

void BM_FreeSpaceOfRoot(benchmark::State& state) { Refresh(TYPE_FREESPACE, 0, "2").run(state); }
BENCHMARK(BM_FreeSpaceOfRoot);

// A folder of 10,000 files of 1 to 100 bytes (and as many that the mask leaves out).
class Files {
 public:
  Files() {
    folder_ = (std::filesystem::temp_directory_path() / "tavix-bench-files-XXXXXX").string();
    if (!mkdtemp(folder_.data())) return;
    for (int i = 0; i < 10000; ++i) {
      std::ofstream(folder_ + "/f" + std::to_string(i) + ".dat") << std::string(1 + i % 100, 'x');
      std::ofstream(folder_ + "/f" + std::to_string(i) + ".txt") << "x";
    }
  }
  ~Files() { std::filesystem::remove_all(folder_); }
  std::string mask() const { return folder_ + "/*.dat"; }

 private:
  std::string folder_;
};

void BM_FileMask10000(benchmark::State& state) {
  static Files files;
  Refresh(TYPE_FILES, CELL_OPTION1 | CELL_OPTION2, files.mask()).run(state);
}
BENCHMARK(BM_FileMask10000)->Unit(benchmark::kMillisecond);

void BM_Battery(benchmark::State& state) { Refresh(TYPE_POWER, 0).run(state); }
BENCHMARK(BM_Battery);

void BM_Processes(benchmark::State& state) {
  static const bool desktop = (tvx::win::install_backend(tvx::headless::make_backend(640, 480)), true);
  benchmark::DoNotOptimize(desktop);
  Refresh(TYPE_PROCESSES, CELL_OPTION1 | CELL_OPTION2 | CELL_OPTION3).run(state);
}
BENCHMARK(BM_Processes);

// ---- The plainest way to each figure ----

std::string slurp(const char* path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_Plain_ProcStat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(slurp("/proc/stat"));
}
BENCHMARK(BM_Plain_ProcStat);

void BM_Plain_MemInfo(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(slurp("/proc/meminfo"));
}
BENCHMARK(BM_Plain_MemInfo);

void BM_Plain_Statvfs(benchmark::State& state) {
  struct statvfs s {};
  for (auto _ : state) benchmark::DoNotOptimize(statvfs("/", &s));
}
BENCHMARK(BM_Plain_Statvfs);

void BM_Plain_Glob10000(benchmark::State& state) {
  static Files files;
  for (auto _ : state) {
    glob_t g{};
    uint64_t bytes = 0;
    if (glob(files.mask().c_str(), GLOB_NOSORT, nullptr, &g) == 0) {
      for (size_t i = 0; i < g.gl_pathc; ++i) {
        struct stat s {};
        if (stat(g.gl_pathv[i], &s) == 0) bytes += static_cast<uint64_t>(s.st_size);
      }
    }
    globfree(&g);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_Plain_Glob10000)->Unit(benchmark::kMillisecond);

// Every process's stat line the plain way: /proc listed, each file opened, read, closed.
void BM_Plain_StatFilesOpenedEachTime(benchmark::State& state) {
  size_t processes = 0;
  char line[1024];
  for (auto _ : state) {
    processes = 0;
    for (uint32_t pid : tvx::host::list_ids(tvx::host::HostRoot("/"), "/proc")) {
      const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      processes += read(fd, line, sizeof line) > 0;
      close(fd);
    }
  }
  per_process(state, processes);
}
BENCHMARK(BM_Plain_StatFilesOpenedEachTime);

// The floor of any per-process sample: the kernel writing each stat line into an open file
// (one read each, nothing parsed), and beside it the same number of the cheapest system
// calls, which is what entering the kernel costs on this machine.
void BM_Floor_StatFilesKeptOpen(benchmark::State& state) {
  std::vector<int> fds;
  for (uint32_t pid : tvx::host::list_ids(tvx::host::HostRoot("/"), "/proc")) {
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) fds.push_back(fd);
  }
  char line[1024];
  for (auto _ : state) {
    for (int fd : fds) benchmark::DoNotOptimize(pread(fd, line, sizeof line, 0));
  }
  for (int fd : fds) close(fd);
  per_process(state, fds.size());
}
BENCHMARK(BM_Floor_StatFilesKeptOpen);

void BM_Floor_SystemCallPerProcess(benchmark::State& state) {
  const size_t processes = tvx::host::list_ids(tvx::host::HostRoot("/"), "/proc").size();
  for (auto _ : state) {
    for (size_t i = 0; i < processes; ++i) benchmark::DoNotOptimize(getppid());
  }
  per_process(state, processes);
}
BENCHMARK(BM_Floor_SystemCallPerProcess);

// A shell run per refresh, as bars without a native item do it (process and thread counts).
void BM_Plain_ShellPerRefresh(benchmark::State& state) {
  char sh[] = "sh", c[] = "-c", script[] = "set -- /proc/[0-9]*; read _ _ _ t _ < /proc/loadavg; echo $# ${t#*/}";
  char* argv[] = {sh, c, script, nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "sh", &quiet, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_Plain_ShellPerRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
