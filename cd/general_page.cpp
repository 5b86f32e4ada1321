// The notebook's "General" page (dialog 500): a table of its controls and the client's
// commands (kit/binding_page.h), so that it changes no setting itself. The drive box lists
// the CD-ROM drives with what stands behind each; "Set" switches to the drive typed or
// chosen there, and autodetection disables both.
#include <cctype>
#include <string>

#include "cd/player_window.h"
#include "kit/binding_page.h"
#include "platform/dos/cdrom.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::cd {
namespace {

// The settings the page shows, each with the client's command that changes it.
constexpr kit::Binding<CdState> kBindings[] = {
    {IDC_ONTOP_NO, kit::Bind::RadioGroup, 4, [](const CdState& s) { return s.settings.topmost; }, CMD_TOPMOST},
    {IDC_CORNER_OFF, kit::Bind::RadioGroup, 5, [](const CdState& s) { return s.settings.corner; }, CMD_CORNER},
    {IDC_SMALL, kit::Bind::RadioGroup, 2, [](const CdState& s) { return s.settings.large ? 1 : 0; }, CMD_SMALL},
    {IDC_MONOCHROME, kit::Bind::CheckBox, 1, [](const CdState& s) { return int(s.settings.monochrome); }, CMD_MONOCHROME},
    {IDC_LOCK, kit::Bind::CheckBox, 1, [](const CdState& s) { return int(s.settings.lock); }, CMD_LOCK},
    {IDC_AUTOPLAY, kit::Bind::CheckBox, 1, [](const CdState& s) { return int(s.settings.autoplay); }, CMD_AUTOPLAY},
    {IDC_ORDER_NORMAL, kit::Bind::RadioGroup, 3, [](const CdState& s) { return s.settings.track_order; }, CMD_ORDER},
    {IDC_AUTODETECT, kit::Bind::CheckBox, 1, [](const CdState& s) { return int(s.settings.autodetect); },
     CMD_AUTODETECT},
    {IDC_DIGITAL, kit::Bind::CheckBox, 1, [](const CdState& s) { return int(s.settings.digital_playback); },
     CMD_DIGITAL},
};

void enable_drive_choice(HWND page, bool enable) {
  WinEnableControl(page, IDC_DRIVE, enable);
  WinEnableControl(page, IDC_SET_DRIVE, enable);
}

void fill(HWND page, const CdState& s) {
  kit::fill_page<CdState>(page, s, kBindings);
  for (const tvx::dos::CdromDriveName& d : tvx::dos::cdrom_drive_names()) {
    const std::string entry = std::string(1, d.letter) + ": " + d.device;
    WinSendDlgItemMsg(page, IDC_DRIVE, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), const_cast<char*>(entry.c_str()));
  }
  const char current[3] = {s.player.view().letter, ':', 0};
  WinSetDlgItemText(page, IDC_DRIVE, current);
  enable_drive_choice(page, !s.settings.autodetect);
}

// "Set": the drive whose letter the box starts with. An empty box or another character
// names no drive and changes nothing.
void set_drive(HWND page, CdState& s) {
  char text[3] = {};
  WinQueryDlgItemText(page, IDC_DRIVE, sizeof text, text);
  if (std::isalpha(static_cast<unsigned char>(text[0]))) s.player.use_drive(text[0]);
}

}  // namespace

MRESULT general_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* s = static_cast<CdState*>(WinQueryWindowPtr(page, QWL_USER));
  switch (msg) {
    case WM_INITDLG:
      s = static_cast<CdState*>(mp2);
      WinSetWindowPtr(page, QWL_USER, s);
      if (s) fill(page, *s);
      return MRFROMLONG(FALSE);
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1);
      if (!s || SHORT2FROMMP(mp1) != BN_CLICKED) return nullptr;
      // The drive box follows the box's new state: free while autodetection is off.
      if (id == IDC_AUTODETECT && (WinQueryButtonCheckstate(page, id) != 0) != s->settings.autodetect) {
        enable_drive_choice(page, s->settings.autodetect);
      }
      kit::notify_page<CdState>(page, id, *s, kBindings, s->client);
      return nullptr;
    }
    case WM_COMMAND:
      if (s && SHORT1FROMMP(mp1) == IDC_SET_DRIVE) set_drive(page, *s);
      return nullptr;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::cd
