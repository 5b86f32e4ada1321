// The set-up notebook's "Cell" page (dialog 152): type, name, texts, refresh period, data
// and options of the edited cell. For an existing cell each change applies at once (a
// change of the cell's source restarts it); the name, and the data of types without a
// list, are read once more when the page closes. The type-dependent part is
// type_choice.cpp.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <utility>

#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/dialogs/pages.h"
#include "pipe/dialogs/type_choice.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::pipe {
namespace {

constexpr LONG kNameLimit = kNameSize - 1;
constexpr LONG kDataLimit = kCommandSize - 1;
constexpr LONG kLongestRefresh = 9999;
constexpr char kPipePrefix[] = "\\PIPE\\";

struct FlagBox {
  ULONG id;
  ULONG flag;
  bool refresh;  // the source shows the change: refresh soon
};
constexpr FlagBox kFlagBoxes[] = {
    {IDC_OPTION1, CELL_OPTION1, true},       {IDC_OPTION1 + 1, CELL_OPTION2, true},
    {IDC_OPTION1 + 2, CELL_OPTION3, true},   {IDC_OPTION1 + 3, CELL_OPTION4, true},
    {IDC_LAZY, CELL_LAZYSHRINK, false},      {IDC_EXPIRE, CELL_EXPIRE, false},
};

void fill(HWND page, CellEdit& edit) {
  for (int t = 0; t < TYPE_COUNT; ++t) {
    WinSendDlgItemMsg(page, IDC_TYPE, LM_INSERTITEM, MPFROMLONG(ULONG(LIT_END)), MPFROMP(CELLTYPES[t].description));
  }
  WinSendDlgItemMsg(page, IDC_TYPE, LM_SELECTITEM, MPFROMLONG(ULONG(edit.record().type)), MPFROMLONG(TRUE));
  for (ULONG id : {IDC_NAME, IDC_PREFIX, IDC_EMPTY}) {
    WinSendDlgItemMsg(page, id, EM_SETTEXTLIMIT, MPFROMSHORT(USHORT(kNameLimit)), nullptr);
  }
  WinSendDlgItemMsg(page, IDC_DATA, EM_SETTEXTLIMIT, MPFROMSHORT(USHORT(kDataLimit)), nullptr);
  set_spin(page, IDC_REFRESH, 1, kLongestRefresh, edit.record().refresh);
  char data[kCommandSize];
  std::snprintf(data, sizeof data, "%.*s", int(kDataLimit), edit.record().data);
  WinSetDlgItemText(page, IDC_DATA, data);

  const CELL& cell = edit.record();
  WinCheckButton(page, IDC_ENABLE, (cell.flags & CELL_ENABLED) ? 1 : 0);
  for (const FlagBox& box : kFlagBoxes) WinCheckButton(page, box.id, (cell.flags & box.flag) ? 1 : 0);
  char text[kNameSize];
  for (auto [id, field] : {std::pair{IDC_NAME, cell.name}, {IDC_PREFIX, cell.prefix}, {IDC_EMPTY, cell.empty}}) {
    std::snprintf(text, sizeof text, "%.*s", int(kNameLimit), field);
    WinSetDlgItemText(page, id, text);
  }
  // A new cell without a name (the template of "~New") starts with its type's texts.
  if (edit.is_new() && cell.name[0] == '\0') propose_texts(page, cell);
}

// A pipe name gets its "\PIPE\" (the rewrite comes back here as a change of its own);
// every other text becomes an existing cell's data at once, restarting the cell.
void data_changed(HWND page, CellEdit& edit) {
  char text[kCommandSize];
  read_item(page, IDC_DATA, text);
  const CELL& cell = edit.record();
  if (cell.type == TYPE_PIPE && strncasecmp(text, kPipePrefix, std::strlen(kPipePrefix)) != 0) {
    char named[kCommandSize + 8];
    std::snprintf(named, sizeof named, "%s%s", text[0] == '\\' ? "\\PIPE" : kPipePrefix, text);
    WinSetDlgItemText(page, IDC_DATA, named);
    const USHORT end = USHORT(std::strlen(named));
    WinSendDlgItemMsg(page, IDC_DATA, EM_SETSEL, MPFROM2SHORT(end, end), nullptr);
    return;
  }
  if (cell.type == TYPE_POP3PEEK) show_mailbox(page, text);
  if (data_from_list(cell.type) || edit.is_new()) return;
  edit.restart([&](CELL& c) { std::snprintf(c.data, sizeof c.data, "%s", text); });
  edit.refresh_soon();
}

void enable_changed(HWND page, CellEdit& edit) {
  const bool on = checked(page, IDC_ENABLE);
  const bool was = (edit.record().flags & CELL_ENABLED) != 0;
  const int i = edit.index();
  if (on == was) return;
  if (!on && i >= 0) stop_cell(edit.monitor(), size_t(i));
  edit.record().flags = on ? (edit.record().flags | CELL_ENABLED) : (edit.record().flags & ~CELL_ENABLED);
  edit.changed();
  if (i < 0) return;
  if (on) {
    start_cell(edit.monitor(), size_t(i));
    edit.refresh_soon();
  } else {
    hide_cell(edit.monitor(), size_t(i));  // a disabled cell shows nothing
  }
}

void refresh_changed(HWND page, CellEdit& edit) {
  const LONG seconds = spin_value(page, IDC_REFRESH);
  CELL& cell = edit.record();
  if (seconds == cell.refresh) return;
  cell.refresh = seconds;
  cell.work->refreshcount.store(seconds);
  edit.changed();
}

// The chosen file names the cell, and is its prefix.
void browse(HWND page) {
  if (!browse_for_file(page, IDC_DATA, "Select file to monitor")) return;
  char path[kCommandSize];
  read_item(page, IDC_DATA, path);
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  WinSetDlgItemText(page, IDC_NAME, name);
  WinSetDlgItemText(page, IDC_PREFIX, name);
}

void text_changed(HWND page, CellEdit& edit, ULONG id) {
  CELL& cell = edit.record();
  read_item(page, id, id == IDC_PREFIX ? cell.prefix : cell.empty);
  edit.changed();
  edit.refresh_soon();
}

void control(HWND page, CellEdit& edit, ULONG id, USHORT code) {
  if (id == IDC_TYPE && code == CBN_LBSELECT) {
    choose_type(page, edit,
                LONG(LONGFROMMR(WinSendDlgItemMsg(page, IDC_TYPE, LM_QUERYSELECTION, MPFROMLONG(ULONG(LIT_FIRST)), nullptr))));
  } else if (id == IDC_DATA_LIST && code == CBN_LBSELECT) {
    choose_list_entry(page, edit);
  } else if (id == IDC_DATA && code == EN_CHANGE) {
    data_changed(page, edit);
  } else if ((id == IDC_PREFIX || id == IDC_EMPTY) && code == EN_CHANGE) {
    text_changed(page, edit, id);
  } else if (id == IDC_ENABLE && code == BN_CLICKED) {
    enable_changed(page, edit);
  } else if (id == IDC_REFRESH && code == SPBN_CHANGE) {
    refresh_changed(page, edit);
  } else if (code == BN_CLICKED) {
    for (const FlagBox& box : kFlagBoxes) {
      if (box.id != id) continue;
      CELL& cell = edit.record();
      cell.flags = checked(page, id) ? (cell.flags | box.flag) : (cell.flags & ~box.flag);
      edit.changed();
      if (box.refresh) edit.refresh_soon();
    }
  }
}

// The page closes: the name, and the data the field holds, go into the record.
void close(HWND page, CellEdit& edit) {
  CELL& cell = edit.record();
  read_item(page, IDC_NAME, cell.name);
  if (!data_from_list(cell.type)) read_item(page, IDC_DATA, cell.data);
  edit.changed();
}

}  // namespace

MRESULT general_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CellEdit* edit = page_data<CellEdit>(page);
  switch (msg) {
    case WM_INITDLG:
      // Stored first: the opening runs the type and data handling like the user's changes.
      edit = static_cast<CellEdit*>(mp2);
      WinSetWindowPtr(page, QWL_USER, edit);
      fill(page, *edit);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (edit) control(page, *edit, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return nullptr;
    case WM_COMMAND:
      if (edit && SHORT1FROMMP(mp1) == IDC_DATA_BROWSE) {
        browse(page);
        return nullptr;
      }
      break;
    case WM_DESTROY:
      if (edit) close(page, *edit);
      WinSetWindowPtr(page, QWL_USER, nullptr);
      break;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::pipe
