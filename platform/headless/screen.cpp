// The headless screen: windows composed by z-order over the desktop background.
#include "platform/gpi/internal.h"
#include "platform/headless/headless.h"
#include "platform/win/internal.h"

namespace tvx::headless {

gpi::Surface compose_screen() {
  const SIZEL size = win::backend().screen_size();
  gpi::Surface screen(size.cx, size.cy, gpi::rgb(0x3A, 0x6E, 0xA5));
  std::lock_guard lock(win::tree_lock());
  for (win::Window* w : win::desktop()->children) {
    if (!(w->style & WS_VISIBLE) || !w->surface) continue;
    for (int y = 0; y < w->cy; ++y) {
      for (int x = 0; x < w->cx; ++x) screen.set(w->x + x, w->y + y, w->surface->get(x, y));
    }
  }
  return screen;
}

bool write_screenshot(const char* path) { return gpi::write_png(compose_screen(), path); }

gpi::Surface window_pixels(HWND top) {
  std::lock_guard lock(win::tree_lock());
  win::Window* w = win::find(top);
  if (!w || !w->surface) return gpi::Surface();
  return *w->surface;
}

}  // namespace tvx::headless
