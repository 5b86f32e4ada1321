// Choosing a cell's type on the Cell page, and its drive or interface list; see
// type_choice.h.
#include "pipe/dialogs/type_choice.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "pipe/dialogs/dialog_res.h"
#include "pipe/dialogs/page_util.h"
#include "pipe/sources/mailbox.h"
#include "pipe/sources/traffic.h"
#include "platform/dos/files.h"
#include "platform/win/controls.h"

namespace tvx::pipe {
namespace {

// One bit per drive letter in the drive map, bit 0 for A: through bit 25 for Z:.
constexpr int kDrives = 26;
constexpr size_t kInterfaceSize = 45;  // an interface's description, terminator included

// True when the letter is in the type's setup_fields string. It indexes CELLTYPES without a range
// check, so the type must already be below TYPE_COUNT.
bool has_field(LONG type, char field) { return std::strchr(CELLTYPES[type].setup_fields, field) != nullptr; }

// The drive letter a freespace cell's data names (the digit 0 is A:).
char drive_letter(const char* data) {
  // The first byte minus '0' is the drive number. For example, "3" gives 3 and so D:. Any byte
  // outside '0' to 'I' falls back to C:.
  const int drive = static_cast<unsigned char>(data[0]) - '0';
  return drive >= 0 && drive < kDrives ? char('A' + drive) : 'C';
}

// DosQueryCurrentDisk also reports the current drive, which is dropped. Only the bitmap of
// existing drives is kept.
ULONG drive_map() {
  ULONG current = 0;
  ULONG map = 0;
  DosQueryCurrentDisk(&current, &map);
  return map;
}

// The index of the first selected entry. It is negative when nothing is selected, and
// choose_list_entry returns early on that.
LONG list_selection(HWND page) {
  return LONG(LONGFROMMR(WinSendDlgItemMsg(page, IDC_DATA_LIST, LM_QUERYSELECTION, MPFROMLONG(ULONG(LIT_FIRST)), nullptr)));
}

void add_entry(HWND page, const char* text) {
  WinSendDlgItemMsg(page, IDC_DATA_LIST, LM_INSERTITEM, MPFROMLONG(ULONG(LIT_END)), MPFROMP(text));
}

// Every existing drive, the cell's own selected (the first when it has none of them).
void fill_drives(HWND page, const CELL& cell) {
  const ULONG map = drive_map();
  // Same decoding as drive_letter, but a value outside 0 to 25 matches no drive, so the first
  // entry stays selected.
  const int wanted = static_cast<unsigned char>(cell.data[0]) - '0';
  LONG entries = 0;
  LONG selected = 0;
  // `selected` counts list rows, not drive numbers. With drives A:, C: and D: and data "3", D: is
  // the third row and selected becomes 2.
  for (int d = 0; d < kDrives; ++d) {
    if (!(map & (1u << d))) continue;
    const char text[3] = {char('A' + d), ':', '\0'};
    add_entry(page, text);
    if (d == wanted) selected = entries;
    ++entries;
  }
  // With an empty drive map nothing is inserted, so nothing is selected.
  if (entries > 0) WinSendDlgItemMsg(page, IDC_DATA_LIST, LM_SELECTITEM, MPFROMLONG(ULONG(selected)), MPFROMLONG(TRUE));
}

// The TCP/IP stack's interfaces (none without the socket entry points), the cell's own
// selected (the first when it is not listed).
void fill_interfaces(HWND page, const CELL& cell, const Bindings& b) {
  LONG entries = 0;
  LONG selected = 0;
  for (const std::string& name : list_interfaces(b)) {
    char description[kInterfaceSize];
    // The name is cut to 44 characters, the same text choose_list_entry later stores in the cell's
    // data. That lets the comparison below find the cell's own interface.
    std::snprintf(description, sizeof description, "%s", name.c_str());
    add_entry(page, description);
    if (std::strncmp(description, cell.data, kInterfaceSize) == 0) selected = entries;
    ++entries;
  }
  if (entries > 0) WinSendDlgItemMsg(page, IDC_DATA_LIST, LM_SELECTITEM, MPFROMLONG(ULONG(selected)), MPFROMLONG(TRUE));
}

// The controls type t shows, with its data label and option texts.
void show_controls(HWND page, LONG t, bool perfsyscall) {
  show_item(page, IDC_EXPIRE, has_field(t, 'X'));
  show_item(page, IDC_REFRESH_LABEL, has_field(t, 'R'));
  show_item(page, IDC_DATA, has_field(t, 'F'));
  show_item(page, IDC_DATA_BROWSE, has_field(t, 'B'));
  show_item(page, IDC_CREDIT, has_field(t, 'M'));
  show_item(page, IDC_DATA_LIST, has_field(t, 'L'));
  show_item(page, IDC_MAILBOX, t == TYPE_POP3PEEK);
  WinSetDlgItemText(page, IDC_DATA_LABEL, CELLTYPES[t].data_label);
  // The mailbox text holds the password: its field never shows it.
  WinSetWindowBits(WinWindowFromID(page, IDC_DATA), QWL_STYLE, t == TYPE_POP3PEEK ? ES_UNREADABLE : 0, ES_UNREADABLE);
  if (t == TYPE_POP3PEEK) {
    char mailbox_text[kCommandSize];
    // Reads the data field's current text so the line under it matches what the field holds.
    read_item(page, IDC_DATA, mailbox_text);
    show_mailbox(page, mailbox_text);
  }
  // There are four option buttons. A type with an empty option text hides that button.
  for (int k = 0; k < 4; ++k) {
    const char* text = option_text(t, k, perfsyscall);
    WinSetDlgItemText(page, IDC_OPTION1 + k, text);
    show_item(page, IDC_OPTION1 + k, text[0] != '\0');
  }
}

// The texts a newly chosen type proposes.
struct Proposal {
  char name[kNameSize];
  char prefix[kNameSize];
  // Only the files, power and POP3 types propose an empty text. Every other type clears the field.
  char empty[kNameSize] = "";
};

Proposal propose(LONG t, const CELL& cell) {
  Proposal p;
  std::snprintf(p.name, sizeof p.name, "%s", CELLTYPES[t].display_name);
  std::snprintf(p.prefix, sizeof p.prefix, "%s", CELLTYPES[t].prefix);
  switch (t) {
    // The drive letter comes from the record's data. Data "3" gives the prefix "D:" and the
    // display name followed by "D:".
    case TYPE_FREESPACE: {
      const char letter = drive_letter(cell.data);
      std::snprintf(p.name, sizeof p.name, "%s%c:", CELLTYPES[t].display_name, letter);
      std::snprintf(p.prefix, sizeof p.prefix, "%c:", letter);
      break;
    }
    case TYPE_FILES:
      std::snprintf(p.empty, sizeof p.empty, "No such file(s)");
      break;
    case TYPE_POWER:
      std::snprintf(p.empty, sizeof p.empty, "APM Error");
      break;
    case TYPE_POP3PEEK:
      std::snprintf(p.empty, sizeof p.empty, "no mail");
      break;
    default:
      break;
  }
  return p;
}

void show_proposal(HWND page, const Proposal& p) {
  WinSetDlgItemText(page, IDC_NAME, p.name);
  WinSetDlgItemText(page, IDC_PREFIX, p.prefix);
  WinSetDlgItemText(page, IDC_EMPTY, p.empty);
}

}  // namespace

void show_mailbox(HWND page, const char* mailbox_text) {
  const std::string shown = "Mailbox: " + masked_mailbox(mailbox_text);
  WinSetDlgItemText(page, IDC_MAILBOX, shown.c_str());
}

void propose_texts(HWND page, const CELL& record) {
  // propose indexes CELLTYPES, so an out-of-range type proposes nothing.
  if (record.type >= 0 && record.type < TYPE_COUNT) show_proposal(page, propose(record.type, record));
}

bool data_from_list(LONG type) { return type == TYPE_FREESPACE || type == TYPE_TRAFIN || type == TYPE_TRAFOUT; }

void choose_type(HWND page, CellEdit& edit, LONG entry) {
  if (entry < 0 || entry >= TYPE_COUNT) return;
  LONG t = entry;
  // Only a different type restarts the record and proposes texts. When the page opens on the
  // record's own type, only the controls are refreshed.
  if (t != edit.record().type) {
    edit.restart([t](CELL& c) { c.type = t; });
    // The proposal is made while t is still the preset, so the name and prefix are the preset's
    // own and not the plain pipe's.
    const Proposal p = propose(t, edit.record());
    if (t > TYPE_PIPE) {
      // A preset is a pipe cell listening on the preset's pipe.
      edit.record().type = TYPE_PIPE;
      edit.changed();
      WinSetDlgItemText(page, IDC_DATA, CELLTYPES[t].pipe_name);
      t = TYPE_PIPE;
    }
    show_proposal(page, p);
  }
  Monitor& m = edit.monitor();
  show_controls(page, t, m.bindings.perfsyscall != nullptr);
  // A type that needs TCP/IP cannot stay enabled without the stack. Its enable flag is cleared and
  // the check box is disabled.
  const bool usable = !needs_tcpip(t) || m.bindings.tcpip();
  if (!usable) {
    edit.record().flags &= ~CELL_ENABLED;
    edit.changed();
    WinCheckButton(page, IDC_ENABLE, 0);
  }
  WinEnableControl(page, IDC_ENABLE, usable ? TRUE : FALSE);

  // The list is emptied for every type and refilled only for the types that take their data from
  // it.
  WinSendDlgItemMsg(page, IDC_DATA_LIST, LM_DELETEALL, nullptr, nullptr);
  if (t == TYPE_FREESPACE) fill_drives(page, edit.record());
  if (t == TYPE_TRAFIN || t == TYPE_TRAFOUT) fill_interfaces(page, edit.record(), m.bindings);
}

void choose_list_entry(HWND page, CellEdit& edit) {
  CELL& cell = edit.record();
  const LONG entry = list_selection(page);
  if (entry < 0) return;
  if (cell.type == TYPE_FREESPACE) {
    const ULONG map = drive_map();
    // Walks the drives in the same order as fill_drives to turn a row back into a drive. With A:,
    // C: and D: present, row 1 gives drive 2 (C:).
    LONG seen = -1;
    int drive = 0;
    for (; drive < kDrives; ++drive) {
      if ((map & (1u << drive)) && ++seen == entry) break;
    }
    // A row past the last existing drive changes nothing.
    if (drive == kDrives) return;
    // The drive is stored as a single digit, which drive_letter and fill_drives read back.
    cell.data[0] = char('0' + drive);
    cell.data[1] = '\0';
    edit.changed();
    edit.refresh_soon();
    char text[16];
    std::snprintf(text, sizeof text, "Drive %c:", char('A' + drive));
    WinSetDlgItemText(page, IDC_NAME, text);
    std::snprintf(text, sizeof text, "%c:", char('A' + drive));
    WinSetDlgItemText(page, IDC_PREFIX, text);
  } else if (cell.type == TYPE_TRAFIN || cell.type == TYPE_TRAFOUT) {
    char description[kInterfaceSize] = {};
    WinSendDlgItemMsg(page, IDC_DATA_LIST, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(entry), USHORT(sizeof description)),
                      MPFROMP(description));
    // Forces a terminator even if the control filled the whole buffer.
    description[kInterfaceSize - 1] = '\0';
    // Clearing first leaves the rest of the data as zeros behind the copied name.
    std::memset(cell.data, 0, sizeof cell.data);
    std::memcpy(cell.data, description, std::strlen(description));
    edit.changed();
    edit.refresh_soon();
  }
}

}  // namespace tvx::pipe
