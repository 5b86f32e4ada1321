// The update pass, the mail pass, and the three worker threads around them.
#include "pipe/core/engine.h"

#include <algorithm>
#include <cstdio>

#include "pipe/tvx_pipe_res.h"
#include "platform/base/activity.h"
#include "platform/dos/sockets.h"
#include "platform/win/win.h"

namespace tvx::pipe {

namespace {

constexpr ULONG kStackBytes = 12288;

// Lowers a positive countdown by one; a concurrent restart by the main thread wins.
void count_down(std::atomic<LONG>& counter) {
  LONG value = counter.load();
  while (value > 0 && !counter.compare_exchange_weak(value, value - 1)) {
  }
}

// The cell's new text in a record for the main thread; null when none could be made.
CELLTEXT* make_text(const CellView& cell, LONG index, MakeText make, const Snapshot& cells, WorkerContext& worker) {
  CELLTEXT* record = new_cell_text(index, cell.id);
  if (record == nullptr) return nullptr;
  if (make != nullptr) {
    SourceCall call{cell, *cell.work, cells.texts, worker};
    make(call, record->text);
    record->text[kTextSize - 1] = '\0';
  }
  return record;
}

void post(CELLTEXT* record, TextSink& sink) {
  if (record != nullptr && !sink.post_text(record)) delete record;
}

APIRET create_semaphore(const char* format, PID pid, HEV& sem) {
  char name[64];
  std::snprintf(name, sizeof name, format, static_cast<int>(pid));
  return DosCreateEventSem(name, &sem, 0, FALSE);
}

}  // namespace

bool wait_for_post(HEV sem) {
  // Reset after the wait, not before it: a tick posted while the previous pass still ran
  // is then kept and starts the next pass, instead of being reset away (a lost second).
  if (DosWaitEventSem(sem, SEM_INDEFINITE_WAIT) != NO_ERROR) return false;
  ULONG posts = 0;
  DosResetEventSem(sem, &posts);
  return true;
}

void update_pass(const Snapshot& cells, WorkerContext& worker, TextSink& sink) {
  worker.new_pass();
  // Each text goes out as soon as it is made: a slow source (a mask over many files, a dead
  // mount) then holds only the cells after it, not those before, which show by the bar's
  // next tick at the latest (the update thread wakes the main thread once per pass, see
  // update_main).
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    const CellView& cell = cells.cells[i];
    if (!(cell.config.flags & CELL_ENABLED)) continue;
    CellWork& work = *cell.work;
    count_down(work.shrinkcount);
    const ULONG text_serial = work.text_serial.load();
    const LONG before = work.refreshcount.fetch_sub(1);
    if (before > 1) continue;
    const SourceRow& row = source_row(cell.config.type);
    switch (row.refresh) {
      case Refresh::Text:
        post(make_text(cell, static_cast<LONG>(i), row.make, cells, worker), sink);
        break;
      case Refresh::MailCheck:
      case Refresh::Request:
        work.check_request.store(1);
        ++worker.check_requests;
        break;
      case Refresh::Expire:
        if (cell.config.flags & CELL_EXPIRE) sink.post_expire(cell.id, text_serial);
        break;
    }
    // Restart the countdown unless the main thread restarted it meanwhile. A period of 0 or
    // less refreshes on every pass; stored as 0, the countdown never runs far below zero.
    LONG expected = before - 1;
    work.refreshcount.compare_exchange_strong(expected, std::max<LONG>(cell.config.refresh, 0));
  }
  if (worker.check_requests > 0) sink.wake_mail();
}

void mail_pass(const Snapshot& cells, WorkerContext& worker, TextSink& sink) {
  worker.new_pass();
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    const CellView& cell = cells.cells[i];
    if (!(cell.config.flags & CELL_ENABLED) || cell.work->check_request.load() == 0) continue;
    const SourceRow& row = source_row(cell.config.type);
    if (row.refresh != Refresh::MailCheck) continue;
    cell.work->check_request.store(0);
    post(make_text(cell, static_cast<LONG>(i), row.make, cells, worker), sink);
  }
}

// ---- Engine ------------------------------------------------------------------------------------

Engine::Engine(CellTable& table) : table_(table) {}

Engine::~Engine() { stop(); }

bool Engine::WindowSink::post_text(CELLTEXT* record) {
  const HWND w = window.load();
  return w != NULLHANDLE && WinPostMsg(w, WM_COMMAND, MPFROMSHORT(CMD_SETTEXT), record);
}

