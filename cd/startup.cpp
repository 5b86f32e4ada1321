// tvx_cd's start-up, message loop and shut-down; see startup.h.
#include "cd/startup.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "library/tavix.h"
#include "platform/dos/cdrom.h"
#include "platform/dos/dos.h"
#include "platform/win/win.h"

namespace tvx::cd {
namespace {

constexpr const char* kTitle = "Tavix CD Player";

void post_frame_command(HWND frame, USHORT id) {
  WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// The font of the text panel; its size follows the size setting.
void fill_font(FATTRS& f) {
  f = FATTRS{};
  f.usRecordLength = sizeof(FATTRS);
  std::strncpy(f.szFacename, "Helv", sizeof f.szFacename - 1);
  f.fsFontUse = FATTR_FONTUSE_NOMIX;
  f.lMaxBaselineExt = 13;
  f.lAveCharWidth = 5;
}

}  // namespace

void CdProgram::start(const std::string& program_path, FILE* print_to) {
  CdState& s = state_;
  s.print_to = print_to;
  fill_font(s.font);
  hab_ = WinInitialize(0);
  if (!hab_) report_startup_error();
  hmq_ = hab_ ? WinCreateMsgQueue(hab_, 0) : NULLHANDLE;
  if (!hmq_) report_startup_error();
  s.library_module = TVX_INIT();

  PIB* pib = nullptr;
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, &pib);
  if (s.player.create_semaphore(pib ? pib->pib_ulpid : 0) != NO_ERROR) report_startup_error();
  s.player.start_thread();

  register_resources();
  if (!register_client_class(hab_)) report_startup_error();
  std::vector<char> name(program_path.size() + 1);
  TVX_CFGFILENAME(name.data(), program_path.c_str());
  s.config_file = name.data();

  if (!create_player_frame(s) || !WinSetWindowText(s.frame, kTitle)) report_startup_error();
  std::srand(static_cast<unsigned>(s.frame));

  s.settings = read_settings(s.config_file.c_str(), detected_drive());
  s.player.set_track_order(s.settings.track_order);
  s.player.set_autoplay(s.settings.autoplay);
  tvx::dos::set_cd_digital_playback(s.settings.digital_playback);
  s.player.use_drive(s.settings.drive_letter);

  if (WinSetWindowPos(s.frame, NULLHANDLE, s.settings.x, s.settings.y, 0, 0, SWP_MOVE)) {
    post_frame_command(s.frame, USHORT(CMD_CORNER + s.settings.corner));
    post_frame_command(s.frame, USHORT(CMD_SMALL + (s.settings.large ? 1 : 0)));
    reload_ = std::make_unique<kit::SettingsReload>(s.config_file, [this] { reload_settings(state_); });
  } else {
    report_startup_error();
  }
}

void CdProgram::run() {
  QMSG msg;
  while (WinGetMsg(hab_, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab_, &msg);
}

void CdProgram::shut_down() {
  reload_.reset();
  TVX_OVER();
  if (state_.frame) WinDestroyWindow(state_.frame);
  state_.frame = state_.client = NULLHANDLE;
  // The thread ends at its wait once the semaphore is closed; it sends nothing to the
  // window thread, so waiting for it cannot hold anything up.
  state_.player.stop();
  // A disc the drive plays on its own may go on (a close pauses it); sound this process
  // makes cannot outlive it, and its feeder must not outlive what it reads.
  tvx::dos::end_cd_digital_playback();
  if (hmq_) WinDestroyMsgQueue(hmq_);
  hmq_ = NULLHANDLE;
  if (hab_) WinTerminate(hab_);
  hab_ = NULLHANDLE;
}

void CdProgram::report_startup_error() { report_.fail(hab_, hmq_, state_.frame, state_.client); }

}  // namespace tvx::cd
