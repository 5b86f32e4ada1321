// Pipe cells: each pipe cell owns a named pipe "\PIPE\NAME" (a FIFO that outside programs
// write into), attached under a key of its own to the pipe-listener semaphore. The listener
// thread, woken through that semaphore, asks which pipes have news, reads them without ever
// blocking and hands each piece of at most 127 bytes to the main thread as a cell text;
// a pipe whose writer closed is reconnected for the next one.
//
// Flow: a flood must neither starve the bar's own messages nor fill memory. So at most
// kPipeTextsInFlight texts of the listener wait for the main thread, each pipe gives at most
// kReadsPerPipe pieces per round, and a round that leaves data unread holds the listener
// until the main thread has taken every text; the main thread resumes it at most
// kQuickResumes times per tick, then at the next tick, so its queue runs empty (and its
// timer comes through) at least once a second.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "pipe/core/cell_table.h"
#include "pipe/core/cell_text.h"
#include "platform/dos/pipes.h"

namespace tvx::pipe {

constexpr int kPipeTextsInFlight = 64;
constexpr int kReadsPerPipe = 16;
constexpr int kQuickResumes = 64;
constexpr ULONG kPipeReadBytes = 127;

class PipeListener {
 public:
  // last_key: the key handed out last (tests start elsewhere than 0 to see keys wrap).
  explicit PipeListener(ULONG last_key = 0) : key_sequence_(last_key) {}
  ~PipeListener();  // closes the pipes still open
  PipeListener(const PipeListener&) = delete;
  PipeListener& operator=(const PipeListener&) = delete;

  // ---- Main thread (start cell and stop cell of a pipe cell) ----
  // Creates the cell's pipe from its data and attaches it to sem under a new key; a cell
  // without a name is named after its pipe. The cell's pipe, if it had one, is closed first.
  // A name another pipe has (here or in another process) leaves the cell without pipe.
  void open(CELL& cell, HEV sem);
  // Closes the cell's pipe, if it has one.
  void close(CELL& cell);
  // A text of the listener was applied (or dropped) by the main thread.
  void text_done(HEV sem);
  // The bar's one-second tick.
  void tick(HEV sem);

  // ---- Listener thread ----
  // One wake-up: reads the pipes that have news and posts their texts.
  void serve(const Snapshot& cells, HEV sem, TextSink& sink);

  // ---- Any thread ----
  int open_count() const { return open_count_.load(); }
  int texts_in_flight() const { return in_flight_.load(); }
  // The cell's pipe and its key; 0 when it has none.
  HPIPE pipe_of(const CELL& cell);
  ULONG key_of(const CELL& cell);

 private:
  struct OpenPipe {
    HPIPE pipe = NULLHANDLE;        // 0 while it is being created
    const CellWork* work = nullptr; // the cell's work: it stays the same when cells move
  };

  // Next key after the last one handed out, skipping keys of open pipes; 0 when all are in use.
  ULONG next_key_locked();
  std::map<ULONG, OpenPipe>::iterator find_locked(const CELL& cell);
  // Reads one pipe: false when it may still have data for a later round.
  bool read_pipe(ULONG cell_id, LONG index, HPIPE pipe, TextSink& sink, int& budget);
  void hold(HEV sem);
  void resume(HEV sem);

  std::mutex lock_;                  // guards the two below (main thread; tests from others)
  std::map<ULONG, OpenPipe> open_;   // by key
  ULONG key_sequence_ = 0;           // the last key handed out; keys run 1..65535, then again
  std::atomic<int> open_count_{0};   // sizes the listener's state buffer
  std::atomic<int> in_flight_{0};    // texts posted and not yet taken by the main thread
  std::atomic<bool> held_{false};    // the listener waits for the main thread to catch up
  std::atomic<int> quick_resumes_{kQuickResumes};
  ULONG round_ = 0;                  // listener thread: where the next round starts
  char read_buffer_[kPipeReadBytes + 1] = {};  // listener thread only
};

}  // namespace tvx::pipe
