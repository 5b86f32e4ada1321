// Icons: resource pictures (pixel art registered under kIconBase + id) as pointer handles.
#include "platform/gpi/internal.h"
#include "platform/win/internal.h"

using namespace tvx::win;

HPOINTER WinLoadPointer(HWND, HMODULE module, ULONG id) {
  tvx::gpi::Surface pixels;
  if (!tvx::gpi::decode_bitmap_resource(module, tvx::win::kIconBase + id, pixels)) return NULLHANDLE;
  return tvx::gpi::create_bitmap_from(pixels);
}

BOOL WinDestroyPointer(HPOINTER icon) { return GpiDeleteBitmap(icon); }
