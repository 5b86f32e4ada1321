// The notebook's records shared by its behaviour (notebook.cpp) and its look
// (notebook_look.cpp): pages, the notebook state and where everything lies.
#pragma once

#include <string>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/controls/style_painter.h"

namespace tvx::win::ctl {

// Settings pages name the dialog background by this system colour index.
constexpr LONG kDialogBackgroundIndex = -34;

struct Page {
  ULONG id = 0;
  USHORT style = 0;  // BKA_MAJOR / BKA_MINOR, BKA_STATUSTEXTON, BKA_AUTOPAGESIZE
  std::string tab, status;
  HWND window = 0;
};

struct Book {
  std::vector<Page> pages;
  ULONG next_id = 1;
  ULONG top = 0;  // the page shown
  SIZEL major{0, 0};  // 0: fitted to the text
  SIZEL minor{0, 0};
  SIZEL button{21, 21};
  LONG page_color = SYSCLR_DIALOGBACKGROUND;
  LONG tab_color = style::kFace;
  LONG tab_text_color = style::kText;
  int pressed = 0;  // page button held: -1 previous, 1 next
};

struct TabPlace {
  ULONG page;
  RECTL rect;
};

struct NotebookLayout {
  RECTL book;    // the top page, with its bevel
  RECTL page;    // where page windows go
  RECTL status;  // the status line
  RECTL prev, next;
  std::vector<TabPlace> tabs;
  ULONG current_tab = 0;  // the major page the shown page belongs to
  LONG binding = 0;       // width of the spiral at the left
  LONG back = 0;          // depth of the back pages at the top right
};

NotebookLayout notebook_layout(HWND hwnd, const Book* b);
void paint_notebook(HWND hwnd, const Book* b, HPS hps);

}  // namespace tvx::win::ctl
