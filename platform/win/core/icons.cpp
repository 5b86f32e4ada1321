// Icons: resource pictures (pixel art registered under kIconBase + id) as pointer handles.
#include <vector>

#include "platform/gpi/internal.h"
#include "platform/win/core/internal.h"
#include "platform/win/resources.h"

namespace tvx::win {

void register_icons(HMODULE module, const gpi::BitmapResource* icons, int count) {
  if (icons == nullptr || count <= 0) return;
  // Icons share the bitmap table; the base keeps their ids apart from plain bitmaps.
  std::vector<gpi::BitmapResource> shifted(icons, icons + count);
  for (gpi::BitmapResource& icon : shifted) icon.id += kIconBase;
  gpi::register_bitmaps(module, shifted.data(), count);
}

}  // namespace tvx::win

HPOINTER WinLoadPointer(HWND, HMODULE module, ULONG id) {
  tvx::gpi::Surface pixels;
  if (!tvx::gpi::decode_bitmap_resource(module, tvx::win::kIconBase + id, pixels)) return NULLHANDLE;
  return tvx::gpi::create_bitmap_from(pixels);
}

BOOL WinDestroyPointer(HPOINTER icon) { return GpiDeleteBitmap(icon); }

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER icon, ULONG flags) {
  return tvx::gpi::draw_icon(hps, x, y, icon, (flags & DP_MINI) != 0) ? TRUE : FALSE;
}
