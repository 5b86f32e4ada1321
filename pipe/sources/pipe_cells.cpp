// Pipe cells: opening and closing a cell's pipe (main thread) and the listener's rounds
// (listener thread). The listener finds a pipe's cell by the key the state record carries.
#include "pipe/sources/pipe_cells.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pipe/sources/sources.h"
#include "platform/app/user_files.h"
#include "platform/dos/files.h"
#include "platform/dos/semaphores.h"

namespace tvx::pipe {

namespace {

constexpr ULONG kPipeMode = NP_NOWAIT | NP_TYPE_BYTE | NP_READMODE_BYTE | 1;
constexpr ULONG kPipeBufferBytes = 128;
constexpr ULONG kLastKey = 0xFFFF;  // state records carry keys in 16 bits

// Why a cell got no pipe, in the user's words.
std::string pipe_failure(APIRET rc) {
  switch (rc) {
    case ERROR_PIPE_BUSY: return "another cell or program has that pipe";
    case ERROR_ACCESS_DENIED: return "its place is taken by something that is no pipe (a folder?)";
    case ERROR_PATH_NOT_FOUND: return "the pipe folder " + dos::pipe_folder() + " cannot be used (not a folder of ours)";
    case ERROR_INVALID_NAME: return "that is no pipe name";
    case ERROR_TOO_MANY_OPEN_FILES: return "too many open files";
    default: return "error " + std::to_string(rc);
  }
}

void reconnect(HPIPE pipe) {
  DosDisConnectNPipe(pipe);
  DosConnectNPipe(pipe);
}

// Index and id of the cell with this work in the snapshot; false when it is not there.
bool find_cell(const Snapshot& cells, const CellWork* work, LONG& index, ULONG& id) {
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    if (cells.cells[i].work.get() == work) {
      index = static_cast<LONG>(i);
      id = cells.cells[i].id;
      return true;
    }
  }
  return false;
}

}  // namespace

PipeListener::~PipeListener() {
  for (auto& [key, open] : open_) {
    if (open.pipe) DosClose(open.pipe);
  }
}

ULONG PipeListener::next_key_locked() {
  for (ULONG tries = 0; tries < kLastKey; ++tries) {
    key_sequence_ = key_sequence_ % kLastKey + 1;
    if (!open_.count(key_sequence_)) return key_sequence_;
  }
  return 0;
}

std::map<ULONG, PipeListener::OpenPipe>::iterator PipeListener::find_locked(const CELL& cell) {
  return std::find_if(open_.begin(), open_.end(), [&](const auto& entry) { return entry.second.work == cell.work.get(); });
}

HPIPE PipeListener::pipe_of(const CELL& cell) {
  std::lock_guard lock(lock_);
  const auto it = find_locked(cell);
  return it == open_.end() ? NULLHANDLE : it->second.pipe;
}

ULONG PipeListener::key_of(const CELL& cell) {
  std::lock_guard lock(lock_);
  const auto it = find_locked(cell);
  return it == open_.end() ? 0 : it->first;
}

void PipeListener::open(CELL& cell, HEV sem) {
  close(cell);
  cell.problem.clear();
  if (cell.name[0] == '\0') {
    std::memcpy(cell.name, cell.data, kNameSize - 1);
    cell.name[kNameSize - 1] = '\0';
  }
  ULONG key = 0;
  {
    std::lock_guard lock(lock_);
    key = next_key_locked();
    if (key == 0) return;
    open_[key] = OpenPipe{NULLHANDLE, cell.work.get()};  // the key is taken while the pipe is made
  }
  HPIPE pipe = NULLHANDLE;
  const APIRET rc = DosCreateNPipe(cell.data, &pipe, NP_ACCESS_INBOUND, kPipeMode, kPipeBufferBytes,
                                   kPipeBufferBytes, 0);
  {
    std::lock_guard lock(lock_);
    if (rc != NO_ERROR) {
      open_.erase(key);
      cell.problem = "no pipe " + std::string(cell.data) + ": " + pipe_failure(rc);
      app::say_once("cell \"" + std::string(cell.name) + "\": " + cell.problem);
      return;
    }
    open_[key].pipe = pipe;  // known before the semaphore can report it
    open_count_.store(static_cast<int>(open_.size()));
  }
  DosSetNPipeSem(pipe, sem, key);
  DosConnectNPipe(pipe);
}

