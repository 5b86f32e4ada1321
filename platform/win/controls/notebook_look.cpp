// The notebook's geometry and drawing: tabs along the top, the spiral binding at the left,
// back pages at the top right, the page area, the status line and the page buttons.
#include <algorithm>
#include <cstring>

#include "platform/win/controls/internal.h"
#include "platform/win/controls/notebook.h"

namespace tvx::win::ctl {
namespace {

// The width kept at the left for the binding when BKS_SPIRALBIND is set; without it the margin is
// 2.
constexpr LONG kSpiral = 10;
constexpr LONG kBackPages = 3;  // sheets drawn behind the top page, 2 pixels apart

// Both ends are inclusive, while fill takes an exclusive right and top, hence the +1. Example:
// hline(hps, 0, 4, y, c) fills x 0 to 4, five pixels.
void hline(HPS hps, LONG x0, LONG x1, LONG y, LONG c) { style::fill(hps, RECTL{x0, y, x1 + 1, y + 1}, c); }
void vline(HPS hps, LONG x, LONG y0, LONG y1, LONG c) { style::fill(hps, RECTL{x, y0, x + 1, y1 + 1}, c); }

// One coil of the spiral binding, rows top first: a wire ring round the page's left edge
// ('k' black, 'L' white, 'd' dark grey) through a punched hole ('o').
const char* const kCoil[] = {
    "...kkkkkkk....",
    "..kLLLLLLLkk..",
    ".kLkkkkkkkLok.",
    "..kdddddddkk..",
    "...kkkkkkk....",
};
// Pixels from the top row of one coil to the top row of the next.
constexpr LONG kCoilPitch = 10;
constexpr LONG kCoilInside = 5;  // columns of a coil that lie over the page

// The coil row is 14 columns wide, so x0 = xLeft - 9 and the last five columns fall on xLeft to
// xLeft+4. Coils start 8 pixels below the book's top and repeat every kCoilPitch while a coil's
// bottom stays above yBottom + 4. Row r is drawn at y = top - r, and dots skip to the next column.
void paint_spiral(HPS hps, const NotebookLayout& l) {
  const LONG width = LONG(std::strlen(kCoil[0]));
  const LONG x0 = l.book.xLeft + kCoilInside - width;
  for (LONG top = l.book.yTop - 8; top - 5 > l.book.yBottom + 4; top -= kCoilPitch) {
    for (LONG row = 0; row < 5; ++row) {
      for (LONG col = 0; col < width; ++col) {
        LONG c;
        switch (kCoil[row][col]) {
          case 'k': case 'o': c = style::kOutline; break;
          case 'L': c = style::kLight; break;
          case 'd': c = style::kShadow; break;
          default: continue;
        }
        style::fill(hps, RECTL{x0 + col, top - row, x0 + col + 1, top - row + 1}, c);
      }
    }
  }
}

void paint_back_pages(HPS hps, const NotebookLayout& l) {
  // Sheets are drawn from the farthest (offset 6) to the nearest, so nearer sheets cover farther
  // ones. The top page, painted afterwards, covers all of them. The 6 pixels match l.back.
  for (LONG k = kBackPages; k >= 1; --k) {
    const RECTL sheet{l.book.xLeft + 2 * k, l.book.yBottom + 2 * k, l.book.xRight + 2 * k, l.book.yTop + 2 * k};
    style::fill(hps, sheet, style::kLight);
    style::outline(hps, sheet, style::kShadow);
  }
}

void paint_tab(HPS hps, const Book* b, const TabPlace& t, const std::string& text, bool selected, bool focused) {
  RECTL r = t.rect;
  // An unselected tab is 2 pixels lower than the selected one.
  if (!selected) r.yTop -= 2;
  style::fill(hps, RECTL{r.xLeft, r.yBottom, r.xRight, r.yTop}, b->tab_color);
  vline(hps, r.xLeft, r.yBottom, r.yTop - 2, style::kLight);
  hline(hps, r.xLeft + 1, r.xRight - 3, r.yTop - 1, style::kLight);
  vline(hps, r.xRight - 1, r.yBottom, r.yTop - 2, style::kOutline);
  vline(hps, r.xRight - 2, r.yBottom, r.yTop - 2, style::kShadow);
  if (selected) {
    // The shown tab joins its page: no edge between them.
    style::fill(hps, RECTL{r.xLeft + 1, r.yBottom - 2, r.xRight - 2, r.yBottom + 1}, b->tab_color);
  }
  const RECTL area{r.xLeft + 4, r.yBottom + 1, r.xRight - 5, r.yTop - 2};
  style::text(hps, area, text, DT_CENTER | DT_VCENTER, b->tab_text_color, false, true);
  if (selected && focused) {
    // The focus box is sized to the text without its mnemonic marker, is capped at the text area
    // and is centred as DT_CENTER centres the text.
    const int w = std::min<int>(style::text_width(style::parse_label(text).text), area.xRight - area.xLeft);
    const LONG x0 = area.xLeft + (area.xRight - area.xLeft - w) / 2;
    const LONG h = style::font().height;
    const LONG y0 = area.yBottom + (area.yTop - area.yBottom - h) / 2;
    style::focus_rect(hps, RECTL{x0 - 2, y0 - 1, x0 + w + 2, y0 + h + 1});
  }
}

}  // namespace

// Derived afresh on each call from the control's rectangle, style and font; nothing is cached.
// Example: for a rect 0,0,400,300 with font height 16, no binding or back-page style and default
// sizes: book {2,0,400,276}, next {375,4,396,25}, prev {352,4,373,25}, status {8,4,348,25}, page
// {6,29,396,272}.
NotebookLayout notebook_layout(HWND hwnd, const Book* b) {
  NotebookLayout l;
  const RECTL r = rect_of(hwnd);
  const ULONG st = style_of(hwnd);
  const auto& f = style::font();
  l.binding = (st & BKS_SPIRALBIND) ? kSpiral : 2;
  l.back = (st & BKS_BACKPAGESTR) ? 2 * kBackPages : 0;
  const LONG tab_h = b->major.cy > 0 ? b->major.cy : f.height + 8;
  l.book = RECTL{r.xLeft + l.binding, r.yBottom, r.xRight - l.back, r.yTop - tab_h};
  // Button sizes that are not positive fall back to 21.
  const LONG bw = b->button.cx > 0 ? b->button.cx : 21, bh = b->button.cy > 0 ? b->button.cy : 21;
  const LONG status_h = std::max<LONG>(bh, f.height + 4);
  l.next = RECTL{l.book.xRight - 4 - bw, l.book.yBottom + 4, l.book.xRight - 4, l.book.yBottom + 4 + bh};
  l.prev = RECTL{l.next.xLeft - 2 - bw, l.next.yBottom, l.next.xLeft - 2, l.next.yTop};
  l.status = RECTL{l.book.xLeft + 6, l.book.yBottom + 4, l.prev.xLeft - 4, l.book.yBottom + 4 + status_h};
  l.page = RECTL{l.book.xLeft + 4, l.status.yTop + 4, l.book.xRight - 4, l.book.yTop - 4};

  // Tabs of the major pages, left to right; squeezed when they do not all fit.
  std::vector<const Page*> majors;
  for (const Page& p : b->pages) {
    if (p.style & BKA_MAJOR) majors.push_back(&p);
    // current_tab is the last major at or before the top page. A top page before any major leaves
    // it 0, so no tab is selected.
    if (p.id == b->top && !majors.empty()) l.current_tab = majors.back()->id;
  }
  const LONG room = l.book.xRight - l.book.xLeft - 8;
  std::vector<LONG> widths;
  LONG total = 0;
  for (const Page* p : majors) {
    widths.push_back(b->major.cx > 0 ? b->major.cx : style::text_width(style::parse_label(p->tab).text) + 20);
    total += widths.back();
  }
  LONG x = l.book.xLeft + 4;
  for (size_t i = 0; i < majors.size(); ++i) {
    // When the tabs overflow, each gets an equal share. Example: room 300 and four tabs needing
    // 360 gives 75 each. Tabs reach from the book's top to the control's top.
    const LONG w = total > room ? room / LONG(majors.size()) : widths[i];
    l.tabs.push_back(TabPlace{majors[i]->id, RECTL{x, l.book.yTop, x + w, r.yTop}});
    x += w;
  }
  return l;
}

// Painting goes from back to front: background, back pages, the book's bevel, the spiral over its
// left edge, page colour, status line, buttons, then tabs.
void paint_notebook(HWND hwnd, const Book* b, HPS hps) {
  const RECTL r = rect_of(hwnd);
  const NotebookLayout l = notebook_layout(hwnd, b);
  style::fill(hps, r, style::kFace);
  if (style_of(hwnd) & BKS_BACKPAGESTR) paint_back_pages(hps, l);
  style::fill(hps, l.book, style::kFace);
  style::ring(hps, l.book, style::kLight, style::kOutline);
  style::ring(hps, style::inset(l.book, 1), style::kFace, style::kShadow);
  if (style_of(hwnd) & BKS_SPIRALBIND) paint_spiral(hps, l);
  style::fill(hps, l.page, b->page_color);

  // The status line under the page, with the page buttons at its right.
  hline(hps, l.book.xLeft + 4, l.book.xRight - 5, l.page.yBottom - 2, style::kShadow);
  hline(hps, l.book.xLeft + 4, l.book.xRight - 5, l.page.yBottom - 3, style::kLight);
  // The top page's index disables the previous button at index 0 and the next button at the last
  // page, as well as when no page is shown.
  const Page* top = nullptr;
  long at = -1;
  for (size_t i = 0; i < b->pages.size(); ++i) {
    if (b->pages[i].id == b->top) {
      top = &b->pages[i];
      at = long(i);
    }
  }
  const bool disabled = !WinIsWindowEnabled(hwnd);
  if (top && (top->style & BKA_STATUSTEXTON)) {
    const ULONG align = (style_of(hwnd) & BKS_STATUSTEXTCENTER) ? DT_CENTER : DT_LEFT;
    style::text(hps, l.status, top->status, align | DT_VCENTER, style::kText, disabled, false);
  }
  style::arrow_button(hps, l.prev, style::Arrow::Left, b->pressed < 0, disabled || at <= 0);
  style::arrow_button(hps, l.next, style::Arrow::Right, b->pressed > 0,
                      disabled || at < 0 || at + 1 >= long(b->pages.size()));

  // The focus box appears only while the notebook itself has focus, not a page inside it.
  const bool focused = has_focus(hwnd);
  const TabPlace* current = nullptr;
  for (const TabPlace& t : l.tabs) {
    if (t.page == l.current_tab) {
      current = &t;
      continue;
    }
    for (const Page& p : b->pages) {
      if (p.id == t.page) paint_tab(hps, b, t, p.tab, false, false);
    }
  }
  // The current tab is painted last so its joining fill covers the book's top edge and the tabs
  // beside it.
  if (current) {
    for (const Page& p : b->pages) {
      if (p.id == current->page) paint_tab(hps, b, *current, p.tab, true, focused);
    }
  }
}

}  // namespace tvx::win::ctl
