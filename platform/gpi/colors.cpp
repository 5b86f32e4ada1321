// Colour indexes and system colours to RGB: the one place the suite's shades are chosen.
// Classic desktop shades: full-intensity named colours, their dark halves, a pale grey face.
#include "platform/gpi/internal.h"

namespace tvx::gpi {

namespace {

// Indexes 0..15; 0 and 7 are the window background and the neutral text colour.
constexpr Pixel kIndexed[16] = {
    rgb(0xFF, 0xFF, 0xFF),  // CLR_BACKGROUND
    rgb(0x00, 0x00, 0xFF),  // CLR_BLUE
    rgb(0xFF, 0x00, 0x00),  // CLR_RED
    rgb(0xFF, 0x00, 0xFF),  // CLR_PINK
    rgb(0x00, 0xFF, 0x00),  // CLR_GREEN
    rgb(0x00, 0xFF, 0xFF),  // CLR_CYAN
    rgb(0xFF, 0xFF, 0x00),  // CLR_YELLOW
    rgb(0x00, 0x00, 0x00),  // CLR_NEUTRAL
    rgb(0x80, 0x80, 0x80),  // CLR_DARKGRAY
    rgb(0x00, 0x00, 0x80),  // CLR_DARKBLUE
    rgb(0x80, 0x00, 0x00),  // CLR_DARKRED
    rgb(0x80, 0x00, 0x80),  // CLR_DARKPINK
    rgb(0x00, 0x80, 0x00),  // CLR_DARKGREEN
    rgb(0x00, 0x80, 0x80),  // CLR_DARKCYAN
    rgb(0x80, 0x80, 0x00),  // CLR_BROWN
    rgb(0xCC, 0xCC, 0xCC),  // CLR_PALEGRAY
};

// SYSCLR_WINDOW (-100) down to SYSCLR_WINDOWFRAME (-114).
constexpr Pixel kSystem[15] = {
    rgb(0xFF, 0xFF, 0xFF),  // SYSCLR_WINDOW
    rgb(0x00, 0x00, 0x00),  // SYSCLR_WINDOWTEXT
    rgb(0xCC, 0xCC, 0xCC),  // SYSCLR_DIALOGBACKGROUND
    rgb(0xCC, 0xCC, 0xCC),  // SYSCLR_BUTTONMIDDLE
    rgb(0xFF, 0xFF, 0xFF),  // SYSCLR_BUTTONLIGHT
    rgb(0x80, 0x80, 0x80),  // SYSCLR_BUTTONDARK
    rgb(0xCC, 0xCC, 0xCC),  // SYSCLR_MENU
    rgb(0x00, 0x00, 0x00),  // SYSCLR_MENUTEXT
    rgb(0x00, 0x00, 0x80),  // SYSCLR_HILITEBACKGROUND
    rgb(0xFF, 0xFF, 0xFF),  // SYSCLR_HILITEFOREGROUND
    rgb(0x00, 0x00, 0x80),  // SYSCLR_ACTIVETITLE
    rgb(0xFF, 0xFF, 0xFF),  // SYSCLR_ACTIVETITLETEXT
    rgb(0x80, 0x80, 0x80),  // SYSCLR_INACTIVETITLE
    rgb(0x80, 0x80, 0x80),  // SYSCLR_DISABLEDTEXT
    rgb(0x00, 0x00, 0x00),  // SYSCLR_WINDOWFRAME
};

}  // namespace

bool is_color(LONG color) {
  return (color >= CLR_DEFAULT && color <= CLR_PALEGRAY) ||
         (color <= SYSCLR_WINDOW && color >= SYSCLR_WINDOWFRAME);
}

Pixel color_value(LONG color) {
  if (color >= 0 && color <= CLR_PALEGRAY) return kIndexed[color];
  if (color == CLR_WHITE) return rgb(0xFF, 0xFF, 0xFF);
  if (color == CLR_BLACK) return rgb(0x00, 0x00, 0x00);
  if (color == CLR_DEFAULT) return kIndexed[CLR_NEUTRAL];
  if (color <= SYSCLR_WINDOW && color >= SYSCLR_WINDOWFRAME) return kSystem[SYSCLR_WINDOW - color];
  return rgb(0x00, 0x00, 0x00);
}

LONG color_index_of(Pixel p) {
  p |= 0xFF000000u;
  if (p == rgb(0x00, 0x00, 0x00)) return CLR_BLACK;
  if (p == rgb(0xFF, 0xFF, 0xFF)) return CLR_WHITE;
  for (LONG i = CLR_BLUE; i <= CLR_PALEGRAY; ++i) {
    if (i != CLR_NEUTRAL && kIndexed[i] == p) return i;
  }
  return LONG(0x01000000u | (p & 0x00FFFFFFu));
}

}  // namespace tvx::gpi