void PipeListener::close(CELL& cell) {
  HPIPE pipe = NULLHANDLE;
  {
    std::lock_guard lock(lock_);
    const auto it = find_locked(cell);
    if (it == open_.end()) return;
    pipe = it->second.pipe;
    open_.erase(it);
    open_count_.store(static_cast<int>(open_.size()));
  }
  // A listener reading it right now gets ERROR_INVALID_HANDLE: handles are never reused.
  DosDisConnectNPipe(pipe);
  DosClose(pipe);
}

// ---- Flow ----

void PipeListener::resume(HEV sem) {
  if (held_.exchange(false)) DosPostEventSem(sem);
}

void PipeListener::hold(HEV sem) {
  held_.store(true);
  if (in_flight_.load() == 0) resume(sem);  // the main thread took the last text meanwhile
}

void PipeListener::text_done(HEV sem) {
  if (in_flight_.fetch_sub(1) != 1 || !held_.load() || quick_resumes_.load() <= 0) return;
  --quick_resumes_;
  resume(sem);
}

void PipeListener::tick(HEV sem) {
  quick_resumes_.store(kQuickResumes);
  if (in_flight_.load() == 0) resume(sem);
}

// ---- The listener's round ----

bool PipeListener::read_pipe(ULONG cell_id, LONG index, HPIPE pipe, TextSink& sink, int& budget) {
  for (int reads = 0; reads < kReadsPerPipe && budget > 0; ++reads) {
    ULONG n = 0;
    if (DosRead(pipe, read_buffer_, kPipeReadBytes, &n) != NO_ERROR) return true;  // drained, or closed meanwhile
    if (n == 0) {  // the writer closed its end: listen for the next one
      reconnect(pipe);
      return true;
    }
    CELLTEXT* record = new_cell_text(index, cell_id);
    if (record == nullptr) continue;  // this piece is lost
    std::memcpy(record->text, read_buffer_, n);
    record->text[n] = '\0';
    record->pipe_text = true;
    in_flight_.fetch_add(1);
    --budget;
    if (!sink.post_text(record)) {
      in_flight_.fetch_sub(1);
      delete record;
    }
  }
  return false;
}

void PipeListener::serve(const Snapshot& cells, HEV sem, TextSink& sink) {
  // Twice the open pipes, as many as a query can report, and the end record.
  std::vector<PIPESEMSTATE> states(2 * static_cast<size_t>(std::max(open_count_.load(), 0)) + 1);
  const APIRET rc = DosQueryNPipeSemState(sem, states.data(), static_cast<ULONG>(states.size() * sizeof states[0]));
  if (rc != NO_ERROR && rc != ERROR_BUFFER_OVERFLOW) return;  // overflow: the rest comes with the next post
  size_t reported = 0;
  while (reported < states.size() && states[reported].status != NPSS_EOI) ++reported;

  int budget = kPipeTextsInFlight - in_flight_.load();
  bool more = false;
  // From the last record to the first, each round starting one further on, so that no pipe
  // waits behind busier ones.
  for (size_t k = 0; k < reported; ++k) {
    const PIPESEMSTATE& state = states[reported - 1 - (k + round_) % reported];
    HPIPE pipe = NULLHANDLE;
    const CellWork* work = nullptr;
    {
      std::lock_guard lock(lock_);
      const auto it = open_.find(state.key);
      if (it != open_.end()) {
        pipe = it->second.pipe;
        work = it->second.work;
      }
    }
    LONG index = -1;
    ULONG id = 0;
    if (pipe == NULLHANDLE || !find_cell(cells, work, index, id)) continue;  // its cell is gone
    if (state.status == NPSS_RDATA) {
      if (budget <= 0 || !read_pipe(id, index, pipe, sink, budget)) more = true;
    } else if (state.status == NPSS_CLOSE) {
      reconnect(pipe);
    }
  }
  ++round_;
  if (more) hold(sem);
}

// ---- The dispatch rows' start and stop of a pipe cell ----

void pipe_start(const SourceControl& control, CELL& cell) { control.pipes.open(cell, control.pipe_sem); }
void pipe_stop(const SourceControl& control, CELL& cell) { control.pipes.close(cell); }

}  // namespace tvx::pipe
