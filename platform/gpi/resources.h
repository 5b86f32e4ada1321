// Resource bitmaps as a module declares them: text pixel art registered at start-up and
// found again by module and id (GpiLoadBitmap, WinLoadPointer through the window layer's
// register_icons). Implementation: resources.cpp.
#pragma once

#include "platform/base/types.h"

namespace tvx::gpi {

// One bitmap: `rows` lists the rows top first, one character per pixel; `palette` maps each
// character to a colour ("G=#00FF00 g=#008000 .=#000000", entries separated by blanks).
// The art is kept by pointer: it must live for good.
struct BitmapResource {
  ULONG id;
  const char* palette;
  const char* const* rows;
  int row_count;
};

// Registers bitmaps of a module (replacing any of the same id).
void register_bitmaps(HMODULE module, const BitmapResource* bitmaps, int count);

}  // namespace tvx::gpi
