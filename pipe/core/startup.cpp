// Start-up, message loop and shut-down of the Pipe Monitor.
#include "pipe/core/startup.h"

#include <algorithm>
#include <vector>

#include "pipe/core/config_io.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/app/app.h"
#include "platform/win/win.h"

namespace tvx::pipe {

namespace {

constexpr const char* kTitle = "Tavix Pipe Monitor";

// A fatal step that failed reports it; start-up goes on either way.
void fatal(Monitor& m, bool ok) {
  if (!ok) startup_error(m);
}

std::string configuration_file(const char* argument) {
  if (argument != nullptr) return argument;
  const std::string path = app::program_path("tvx_pipe");
  std::vector<char> name(path.size() + 1);
  TVX_CFGFILENAME(name.data(), path.c_str());
  return name.data();
}

// Frees the records of cell texts that no window took any more.
void drop_pending_texts() {
  QMSG msg;
  while (WinPeekMsg(0, &msg, NULLHANDLE, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    if (SHORT1FROMMP(msg.mp1) == CMD_SETTEXT) delete static_cast<CELLTEXT*>(msg.mp2);
  }
}

}  // namespace

void startup_error(Monitor& m) { m.startup.fail(m.hab, m.hmq, m.frame, m.client); }

void start_up(Monitor& m, const char* config_argument) {
  m.hab = WinInitialize(0);
  fatal(m, m.hab != NULLHANDLE);
  m.hmq = WinCreateMsgQueue(m.hab, 0);
  fatal(m, m.hmq != NULLHANDLE);
  // The host turns no faults into exceptions; the registration stands for the handler.
  fatal(m, DosSetExceptionHandler(&m.exception_record) == NO_ERROR);
  m.library_module = TVX_INIT();
  m.library_started = true;
  m.settings.cellcolor = TVX_COLORCOUNT() - 1;
  bind_entry_points(m.bindings);
  fatal(m, WinRegisterClass(m.hab, kBarClass, bar_window_proc, 0, 0));
  fatal(m, WinRegisterClass(m.hab, kDescClass, desc_window_proc, CS_SIZEREDRAW, 0));

  PIB* pib = nullptr;
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, &pib);
  const PID pid = pib ? pib->pib_ulpid : 0;
  fatal(m, m.engine.create_pipe_semaphore(pid) == NO_ERROR);
  const bool update_sem = m.engine.create_update_semaphore(pid) == NO_ERROR;
  fatal(m, update_sem);
  if (update_sem) m.engine.start_update_thread();
  const bool mail_sem = m.engine.create_mail_semaphore(pid) == NO_ERROR;
  fatal(m, mail_sem);
  if (mail_sem) m.engine.start_mail_thread();

  m.config_file = configuration_file(config_argument);
  register_bar_resources();
  fatal(m, create_bar_window(m) != NULLHANDLE);
  fatal(m, create_description_window(m) != NULLHANDLE);
  if (m.frame) WinSetWindowText(m.frame, kTitle);

  m.cells.replace(load_configuration(m.config_file.c_str(), m.settings, m.bindings.tcpip(), &m.unshown));

  const bool placed = m.frame && WinSetWindowPos(m.frame, HWND_TOP, addressable(m.settings.x),
                                                 addressable(m.settings.y), 0, 0, SWP_MOVE);
  fatal(m, placed);
  if (placed) {
    layout(m, 0);
    WinPostMsg(m.frame, WM_COMMAND, MPFROMSHORT(CMD_CORNERBIND + m.settings.cornerbind), nullptr);
  }

  // Every cell is started (and its log told so) before the pipe listener runs.
  for (size_t i = 0; i < m.cells.size(); ++i) {
    start_cell(m, i);
    if (m.extensions.write_log) m.extensions.write_log(m, i, "*Started*", false);
  }
  m.engine.start_listener_thread();
  watch_configuration(m);
  if (m.cells.size() == 0 && m.client) WinPostMsg(m.client, WM_COMMAND, MPFROMSHORT(IDM_PROPERTIES), nullptr);
}

void run_message_loop(Monitor& m) {
  QMSG msg;
  while (WinGetMsg(m.hab, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(m.hab, &msg);
}

void shut_down(Monitor& m) {
  m.reload.reset();
  // The workers end before the entry points they may call are freed.
  m.engine.stop();
  free_entry_points(m.bindings);
  if (m.library_started) TVX_OVER();
  m.library_started = false;
  m.desc.reset();
  if (m.frame) WinDestroyWindow(m.frame);
  m.frame = m.client = NULLHANDLE;
  drop_pending_texts();
  if (m.hmq) WinDestroyMsgQueue(m.hmq);
  m.hmq = NULLHANDLE;
  if (m.hab) WinTerminate(m.hab);
}

}  // namespace tvx::pipe
