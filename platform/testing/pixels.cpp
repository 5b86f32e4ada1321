// Pixel access for tests, over the graphics layer's own records.
#include "platform/testing/pixels.h"

#include "platform/gpi/internal.h"

namespace tvx::testing {

gpi::Pixel color_value(LONG color) { return gpi::color_value(color); }

gpi::Surface* bitmap_surface(HBITMAP hbm) { return gpi::bitmap_surface(hbm); }

gpi::Surface resource_bitmap(HMODULE module, ULONG id) {
  gpi::Surface out;
  if (!gpi::decode_bitmap_resource(module, id, out)) return gpi::Surface();
  return out;
}

HBITMAP bitmap_from(const gpi::Surface& pixels) { return gpi::create_bitmap_from(pixels); }

}  // namespace tvx::testing
