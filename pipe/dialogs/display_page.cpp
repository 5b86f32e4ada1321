// The properties notebook's Display page (dialog 200): the bar-wide display settings as a
// binding table (kit/binding_page.h) whose controls post the bar's commands, the custom
// cell size, and the two fonts. The bar keeps the page while it is open, to show the
// corner binding and grow direction that its commands change (bar_window.cpp).
#include "kit/binding_page.h"
#include "pipe/core/monitor.h"
#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/dialogs/pages.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

constexpr LONG kSmallestCustom = 16;
constexpr LONG kLargestCustom = 128;
constexpr LONG kSizeCustom = 3;
constexpr LONG kSizeAuto = 2;

constexpr kit::Binding<Monitor> kBindings[] = {
    {IDC_ONTOP_NO, kit::Bind::RadioGroup, 4, [](const Monitor& m) { return int(m.settings.topmost); }, CMD_TOPMOST},
    {IDC_SIZE_SMALL, kit::Bind::RadioGroup, 4, [](const Monitor& m) { return int(m.settings.size); }, CMD_SIZE},
    {IDC_CORNER_OFF, kit::Bind::RadioGroup, 5, [](const Monitor& m) { return int(m.settings.cornerbind); },
     CMD_CORNERBIND},
    {IDC_GROW_LEFT, kit::Bind::RadioGroup, 2, [](const Monitor& m) { return int(m.settings.orientation); },
     CMD_ORIENTATION},
    {IDC_LOCK, kit::Bind::CheckBox, 1, [](const Monitor& m) { return int(m.settings.lockposition); },
     CMD_LOCKPOSITION},
};

// The font dialog over `font` with the preview in these colours; true when the user chose.
bool choose_font(HWND page, FATTRS& font, LONG text, LONG back) {
  char family[32] = {};
  FONTDLG fd{};
  fd.cbSize = sizeof fd;
  fd.fl = FNTS_CENTER | FNTS_INITFROMFATTRS | FNTS_BITMAPONLY;
  fd.pszFamilyname = family;
  fd.usFamilyBufLen = sizeof family;
  fd.clrFore = text;
  fd.clrBack = back;
  fd.fAttrs = font;
  if (!WinFontDlg(HWND_DESKTOP, page, &fd) || fd.lReturn != LONG(DID_OK)) return false;
  font = fd.fAttrs;
  return true;
}

void custom_size_changed(HWND page, Monitor& m) {
  const LONG size = spin_value(page, IDC_CUSTOM_SIZE);
  if (size == m.settings.customsize) return;
  m.settings.customsize = size;
  if (m.settings.size == kSizeCustom) kit::post_page_command(m.client, USHORT(CMD_SIZE + kSizeCustom));
}

// Every cell is measured in the new font; an automatic height follows it, and a bar bound
// to a corner goes back into it.
void cell_font(HWND page, Monitor& m) {
  const LONG height = cell_height(m);
  if (!choose_font(page, m.settings.pipe_font, TVX_COLORVALUE(m.settings.textcolor),
                   TVX_COLORVALUE(m.settings.cellcolor))) {
    return;
  }
  for (size_t i = 0; i < m.cells.size(); ++i) update_cell_width(m, i);
  if (m.settings.size == kSizeAuto && cell_height(m) != height) layout(m, 0);
  if (m.settings.cornerbind != 0) kit::post_page_command(m.client, USHORT(CMD_CORNERBIND + m.settings.cornerbind));
}

}  // namespace

MRESULT display_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Monitor* m = page_data<Monitor>(page);
  switch (msg) {
    case WM_INITDLG:
      m = static_cast<Monitor*>(mp2);
      m->bar.display_page = page;
      set_spin(page, IDC_CUSTOM_SIZE, kSmallestCustom, kLargestCustom, m->settings.customsize);
      kit::fill_page<Monitor>(page, *m, kBindings);
      WinSetWindowPtr(page, QWL_USER, m);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (!m) break;
      if (SHORT1FROMMP(mp1) == IDC_CUSTOM_SIZE) {
        if (SHORT2FROMMP(mp1) == SPBN_CHANGE) custom_size_changed(page, *m);
        return nullptr;
      }
      kit::notify_page<Monitor>(page, SHORT1FROMMP(mp1), *m, kBindings, m->client);
      return nullptr;
    case WM_COMMAND:
      if (!m) break;
      if (SHORT1FROMMP(mp1) == IDC_DESC_FONT) {
        choose_font(page, m->settings.desc_font, CLR_WHITE, CLR_DARKGRAY);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == IDC_CELL_FONT) {
        cell_font(page, *m);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::pipe
