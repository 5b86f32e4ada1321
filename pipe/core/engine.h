// The update engine's threads: the update thread (one pass over the cells per tick of the
// bar's timer), the mail thread (checks the update pass requested) and the pipe listener,
// each woken through its named event semaphore. The passes themselves are plain functions
// over a published snapshot, so tests and benchmarks run them without threads.
#pragma once

#include <atomic>

#include "pipe/core/cell_table.h"
#include "pipe/core/cell_text.h"
#include "pipe/sources/pipe_cells.h"
#include "pipe/sources/sources.h"
#include "platform/dos/dos.h"

namespace tvx::pipe {

// One update pass: counts down every enabled cell, refreshes those that ran out through the
// dispatch table and delivers their texts; wakes the mail thread when it requested checks.
void update_pass(const Snapshot& cells, WorkerContext& worker, TextSink& sink);
// Waits for the next post of a worker's semaphore and takes it; false once it is closed.
// A post made while the worker was busy is not lost.
bool wait_for_post(HEV sem);
// One wake-up of the mail thread: serves every enabled cell whose check was requested.
void mail_pass(const Snapshot& cells, WorkerContext& worker, TextSink& sink);

class Engine {
 public:
  explicit Engine(CellTable& table);
  ~Engine();  // ends the threads if they still run
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Start-up, in this order (each semaphore named with the process id).
  APIRET create_pipe_semaphore(PID pid);
  APIRET create_update_semaphore(PID pid);
  APIRET start_update_thread();
  APIRET create_mail_semaphore(PID pid);
  APIRET start_mail_thread();
  APIRET start_listener_thread();

  // The entry points and the country settings the sources use; set before the threads start.
  void use_bindings(const Bindings* bindings) { bindings_ = bindings; }
  void use_country_query(CountryQuery query) { country_query_ = query; }
  CountryQuery country_query() const { return country_query_; }
  // The window that receives the workers' messages.
  void set_window(HWND client) { sink_.window.store(client); }
  // The one-second tick: wakes the update thread.
  void tick();
  // Closes the three semaphores, which ends each worker at its next wait, and waits for them.
  void stop();

  // The pipe cells' pipes and the listener's state (pipe_cells.h).
  PipeListener& pipes() { return pipes_; }
  // What the dispatch rows' start and stop of a cell use.
  SourceControl source_control() { return SourceControl{pipes_, pipe_sem_}; }
  // The main thread took a worker's text (applied or dropped it).
  void text_taken(const CELLTEXT& record);

 private:
  class WindowSink final : public TextSink {
   public:
    bool post_text(CELLTEXT* record) override;
    void post_expire(ULONG cell_id, ULONG text_serial) override;
    void wake_mail() override;
    std::atomic<HWND> window{NULLHANDLE};
    std::atomic<HEV> mail{NULLHANDLE};
  };

  // Each thread is handed its engine.
  static void update_main(PVOID engine);
  static void mail_main(PVOID engine);
  static void listener_main(PVOID engine);
  APIRET start(PFNTHREAD main, TID& tid);
  // What a worker's sources may use besides their cells.
  void lend_services(WorkerContext& worker) const;

  CellTable& table_;
  const Bindings* bindings_ = nullptr;
  CountryQuery country_query_ = query_country;
  WindowSink sink_;
  PipeListener pipes_;
  HEV pipe_sem_ = NULLHANDLE, update_sem_ = NULLHANDLE, mail_sem_ = NULLHANDLE;
  TID update_tid_ = 0, mail_tid_ = 0, listener_tid_ = 0;
};

}  // namespace tvx::pipe
