// The floating description window: one line of text beside the hovered cell, kept on
// the screen, painted as a raised dark panel.
#include <cstring>
#include <new>

#include "library/tavix.h"
#include "platform/win/monitors.h"
#include "platform/win/win.h"

namespace {

constexpr LONG kFontId = 200;

// Selects the caller's font as logical font 200, its code page set from the space.
void select_font(HPS hps, FATTRS* font) {
  font->usCodePage = static_cast<USHORT>(GpiQueryCp(hps));
  GpiCreateLogFont(hps, nullptr, kFontId, font);
  GpiSetCharSet(hps, kFontId);
  GpiSetTextAlignment(hps, TA_LEFT, TA_BASE);
}

void release_font(HPS hps) {
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, kFontId);
}

}  // namespace

DESCWINDOW::DESCWINDOW() = default;

DESCWINDOW::~DESCWINDOW() {
  if (frame) WinDestroyWindow(frame);
  delete[] text;
}

HWND DESCWINDOW::CREATEWINDOW(const char* client_class) {
  ULONG flags = FCF_NOBYTEALIGN;
  frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, client_class, "", 0, NULLHANDLE, 1, &client);
  if (!frame) client = NULLHANDLE;
  return frame;
}

void DESCWINDOW::SETTEXT(const char* new_text) {
  if (!new_text) new_text = "";
  size_t n = std::strlen(new_text);
  while (n > 0 && (new_text[n - 1] == '\r' || new_text[n - 1] == '\n')) --n;
  char* copy = new (std::nothrow) char[n + 1];
  if (!copy) return;  // out of memory: the old text stays
  for (size_t i = 0; i < n; ++i) copy[i] = (new_text[i] == '\r' || new_text[i] == '\n') ? ' ' : new_text[i];
  copy[n] = '\0';
  delete[] text;
  text = copy;
}

void DESCWINDOW::ADJUSTSIZE(FATTRS* font, HWND measure_window) {
  if (!text || !font) return;
  HPS hps = WinGetPS(measure_window);
  if (!hps) return;
  select_font(hps, font);
  POINTL box[TXTBOX_COUNT] = {};
  GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
  cx = box[TXTBOX_TOPRIGHT].x + 10;
  cy = box[TXTBOX_TOPRIGHT].y + 10;
  release_font(hps);
  WinReleasePS(hps);
}

void DESCWINDOW::ADJUSTPOS(LONG ax, LONG ay, LONG anchor_width, LONG anchor_height, int placement) {
  // The edges of the anchor's monitor (less its panels) stand for the screen's.
  const RECTL area = tvx::win::work_area_at(POINTL{ax, ay});
  if (placement != 0) {
    // Right of the anchor, or left of it when there is no room.
    ax = ax + anchor_width + 3 + cx < area.xRight ? ax + anchor_width + 3 : ax - cx - 3;
    if (ay < area.yBottom) {
      ay = area.yBottom;
    } else if (ay + cy >= area.yTop) {
      ay = area.yTop - cy;
    }
  } else {
    // Below the anchor, or above it when there is no room.
    ay = ay - 3 - cy >= area.yBottom ? ay - cy - 3 : ay + anchor_height + 3;
    if (ax < area.xLeft) {
      ax = area.xLeft;
    } else if (ax + cx >= area.xRight) {
      ax = area.xRight - cx;
    }
  }
  MOVETO(ax, ay);
}

void DESCWINDOW::MOVETO(LONG nx, LONG ny) {
  x = nx;
  y = ny;
  if (!frame) return;
  WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  WinInvalidateRect(frame, nullptr, TRUE);
}

void DESCWINDOW::PAINT(FATTRS* font, HWND client_window) {
  HPS hps = WinBeginPaint(client_window, NULLHANDLE, nullptr);
  if (!hps) return;
  TVX_BORDER(hps, 0, 0, cx - 1, cy - 1, 1, CLR_DARKGRAY, 1);
  if (text && font) {
    select_font(hps, font);
    GpiSetColor(hps, CLR_WHITE);
    const POINTL start{4, 6};
    const RECTL clip{4, 4, cx - 5, cy - 5};
    GpiCharStringPosAt(hps, &start, &clip, CHS_CLIP, static_cast<LONG>(std::strlen(text)), text, nullptr);
    release_font(hps);
  }
  WinEndPaint(hps);
}

void DESCWINDOW::HIDE() {
  if (frame) WinShowWindow(frame, FALSE);
}
