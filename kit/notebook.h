// The properties notebook every program opens from its menu: the library's dialog 2100
// (notebook 2101) with the program's pages and, last, the About page (dialog 410, which
// shows the suite's texts). Closing it destroys the pages and posts the program's save
// command to its client. Start reading at open_properties.
#pragma once

#include <span>

#include "platform/win/win.h"

namespace tvx::kit {

// One page of the program, from its own resources.
struct NotebookPage {
  const char* tab;     // the major tab's text; null: an untabbed page after the one before
  const char* status;  // the status line under the page
  ULONG dialog;        // the page's dialog template
  PFNWP proc;          // its dialog procedure
  void* params;        // its WM_INITDLG creation parameter
  HWND* window = nullptr;  // where the page's window is kept while the notebook is open, if wanted
};

struct Notebook {
  const char* title;                    // "Tavix Clock - Properties"
  std::span<const NotebookPage> pages;  // in order; the About page follows by itself
  const char* about_status;             // "About Tavix Clock"
  HWND client;                          // receives the save command ...
  USHORT save_command;                  // ... when the notebook closes
  ULONG closing_message = WM_CLOSE;     // the notebook message that ends it (WM_CLOSE or WM_DESTROY)
};

// Adds one page to notebook `notebook_id` of dialog `dlg`, last: a major tab by
// TVX_ADDDLGPAGE, or (tab null) an untabbed minor page; then loads the page's dialog from the
// program's resources into it. Returns the page's window (0 when it could not be made), also
// kept in *page.window when that is given. Notebooks of a program's own dialogs use it too.
HWND add_notebook_page(HWND dlg, ULONG notebook_id, const NotebookPage& page);

// Runs the notebook modally (desktop as parent, `owner` as owner) from the library's module
// and returns once it is closed.
void open_properties(HWND owner, ULONG library_module, const Notebook& notebook);

// The About page (dialog 410): the program's name, the suite's texts 0, 1 and 2 in the group
// box and the two lines, and the program's icon.
constexpr ULONG ABOUT_DIALOG = 410;
constexpr ULONG ABOUT_NAME = 401;
constexpr ULONG ABOUT_GROUP = 421;
constexpr ULONG ABOUT_LINE1 = 422;
constexpr ULONG ABOUT_LINE2 = 423;
constexpr ULONG ABOUT_ICON = 424;

// The About page's dialog template, with the program's name at its top; register it
// once at start-up with the program's other resources.
void register_about_page(const char* program_name);

}  // namespace tvx::kit
