// tvx_clock's start-up, message loop and shut-down; see startup.h.
#include "clock/startup.h"

#include <vector>

#include "clock/tvx_clock_res.h"
#include "library/tavix.h"
#include "platform/win/win.h"

namespace tvx::clk {
namespace {

constexpr const char* kTitle = "Tavix Clock";

// WinPostMsg only queues the command, so the frame handles it once run() dispatches messages,
// after start() has returned. The message is marked as coming from CMDSRC_OTHER with the pointer
// flag FALSE.
void post_frame_command(HWND frame, USHORT id) {
  WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

}  // namespace

void ClockProgram::start(const std::string& program_path) {
  hab_ = WinInitialize(0);
  // The queue is created only when WinInitialize gave an anchor block. A failure of either call
  // leaves hmq_ at NULLHANDLE and goes to the report.
  hmq_ = hab_ ? WinCreateMsgQueue(hab_, 0) : NULLHANDLE;
  if (!hmq_) report_startup_error();

  state_.library_module = TVX_INIT();

  register_resources();
  if (!register_client_class(hab_)) report_startup_error();
  // The buffer has room for program_path plus its terminator, and TVX_CFGFILENAME writes the
  // derived file name into it.
  std::vector<char> name(program_path.size() + 1);
  TVX_CFGFILENAME(name.data(), program_path.c_str());
  state_.config_file = name.data();

  // Thanks to the short-circuit, the title is set only on a frame that was created.
  if (!create_clock_frame(state_) || !WinSetWindowText(state_.frame, kTitle)) report_startup_error();

  state_.settings = read_settings(state_.config_file.c_str());

  const Settings& s = state_.settings;
  // SWP_MOVE alone makes the zero size be ignored. The corner and size commands, and the watcher,
  // are set up only after the move succeeds.
  if (WinSetWindowPos(state_.frame, NULLHANDLE, s.x, s.y, 0, 0, SWP_MOVE)) {
    post_frame_command(state_.frame, USHORT(CMD_CORNER + s.corner));
    // A large clock posts CMD_SMALL + 1, a small one CMD_SMALL.
    post_frame_command(state_.frame, USHORT(CMD_SMALL + (s.large ? 1 : 0)));
    // The callback captures this and reloads into state_. That is why shut_down() drops reload_
    // first, before the library ends and the frame is destroyed.
    reload_ = std::make_unique<kit::SettingsReload>(state_.config_file, [this] { reload_settings(state_); });
  } else {
    report_startup_error();
  }
}

void ClockProgram::run() {
  QMSG msg;
  while (WinGetMsg(hab_, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab_, &msg);
}

void ClockProgram::shut_down() {
  reload_.reset();
  TVX_OVER();
  // Each handle is released in the reverse order of creation and then zeroed, so a second call
  // finds nothing left to release.
  if (state_.frame) WinDestroyWindow(state_.frame);
  state_.frame = state_.client = NULLHANDLE;
  if (hmq_) WinDestroyMsgQueue(hmq_);
  hmq_ = NULLHANDLE;
  if (hab_) WinTerminate(hab_);
  hab_ = NULLHANDLE;
}

// The handles passed are whatever exists so far; those of steps not yet reached are still
// NULLHANDLE.
void ClockProgram::report_startup_error() { report_.fail(hab_, hmq_, state_.frame, state_.client); }

}  // namespace tvx::clk
