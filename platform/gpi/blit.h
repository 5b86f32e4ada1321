// The pixel-copying core shared by the bit-blit calls and bitmap loading: copy, stretch
// or shrink a source rectangle onto a target rectangle with a raster operation.
#pragma once

#include "platform/gpi/painter.h"

namespace tvx::gpi {

bool is_raster_op(LONG rop);

// Maps the source rectangle `from` (surface pixels of `source`) onto `to` (space pixels
// of the painter); both have right and top outside and must not be empty. Equal sizes copy
// pixel for pixel; otherwise each target pixel takes the source pixel nearest its centre,
// or, when shrinking with BBO_OR / BBO_AND, combines every source pixel it covers. Only
// source pixels inside `readable` are used; a target pixel with none is left alone.
// `pattern` is the colour ROP_PATCOPY paints.
void blit(Painter& p, const PixelRect& to, const Surface& source, const PixelRect& from, const PixelRect& readable,
          LONG rop, ULONG options, Pixel pattern);

}  // namespace tvx::gpi
