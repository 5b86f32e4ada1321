// The Cell page's type-dependent part: choosing a type (its proposed texts, the pipe
// presets, which controls show), and the drive or interface list of the types that take
// their data from one.
#pragma once

#include "pipe/dialogs/cell_edit.h"

namespace tvx::pipe {

// Freespace, trafin and trafout: `data` comes from the list, not from the data field.
bool data_from_list(LONG type);

// The type list's entry `entry` was selected (by the user, or by the page's opening for
// the record's own type, which changes nothing but the controls).
void choose_type(HWND page, CellEdit& edit, LONG entry);
// Puts the texts the record's type proposes into the name, prefix and empty fields.
void propose_texts(HWND page, const CELL& record);
// The mailbox of a POP3 cell as the line under its unreadable field shows it: user, host
// and port, the password masked.
void show_mailbox(HWND page, const char* mailbox_text);
// The drive or interface list's selection changed.
void choose_list_entry(HWND page, CellEdit& edit);

}  // namespace tvx::pipe