// Command 390 carries the cell id (low 32 bits) and the text serial (high 32 bits) in mp2.
void Engine::WindowSink::post_expire(ULONG cell_id, ULONG text_serial) {
  static_assert(sizeof(MPARAM) >= 8, "the expiry message carries two 32-bit values in mp2");
  const HWND w = window.load();
  const uintptr_t both = (static_cast<uintptr_t>(text_serial) << 32) | cell_id;
  if (w != NULLHANDLE) WinPostMsg(w, WM_COMMAND, MPFROMSHORT(CMD_EXPIRE), reinterpret_cast<MPARAM>(both));
}

void Engine::WindowSink::wake_mail() {
  if (const HEV sem = mail.load()) DosPostEventSem(sem);
}

APIRET Engine::create_pipe_semaphore(PID pid) { return create_semaphore("\\SEM32\\PIPE\\TVX_PIPE%i", pid, pipe_sem_); }

APIRET Engine::create_update_semaphore(PID pid) { return create_semaphore("\\SEM32\\TVXPIPE_T%i", pid, update_sem_); }

APIRET Engine::create_mail_semaphore(PID pid) {
  const APIRET rc = create_semaphore("\\SEM32\\TVXPIPE_HT%i", pid, mail_sem_);
  sink_.mail.store(mail_sem_);
  return rc;
}

APIRET Engine::start(PFNTHREAD main, TID& tid) { return DosCreateThread(&tid, main, this, CREATE_READY, kStackBytes); }

APIRET Engine::start_update_thread() { return start(update_main, update_tid_); }
APIRET Engine::start_mail_thread() { return start(mail_main, mail_tid_); }
APIRET Engine::start_listener_thread() { return start(listener_main, listener_tid_); }

void Engine::tick() {
  if (update_sem_) DosPostEventSem(update_sem_);
  pipes_.tick(pipe_sem_);
}

void Engine::text_taken(const CELLTEXT& record) {
  if (record.pipe_text) pipes_.text_done(pipe_sem_);
}

void Engine::stop() {
  for (HEV* sem : {&pipe_sem_, &update_sem_, &mail_sem_}) {
    if (*sem) DosCloseEventSem(*sem);
  }
  // A check in the middle of a conversation with a slow server gives up at once.
  if (mail_tid_) tvx::dos::so_interrupt_thread(mail_tid_);
  for (TID* tid : {&update_tid_, &mail_tid_, &listener_tid_}) {
    if (*tid) DosWaitThread(tid, DCWW_WAIT);
    *tid = 0;
  }
  pipe_sem_ = update_sem_ = mail_sem_ = NULLHANDLE;
  sink_.mail.store(NULLHANDLE);
}

void Engine::lend_services(WorkerContext& worker) const {
  worker.bindings = bindings_;
  worker.country_query = country_query_;
}

void Engine::update_main(PVOID engine) {
  Engine& e = *static_cast<Engine*>(engine);
  WorkerContext worker;
  e.lend_services(worker);
  while (wait_for_post(e.update_sem_)) {
    // One wake-up of the main thread for the whole pass instead of one per text or two: each
    // costs it a trip through its loop and a paint. Texts made before a slow source still
    // show by the bar's next tick, when the main thread takes every posted message.
    const tvx::HeldWakes one_wake_per_pass;
    update_pass(*e.table_.snapshot(), worker, e.sink_);
  }
}

void Engine::mail_main(PVOID engine) {
  Engine& e = *static_cast<Engine*>(engine);
  WorkerContext worker;
  e.lend_services(worker);
  while (wait_for_post(e.mail_sem_)) mail_pass(*e.table_.snapshot(), worker, e.sink_);
}

void Engine::listener_main(PVOID engine) {
  Engine& e = *static_cast<Engine*>(engine);
  // Reset after the wait and before the pipes are asked: news that comes in while a round
  // runs posts again and is seen by the next wait, never reset away.
  ULONG posts = 0;
  while (DosWaitEventSem(e.pipe_sem_, SEM_INDEFINITE_WAIT) == NO_ERROR) {
    DosResetEventSem(e.pipe_sem_, &posts);
    e.pipes_.serve(*e.table_.snapshot(), e.pipe_sem_, e.sink_);
  }
}

}  // namespace tvx::pipe
