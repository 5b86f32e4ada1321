// The window procedures of the switcher's notebook pages and dialogs (each in its own file;
// notebook.cpp puts the pages together). A page or dialog gets the switcher's state as its
// creation parameter; the Info dialog gets the task's switch entry.
#pragma once

#include "platform/base/types.h"

namespace tvx::sw {

MRESULT display_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT other_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT filters_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT exception_dialog_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT info_dialog_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tvx::sw
