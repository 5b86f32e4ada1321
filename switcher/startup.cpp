// tvx_switcher's start-up, message loop and shut-down; see startup.h.
#include "switcher/startup.h"

#include <vector>

#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

constexpr const char* kTitle = "Tavix Task Switcher";

// Zeroes the font dialog and points its family buffer at s.font_family, which must outlive the
// dialog. The FATTRS it starts from are set by start() once the configuration is read.
void prepare_font_dialog(SwitcherState& s) {
  FONTDLG& fd = s.font_dialog;
  fd = FONTDLG{};
  fd.cbSize = sizeof fd;
  fd.pszFamilyname = s.font_family.data();
  fd.usFamilyBufLen = static_cast<USHORT>(s.font_family.size());
  fd.fl = FNTS_CENTER | FNTS_INITFROMFATTRS | FNTS_BITMAPONLY;
  fd.clrFore = CLR_WHITE;
  fd.clrBack = CLR_DARKGRAY;
}

}  // namespace

// Each step that fails calls fail() with the handles made so far. The order is: queue, library,
// resources and classes, the bar and description windows, and only then the configuration.
void SwitcherProgram::start(const std::string& program_path, const std::string& config_file) {
  SwitcherState& s = state_;
  prepare_font_dialog(s);
  hab_ = WinInitialize(0);
  hmq_ = hab_ ? WinCreateMsgQueue(hab_, 0) : NULLHANDLE;
  if (!hmq_) fail();
  s.hab = hab_;
  s.library_module = TVX_INIT();
  library_started_ = true;
  s.settings.cell_color = TVX_COLORCOUNT() - 1;
  register_resources();
  if (!register_classes(hab_)) fail();

  if (!config_file.empty()) {
    s.config_file = config_file;
  } else {
    std::vector<char> name(program_path.size() + 1);
    TVX_CFGFILENAME(name.data(), program_path.c_str());
    s.config_file = name.data();
  }

  if (!create_bar_frame(s)) fail();
  if (!create_description(s)) fail();
  if (s.frame) WinSetWindowText(s.frame, kTitle);
  s.fit_size = system_fit_size();

  Configuration c = read_configuration(s.config_file.c_str());
  s.settings = c.settings;
  s.model.filters() = c.filters;
  s.model.exceptions().assign(std::move(c.exceptions));
  s.font_dialog.fAttrs = s.settings.desc_font;

  // Only moved, with its size untouched; the first poll then lays out the cells from that point.
  // The corner command is posted, so it runs in the loop after start returns. The file is watched
  // only once all settings are in place.
  if (s.frame && WinSetWindowPos(s.frame, HWND_TOP, s.settings.x, s.settings.y, 0, 0, SWP_MOVE)) {
    poll_tick(s);
    WinPostMsg(s.frame, WM_COMMAND, MPFROMSHORT(USHORT(CMD_CORNER + s.settings.corner)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    reload_ = std::make_unique<kit::SettingsReload>(s.config_file, [&s] { reload_configuration(s); });
  } else {
    fail();
  }
}

void SwitcherProgram::run() {
  QMSG msg;
  while (WinGetMsg(hab_, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab_, &msg);
}

// Reload goes first so no reload runs during teardown. Windows go before their queue, and the
// queue before WinTerminate. Each handle is cleared, so a second call does no more than reset the
// description.
void SwitcherProgram::shut_down() {
  reload_.reset();
  if (library_started_) TVX_OVER();
  library_started_ = false;
  state_.desc.reset();
  if (state_.frame) WinDestroyWindow(state_.frame);
  state_.frame = state_.client = NULLHANDLE;
  if (hmq_) WinDestroyMsgQueue(hmq_);
  hmq_ = NULLHANDLE;
  if (hab_) WinTerminate(hab_);
  hab_ = NULLHANDLE;
}

}  // namespace tvx::sw
