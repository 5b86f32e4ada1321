// WC_NOTEBOOK: pages in order, each showing one page window (usually a dialog loaded as
// the notebook's child). Major pages have tabs along the top; minor pages follow their
// major page and are reached with the page buttons. The status line shows the page's
// status text. Layout and painting live in notebook_look.cpp.

#include "platform/win/controls/control.h"
#include "platform/win/controls/notebook.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/internal.h"
#include "platform/win/dialogs/internal.h"

// The class name under which register_notebook_class registers the control.
const char* const WC_NOTEBOOK = "#40";

namespace tvx::win::ctl {
namespace {

// Returns the page's position in display order, or -1 when no page has that id. Ids come from
// next_id, which starts at 1, so looking up an empty top (0) also gives -1.
long index_of(const Book* b, ULONG id) {
  for (size_t i = 0; i < b->pages.size(); ++i) {
    if (b->pages[i].id == id) return long(i);
  }
  return -1;
}

// The pointer aims into b->pages and no longer holds once a page is inserted or erased.
Page* page_of(Book* b, ULONG id) {
  const long i = index_of(b, id);
  return i < 0 ? nullptr : &b->pages[size_t(i)];
}

// Places a page window over the page area (sized to it with BKA_AUTOPAGESIZE).
void place_page(HWND hwnd, Book* b, Page& p) {
  // Pages that have no window yet, or whose window is gone, are skipped.
  if (!WinIsWindow(0, p.window)) return;
  const RECTL area = notebook_layout(hwnd, b).page;
  SWP swp;
  WinQueryWindowPos(p.window, &swp);
  // Example: with a 300x200 page area, a 250x120 page without BKA_AUTOPAGESIZE keeps 250x120 and
  // is moved to y = area.yTop - 120. With the style, it becomes 300x200.
  const LONG cx = (p.style & BKA_AUTOPAGESIZE) ? area.xRight - area.xLeft : swp.cx;
  const LONG cy = (p.style & BKA_AUTOPAGESIZE) ? area.yTop - area.yBottom : swp.cy;
  // Dialog pages are resized through dlg::resize_page; any other window is sized directly.
  if (dlg::is_dialog(p.window)) {
    dlg::resize_page(p.window, cx, cy);
  } else {
    WinSetWindowPos(p.window, NULLHANDLE, 0, 0, cx, cy, SWP_SIZE);
  }
  // Pages smaller than the area keep to its top.
  WinSetWindowPos(p.window, NULLHANDLE, area.xLeft, area.yTop - cy, 0, 0, SWP_MOVE);
}

// The page area depends on the control's size and on the tab and button dimensions, so every page
// is re-placed when either changes.
void place_all(HWND hwnd, Book* b) {
  for (Page& p : b->pages) place_page(hwnd, b, p);
}

// Does nothing for an unknown id or for the page already shown, so BKN_PAGESELECTED is only sent
// for a real change.
void turn_to(HWND hwnd, Book* b, ULONG id) {
  Page* next = page_of(b, id);
  if (!next || id == b->top) return;
  const ULONG previous = b->top;
  if (Page* old = page_of(b, previous); old && WinIsWindow(0, old->window)) {
    // Focus leaves the old page for the notebook before that page is hidden, so it is not left
    // inside a hidden window.
    if (focus_within(old->window)) WinSetFocus(HWND_DESKTOP, hwnd);
    WinShowWindow(old->window, FALSE);
  }
  b->top = id;
  if (WinIsWindow(0, next->window)) {
    place_page(hwnd, b, *next);
    WinShowWindow(next->window, TRUE);
  }
  redraw(hwnd);
  // The notification carries the previous and the new top page id.
  PAGESELECTNOTIFY n{hwnd, previous, id};
  notify(hwnd, BKN_PAGESELECTED, &n);
}

// The page `step` pages away from the shown one (majors only when asked).
ULONG neighbour(const Book* b, int step, bool majors_only) {
  // Returns 0 when no page is shown or the scan runs off either end. Step must be nonzero.
  // Example: pages [M1, m2, M3] with m2 shown: step -1 with majors_only gives M1, and step 1 gives
  // M3.
  long at = index_of(b, b->top);
  if (at < 0) return 0;
  for (long i = at + step; i >= 0 && i < long(b->pages.size()); i += step) {
    if (!majors_only || (b->pages[size_t(i)].style & BKA_MAJOR)) return b->pages[size_t(i)].id;
  }
  return 0;
}

ULONG query_page_id(const Book* b, ULONG ref, USHORT how, USHORT kind) {
  // A page matches when its style has any bit of kind; kind 0 matches every page.
  auto wanted = [&](const Page& p) { return kind == 0 || (p.style & kind); };
  const long n = long(b->pages.size());
  long from = 0, step = 1;
  switch (how) {
    case BKA_FIRST: from = 0; step = 1; break;
    case BKA_LAST: from = n - 1; step = -1; break;
    // BKA_TOP ignores both ref and kind.
    case BKA_TOP: return b->top;
    // An unknown ref makes from 0, which is rejected. Example: ref at index 2 starts the scan at
    // index 3.
    case BKA_NEXT: from = index_of(b, ref) + 1; step = 1; if (from == 0) return 0; break;
    // A ref at index 0 gives from -1, so the loop never runs and the result is 0.
    case BKA_PREV: from = index_of(b, ref) - 1; step = -1; if (from < -1 || index_of(b, ref) < 0) return 0; break;
    default: return 0;
  }
  for (long i = from; i >= 0 && i < n; i += step) {
    if (wanted(b->pages[size_t(i)])) return b->pages[size_t(i)].id;
  }
  return 0;
}

// The new id comes from next_id, which only grows, so ids are never reused. A NEXT or PREV request
// with an unknown ref still uses up an id. BKA_FIRST puts the page at the front, NEXT just after
// ref and PREV just before it. Any other order appends the page at the end.
ULONG insert_page(HWND hwnd, Book* b, ULONG ref, USHORT page_style, USHORT order) {
  Page p;
  p.id = b->next_id++;
  p.style = page_style;
  long at = long(b->pages.size());
  if (order == BKA_FIRST) {
    at = 0;
  } else if (order == BKA_NEXT || order == BKA_PREV) {
    const long r = index_of(b, ref);
    if (r < 0) return 0;
    at = order == BKA_NEXT ? r + 1 : r;
  }
  b->pages.insert(b->pages.begin() + at, p);
  // The first page put into an empty notebook becomes the top page without BKN_PAGESELECTED. It
  // has no window yet.
  if (!b->top) b->top = p.id;
  redraw(hwnd);
  return p.id;
}

void delete_page(HWND hwnd, Book* b, ULONG id, ULONG how) {
  // Page windows are hidden, not destroyed.
  if (how == BKA_ALL) {
    for (Page& p : b->pages) {
      if (WinIsWindow(0, p.window)) WinShowWindow(p.window, FALSE);
    }
    b->pages.clear();
    b->top = 0;
    redraw(hwnd);
    return;
  }
  const long i = index_of(b, id);
  if (i < 0) return;
  // The replacement is chosen while the deleted page is still in the vector, because neighbour
  // counts from its position. Example: with [A, B, C], deleting B shows C, and deleting C shows B.
  if (b->top == id) {
    const ULONG other = neighbour(b, 1, false) ? neighbour(b, 1, false) : neighbour(b, -1, false);
    if (other) {
      turn_to(hwnd, b, other);
    } else {
      // Only when the page being deleted is the last one left does the notebook end with no top
      // page.
      b->top = 0;
    }
  }
  if (WinIsWindow(0, b->pages[size_t(i)].window)) WinShowWindow(b->pages[size_t(i)].window, FALSE);
  // The index i is still valid here, since turn_to does not change the vector.
  b->pages.erase(b->pages.begin() + i);
  redraw(hwnd);
}

MRESULT query_text(const std::string& text, MPARAM mp2) {
  auto* bt = static_cast<BOOKTEXT*>(mp2);
  // With no buffer or a zero length, the text's length is returned. Otherwise the result is what
  // copy_text reports for the caller's buffer of textLen bytes.
  if (!bt || !bt->pString || bt->textLen == 0) return MRFROMLONG(ULONG(text.size()));
  return MRFROMLONG(ULONG(copy_text(text, bt->pString, bt->textLen)));
}

// Tabs turn to their page, the page buttons to the page before or after.
void press(HWND hwnd, Book& b, POINTL pt, bool) {
  // The layout is recomputed from the current size and pages, so hit tests match what was last
  // painted.
  const NotebookLayout l = notebook_layout(hwnd, &b);
  // Focus is taken only when it is neither on the notebook nor inside a page. A tab click below
  // always moves focus to the notebook itself.
  if (!has_focus(hwnd) && !focus_within(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  for (const TabPlace& t : l.tabs) {
    if (style::contains(t.rect, pt.x, pt.y)) {
      WinSetFocus(HWND_DESKTOP, hwnd);
      turn_to(hwnd, &b, t.page);
      return;
    }
  }
  // The buttons act only when a neighbour exists, which matches when paint_notebook draws them
  // enabled.
  if (style::contains(l.prev, pt.x, pt.y) && neighbour(&b, -1, false)) {
    b.pressed = -1;
    turn_to(hwnd, &b, neighbour(&b, -1, false));
  } else if (style::contains(l.next, pt.x, pt.y) && neighbour(&b, 1, false)) {
    b.pressed = 1;
    turn_to(hwnd, &b, neighbour(&b, 1, false));
  }
  if (b.pressed) {
    // Capture lets the release reach the notebook even when the pointer has left it. The release
    // clears pressed.
    WinSetCapture(HWND_DESKTOP, hwnd);
    redraw(hwnd);
  }
}

// Alt+PageUp and Alt+PageDown turn pages from anywhere in the notebook; the rest only here.
bool key(HWND hwnd, Book& b, const Key& k) {
  // Ctrl combinations are never handled.
  const bool paging = k.alt && (k.vk == VK_PAGEUP || k.vk == VK_PAGEDOWN);
  if ((!has_focus(hwnd) && !paging) || k.ctrl) return false;
  ULONG to = 0;
  switch (k.vk) {
    // Left and Right move between major pages only. PageUp and PageDown step through every page.
    case VK_LEFT: to = neighbour(&b, -1, true); break;
    case VK_RIGHT: to = neighbour(&b, 1, true); break;
    case VK_PAGEUP: to = neighbour(&b, -1, false); break;
    case VK_PAGEDOWN: to = neighbour(&b, 1, false); break;
    case VK_HOME: to = query_page_id(&b, 0, BKA_FIRST, 0); break;
    case VK_END: to = query_page_id(&b, 0, BKA_LAST, 0); break;
    default: return false;
  }
  if (to) turn_to(hwnd, &b, to);
  // The key counts as handled even at either end, when there is no page to turn to.
  return true;
}

bool set_page_window(HWND hwnd, Book* b, ULONG id, HWND window) {
  Page* p = page_of(b, id);
  if (!p) return false;
  // A replaced window is hidden, not destroyed.
  if (WinIsWindow(0, p->window) && p->window != window) WinShowWindow(p->window, FALSE);
  p->window = window;
  // A null or invalid window just clears the page's window.
  if (!WinIsWindow(0, window)) return true;
  // Reparenting makes the page area positions from place_page apply to the window.
  if (parent_of(window) != hwnd) WinSetParent(window, hwnd, FALSE);
  place_page(hwnd, b, *p);
  // Only the top page's window is shown.
  WinShowWindow(window, p->id == b->top);
  return true;
}

bool set_page_text(HWND hwnd, Book* b, ULONG id, bool tab, const char* text) {
  Page* p = page_of(b, id);
  if (!p) return false;
  (tab ? p->tab : p->status) = text ? text : "";
  redraw(hwnd);
  return true;
}

// An unknown what stores nothing and returns false.
bool set_dimensions(HWND hwnd, Book* b, SIZEL size, ULONG what) {
  switch (what) {
    case BKA_MAJORTAB: b->major = size; break;
    case BKA_MINORTAB: b->minor = size; break;
    case BKA_PAGEBUTTON: b->button = size; break;
    default: return false;
  }
  // The page area depends on the tab height and the button size.
  place_all(hwnd, b);
  redraw(hwnd);
  return true;
}

bool set_colors(HWND hwnd, Book* b, LONG color, ULONG what) {
  // The system colour index the settings pages pass for the dialog background.
  if (color == kDialogBackgroundIndex) color = SYSCLR_DIALOGBACKGROUND;
  // An unknown what returns false and stores nothing, even after the colour index has been mapped.
  switch (what) {
    case BKA_BACKGROUNDPAGECOLORINDEX: b->page_color = color; break;
    case BKA_BACKGROUNDMAJORCOLORINDEX: b->tab_color = color; break;
    case BKA_FOREGROUNDMAJORCOLORINDEX: b->tab_text_color = color; break;
    default: return false;
  }
  redraw(hwnd);
  return true;
}

MRESULT message(HWND hwnd, Book& b, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // mp1 is taken as the page id, or as ref for BKM_INSERTPAGE. BKM_SETDIMENSIONS reads mp1 as the
  // two size halves instead. The page is looked up once, and none of the handlers that use it
  // change the vector.
  const ULONG id = LONGFROMMP(mp1);
  const Page* page = page_of(&b, id);
  const auto answer = [](bool ok) { return MRFROMLONG(ok ? TRUE : FALSE); };
  switch (msg) {
    // The low word of mp2 is the page style and the high word the insert order.
    case BKM_INSERTPAGE: return MRFROMLONG(insert_page(hwnd, &b, id, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
    // Reports TRUE even when the id is unknown.
    case BKM_DELETEPAGE: delete_page(hwnd, &b, id, LONGFROMMP(mp2)); return MRFROMLONG(TRUE);
    case BKM_TURNTOPAGE:
      if (page) turn_to(hwnd, &b, id);
      return answer(page != nullptr);
    case BKM_QUERYPAGEID: return MRFROMLONG(query_page_id(&b, id, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
    case BKM_QUERYPAGECOUNT: return MRFROMLONG(ULONG(b.pages.size()));
    case BKM_SETPAGEWINDOWHWND: return answer(set_page_window(hwnd, &b, id, HWNDFROMMP(mp2)));
    // An unknown id gives a null window.
    case BKM_QUERYPAGEWINDOWHWND: return MRFROMP(reinterpret_cast<void*>(page ? page->window : NULLHANDLE));
    case BKM_SETTABTEXT:
    case BKM_SETSTATUSLINETEXT:
      return answer(set_page_text(hwnd, &b, id, msg == BKM_SETTABTEXT, static_cast<const char*>(mp2)));
    case BKM_QUERYTABTEXT:
    case BKM_QUERYSTATUSLINETEXT:
      if (!page) return MRFROMLONG(0);
      return query_text(msg == BKM_QUERYTABTEXT ? page->tab : page->status, mp2);
    case BKM_QUERYPAGESTYLE: return MRFROMLONG(page ? page->style : 0);
    case BKM_SETDIMENSIONS:
      return answer(set_dimensions(hwnd, &b, SIZEL{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}, LONGFROMMP(mp2)));
    case BKM_SETNOTEBOOKCOLORS: return answer(set_colors(hwnd, &b, LONG(LONGFROMMP(mp1)), LONGFROMMP(mp2)));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Page windows paint themselves over the page area.
void paint(HWND hwnd, Book& b, Paint& p) { paint_notebook(hwnd, &b, p.hps); }
void size(HWND hwnd, Book& b) { place_all(hwnd, &b); }

// Undoes the pressed look set by press. Nothing is redrawn when no button was held.
void release(HWND hwnd, Book& b, POINTL, bool) {
  if (!b.pressed) return;
  b.pressed = 0;
  redraw(hwnd);
}

// There is no create or destroy: a new notebook starts from Book's defaults.
constexpr ControlClass<Book> kBook{.paint = paint, .size = size, .press = press, .release = release,
                                   .key = key, .message = message};

}  // namespace

// CS_SIZEREDRAW repaints the whole control on a resize, which the layout needs because every
// position in it derives from the size.
void register_notebook_class() { register_control<Book, kBook>(WC_NOTEBOOK, CS_SIZEREDRAW); }

}  // namespace tvx::win::ctl
