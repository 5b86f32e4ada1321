// The notebook's two display pages: "Display" (dialog 200: on top, cell size, corner,
// orientation, lock) and "Other display options" (dialog 244: colour, description font,
// buttons, titles, fixed size). Their bound controls post bar commands through the kit's
// tables; the spins, the colour list and the font button have handlers of their own.
#include "kit/binding_page.h"
#include "switcher/dialogs/dialogs.h"
#include "switcher/dialogs/page_util.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {
namespace {

// Each radio group's getter returns the index of the chosen button. Elsewhere the matching command
// is base + index: CMD_SIZE + 3 is Custom, CMD_CORNER + corner. The corner group has 5 buttons,
// Off plus four corners.
constexpr kit::Binding<SwitcherState> kDisplayBindings[] = {
    {IDC_ONTOP_NO, kit::Bind::RadioGroup, 4, [](const SwitcherState& s) { return int(s.settings.topmost); }, CMD_TOPMOST},
    {IDC_SIZE_SMALL, kit::Bind::RadioGroup, 4, [](const SwitcherState& s) { return int(s.settings.size_mode); }, CMD_SIZE},
    {IDC_CORNER_OFF, kit::Bind::RadioGroup, 5, [](const SwitcherState& s) { return int(s.settings.corner); }, CMD_CORNER},
    {IDC_ORIENT_EAST, kit::Bind::RadioGroup, 4, [](const SwitcherState& s) { return int(s.settings.orientation); },
     CMD_ORIENTATION},
    {IDC_LOCK, kit::Bind::CheckBox, 1, [](const SwitcherState& s) { return int(s.settings.lock); }, CMD_LOCK},
};

// Each check box is a group of one, read as 0 or 1 from its setting.
constexpr kit::Binding<SwitcherState> kOtherBindings[] = {
    {IDC_SWAP, kit::Bind::CheckBox, 1, [](const SwitcherState& s) { return int(s.settings.swap_buttons); },
     CMD_SWAP_BUTTONS},
    {IDC_SWITCHLIST_TITLES, kit::Bind::CheckBox, 1,
     [](const SwitcherState& s) { return int(s.settings.switch_list_titles); }, CMD_SWITCHLIST_TITLES},
    {IDC_FIXED_SIZE, kit::Bind::CheckBox, 1, [](const SwitcherState& s) { return int(s.settings.fixed_size); },
     CMD_FIXED_SIZE},
};

// The custom size spin: a new value is kept, and shown at once when Custom is the size.
void custom_size_changed(SwitcherState& s, HWND page) {
  const LONG value = spin_value(page, IDC_CUSTOM_SIZE);
  // The spin notifies for many reasons. An unchanged value returns here, so repeated notifications
  // post nothing.
  if (value == s.settings.custom_size) return;
  s.settings.custom_size = value;
  // Size mode 3 is Custom. A new value chosen while the bar is Small, for example 40, is only
  // stored and takes effect once Custom is chosen.
  if (s.settings.size_mode == 3) post_command(s, static_cast<USHORT>(CMD_SIZE + 3));
}

void fixed_cells_changed(SwitcherState& s, HWND page) {
  const LONG value = spin_value(page, IDC_FIXED_CELLS);
  // The value is kept even with fixed size off. It is used when fixed size is next turned on.
  if (value == static_cast<LONG>(s.settings.fixed_cells)) return;
  s.settings.fixed_cells = static_cast<ULONG>(value);
  if (s.settings.fixed_size) post_command(s, CMD_FIXED_CELLS);
}

void choose_font(SwitcherState& s, HWND page) {
  s.font_dialog.fAttrs = s.settings.desc_font;
  WinFontDlg(HWND_DESKTOP, page, &s.font_dialog);
  // Only OK changes the description font. Cancel leaves the setting as it was.
  if (s.font_dialog.lReturn == LONG(DID_OK)) s.settings.desc_font = s.font_dialog.fAttrs;
}

}  // namespace

MRESULT display_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  SwitcherState* s = page_state(page, msg, mp2);
  if (!s) return WinDefDlgProc(page, msg, mp1, mp2);
  switch (msg) {
    case WM_INITDLG:
      s->display_page = page;
      // The spin's range, 8 to 128, is set before the bound controls are filled.
      set_spin(page, IDC_CUSTOM_SIZE, 8, 128, s->settings.custom_size);
      kit::fill_page<SwitcherState>(page, *s, kDisplayBindings);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      // The spin has its own handler. Every other control goes through the table, which posts its
      // command to the bar's client.
      if (SHORT1FROMMP(mp1) == IDC_CUSTOM_SIZE) {
        custom_size_changed(*s, page);
      } else {
        kit::notify_page<SwitcherState>(page, SHORT1FROMMP(mp1), *s, kDisplayBindings, s->client);
      }
      return nullptr;
    default:
      return WinDefDlgProc(page, msg, mp1, mp2);
  }
}

MRESULT other_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  SwitcherState* s = page_state(page, msg, mp2);
  if (!s) return WinDefDlgProc(page, msg, mp1, mp2);
  switch (msg) {
    case WM_INITDLG:
      set_spin(page, IDC_FIXED_CELLS, 1, 128, static_cast<LONG>(s->settings.fixed_cells));
      kit::fill_page<SwitcherState>(page, *s, kOtherBindings);
      TVX_FILLCOLORLIST(page, IDC_CELL_COLOR, s->settings.cell_color);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      switch (SHORT1FROMMP(mp1)) {
        case IDC_FIXED_CELLS:
          fixed_cells_changed(*s, page);
          break;
        case IDC_CELL_COLOR:
          // Only an entry-field change counts, and a selection below 0 (none) is ignored.
          // Invalidating the client repaints every cell in the new colour, because paint_bar reads
          // cell_color on each paint.
          if (SHORT2FROMMP(mp1) == CBN_EFCHANGE) {
            const SHORT chosen = selection(page, IDC_CELL_COLOR);
            if (chosen >= 0) {
              s->settings.cell_color = chosen;
              WinInvalidateRect(s->client, nullptr, TRUE);
            }
          }
          break;
        default:
          kit::notify_page<SwitcherState>(page, SHORT1FROMMP(mp1), *s, kOtherBindings, s->client);
      }
      return nullptr;
    case WM_COMMAND:
      // The font button is a push button, so it arrives as WM_COMMAND rather than WM_CONTROL.
      if (SHORT1FROMMP(mp1) == IDC_DESC_FONT) choose_font(*s, page);
      return nullptr;
    default:
      return WinDefDlgProc(page, msg, mp1, mp2);
  }
}

}  // namespace tvx::sw
