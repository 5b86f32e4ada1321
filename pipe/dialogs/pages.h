// The settings pages' dialog procedures and what they are handed at WM_INITDLG. The Colours
// and Numbers pages serve both notebooks: with a cell edit they edit that cell, without one
// the bar-wide settings.
#pragma once

#include "pipe/core/monitor.h"
#include "pipe/dialogs/cell_edit.h"

namespace tvx::pipe {

struct PageTarget {
  Monitor* m;
  CellEdit* cell;  // null: the bar-wide settings
};

// Properties notebook (WM_INITDLG parameter: the Monitor, a PageTarget, the cell list).
MRESULT display_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT colors_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT numbers_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT cell_list_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);

// Cell set-up notebook (WM_INITDLG parameter: the CellEdit, or a PageTarget for the two
// shared pages).
MRESULT general_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT programs_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT logging_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2);

void register_properties_templates();
void register_setup_templates();

}  // namespace tvx::pipe
