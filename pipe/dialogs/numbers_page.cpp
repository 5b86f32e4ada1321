// The Numbers page (dialog 199): a number format's allowed units, unit names and thresholds,
// stored as they change. It edits the bar's default format, or in the set-up a cell's own
// format, whose "~Use default" check box switches the cell back to the default one.
// Formats take effect the next time a cell formats a value: the page repaints nothing.
#include <cstdio>
#include <cstdlib>

#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/dialogs/pages.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

constexpr LONG kUnitLimit = 6;

struct UnitBox {
  ULONG id;
  LONG bit;
};
constexpr UnitBox kUnitBoxes[] = {{IDC_MEGABYTES, UNITS_MEGA}, {IDC_KILOBYTES, UNITS_KILO}, {IDC_BYTES, UNITS_BYTES}};

NUMBERFORMAT& format_of(PageTarget& t) {
  return t.cell ? t.cell->record().numbers : t.m->settings.texts.numbers;
}

void fill_threshold(HWND page, ULONG id, LONG threshold) {
  char text[8];
  std::snprintf(text, sizeof text, "%u", unsigned(threshold) & 0xFFFFu);
  fill_entry(page, id, text, 5);
}

void fill(HWND page, const NUMBERFORMAT& f, bool per_cell) {
  fill_entry(page, IDC_MB_SUFFIX, f.mbsuffix, kUnitLimit);
  fill_entry(page, IDC_KB_SUFFIX, f.kbsuffix, kUnitLimit);
  fill_entry(page, IDC_B_SUFFIX, f.bsuffix, kUnitLimit);
  fill_threshold(page, IDC_MB_THRESHOLD, f.mbthreshold);
  fill_threshold(page, IDC_KB_THRESHOLD, f.kbthreshold);
  for (const UnitBox& box : kUnitBoxes) WinCheckButton(page, box.id, (f.units & box.bit) ? 1 : 0);
  show_item(page, IDC_USE_DEFAULT, per_cell);
  if (!per_cell) return;
  const bool own = (f.units & UNITS_OWN) != 0;
  WinCheckButton(page, IDC_USE_DEFAULT, own ? 0 : 1);
  enable_items(page, IDC_B_SUFFIX, IDC_MEGABYTES, own);
}

// A threshold is kept in 16 bits: a larger number typed is the largest there is.
LONG threshold(HWND page, ULONG id) {
  char text[16];
  read_item(page, id, text);
  const unsigned long value = std::strtoul(text, nullptr, 10);
  return LONG(value > 0xFFFFu ? 0xFFFFu : value);
}

// Stores what control id now shows; false when it is none of the format's controls.
bool store(HWND page, NUMBERFORMAT& f, ULONG id, USHORT code) {
  for (const UnitBox& box : kUnitBoxes) {
    if (id != box.id) continue;
    if (code != BN_CLICKED) return false;
    f.units = checked(page, id) ? (f.units | box.bit) : (f.units & ~box.bit);
    return true;
  }
  if (id == IDC_USE_DEFAULT) {
    if (code != BN_CLICKED) return false;
    const bool own = !checked(page, id);
    f.units = own ? (f.units | UNITS_OWN) : (f.units & ~UNITS_OWN);
    enable_items(page, IDC_B_SUFFIX, IDC_MEGABYTES, own);
    return true;
  }
  if (code != EN_CHANGE) return false;
  switch (id) {
    case IDC_MB_SUFFIX:
      read_item(page, id, f.mbsuffix);
      return true;
    case IDC_KB_SUFFIX:
      read_item(page, id, f.kbsuffix);
      return true;
    case IDC_B_SUFFIX:
      read_item(page, id, f.bsuffix);
      return true;
    case IDC_MB_THRESHOLD:
      f.mbthreshold = threshold(page, id);
      return true;
    case IDC_KB_THRESHOLD:
      f.kbthreshold = threshold(page, id);
      return true;
    default:
      return false;
  }
}

}  // namespace

MRESULT numbers_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PageTarget* target = page_data<PageTarget>(page);
  switch (msg) {
    case WM_INITDLG:
      target = static_cast<PageTarget*>(mp2);
      fill(page, format_of(*target), target->cell != nullptr);
      WinSetWindowPtr(page, QWL_USER, target);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (!target || !store(page, format_of(*target), SHORT1FROMMP(mp1), SHORT2FROMMP(mp1))) break;
      // The workers format with the published copy.
      if (target->cell) {
        target->cell->changed();
      } else {
        target->m->cells.publish();
      }
      return nullptr;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::pipe
