// What the settings pages do alike with their controls: the page's data pointer, spin
// buttons, entry texts into fixed fields, showing and enabling runs of controls, and the
// file dialog behind every "~Browse" button.
#pragma once

#include <cstddef>

#include "platform/win/win.h"

namespace tvx::pipe {

// The data a page keeps in its QWL_USER word. It is stored at the end of WM_INITDLG for
// pages whose opening must not count as a change (notifications meanwhile find none).
template <class T>
T* page_data(HWND page) {
  return static_cast<T*>(WinQueryWindowPtr(page, QWL_USER));
}

void set_spin(HWND page, ULONG id, LONG lower, LONG upper, LONG value);
LONG spin_value(HWND page, ULONG id);
// The control's text into a fixed field of `size` bytes (cut to fit, always terminated).
void read_item(HWND page, ULONG id, char* field, size_t size);
template <size_t N>
void read_item(HWND page, ULONG id, char (&field)[N]) {
  read_item(page, id, field, N);
}
// Puts text into an entry field, with a typing limit of `limit` characters.
void fill_entry(HWND page, ULONG id, const char* text, LONG limit);
void show_item(HWND page, ULONG id, bool shown);
void enable_items(HWND page, ULONG first, ULONG last, bool enabled);
bool checked(HWND page, ULONG id);

// The open-file dialog titled `title`, starting from the entry field's text; a confirmed
// choice replaces that text (which counts as a change of the field). True when confirmed.
bool browse_for_file(HWND page, ULONG field, const char* title);

}  // namespace tvx::pipe
