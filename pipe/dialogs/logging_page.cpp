// The set-up notebook's "Logging" page (dialog 170): logging on or off, time stamps, the
// in-memory buffer's size, the log file; and the live view of the cell's log lines, which
// the page shows again whenever the cell's log tells it of new entries.
#include <cstdio>

#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/log_buffer.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/dialogs/pages.h"
#include "pipe/sources/cell_log.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

constexpr LONG kLargestLogKb = 64;

struct FlagBox {
  ULONG id;
  ULONG flag;
};
constexpr FlagBox kFlagBoxes[] = {{IDC_LOG, CELL_LOG}, {IDC_LOG_TIME, CELL_LOGTIME}, {IDC_LOG_APPEND, CELL_LOGAPPEND}};

// The log's lines, the newest in sight.
void show_log(HWND page, CellLog& log) {
  log.view_due.store(false);
  const std::string text = log_view_text(log);
  WinSetDlgItemText(page, IDC_LOG_VIEW, text.c_str());
  const MPARAM end = MPFROMLONG(ULONG(text.size()));
  WinSendDlgItemMsg(page, IDC_LOG_VIEW, MLM_SETSEL, end, end);
}

void fill(HWND page, CELL& cell) {
  for (const FlagBox& box : kFlagBoxes) WinCheckButton(page, box.id, (cell.flags & box.flag) ? 1 : 0);
  char file[kCommandSize];
  std::snprintf(file, sizeof file, "%.*s", int(kCommandSize - 1), cell.logfile);
  fill_entry(page, IDC_LOG_FILE, file, kCommandSize - 1);
  set_spin(page, IDC_LOG_SIZE, 1, kLargestLogKb, cell.logsize);
  WinSendDlgItemMsg(page, IDC_LOG_VIEW, MLM_SETTEXTLIMIT, MPFROMLONG(ULONG(kLargestLogKb * 1024)), nullptr);
  show_log(page, cell.work->log);
}

// Stores what control id now shows; false when it is none of the page's settings.
bool store(HWND page, CELL& cell, ULONG id, USHORT code) {
  if (id == IDC_LOG_SIZE) {
    if (code != SPBN_CHANGE) return false;
    resize_log_buffer(cell, spin_value(page, id));
    show_log(page, cell.work->log);
    return true;
  }
  if (id == IDC_LOG_FILE) {
    if (code != EN_CHANGE) return false;
    read_item(page, id, cell.logfile);
    return true;
  }
  for (const FlagBox& box : kFlagBoxes) {
    if (id != box.id || code != BN_CLICKED) continue;
    const bool on = checked(page, id);
    cell.flags = on ? (cell.flags | box.flag) : (cell.flags & ~box.flag);
    // Switched off, the log keeps its buffer and lines.
    if (box.flag == CELL_LOG && on) ensure_log_buffer(cell);
    return true;
  }
  return false;
}

}  // namespace

MRESULT logging_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CellEdit* edit = page_data<CellEdit>(page);
  switch (msg) {
    case WM_INITDLG:
      edit = static_cast<CellEdit*>(mp2);
      fill(page, edit->record());
      edit->record().work->log.view.store(page);
      WinSetWindowPtr(page, QWL_USER, edit);
      return MRFROMLONG(FALSE);
    case WM_CELLLOG:
      if (edit) show_log(page, edit->record().work->log);
      return nullptr;
    case WM_CONTROL:
      if (edit && store(page, edit->record(), SHORT1FROMMP(mp1), SHORT2FROMMP(mp1))) edit->changed();
      return nullptr;
    case WM_COMMAND:
      if (edit && SHORT1FROMMP(mp1) == IDC_LOG_BROWSE) {
        browse_for_file(page, IDC_LOG_FILE, "Select log file");
        return nullptr;
      }
      break;
    case WM_DESTROY:
      if (edit) edit->record().work->log.view.store(NULLHANDLE);
      WinSetWindowPtr(page, QWL_USER, nullptr);
      break;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::pipe
