// The headless screen: windows composed by z-order over the desktop background.
#include "platform/headless/headless.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace tvx::headless {

// Windows are painted in the core's list order, so later windows cover earlier ones. Hidden
// windows, and those whose pixels cannot be copied, are left out.
gpi::Surface compose_screen() {
  const SIZEL size = win::backend().screen_size();
  gpi::Surface screen(size.cx, size.cy, gpi::rgb(0x3A, 0x6E, 0xA5));
  for (const win::TopWindow& w : win::top_windows()) {
    gpi::Surface pixels;
    if (!w.visible || !win::copy_top_pixels(w.hwnd, pixels)) continue;
    for (int y = 0; y < w.cy; ++y) {
      for (int x = 0; x < w.cx; ++x) screen.set(w.x + x, w.y + y, pixels.get(x, y));
    }
  }
  return screen;
}

bool write_screenshot(const char* path) { return gpi::write_png(compose_screen(), path); }

// The copy's success is not reported; callers get whatever surface it left.
gpi::Surface window_pixels(HWND top) {
  gpi::Surface pixels;
  win::copy_top_pixels(top, pixels);
  return pixels;
}

}  // namespace tvx::headless
