// Creating and destroying presentation spaces and memory device contexts, and the window
// core's spaces bound to a place on a window surface. Attributes live in attributes.cpp.
#include <memory>

#include "platform/gpi/registry.h"

namespace tvx::gpi {

HPS open_surface_ps(Surface* surface, int origin_x, int origin_y, const PixelRect& clip) {
  auto ps = std::make_unique<PresentationSpace>();
  ps->kind = PresentationSpace::Kind::Window;
  ps->surface = surface;
  ps->origin_x = origin_x;
  ps->origin_y = origin_y;
  ps->clip = clip;
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  return reg.spaces.add(std::move(ps));
}

void retarget_surface_ps(HPS hps, Surface* surface, int origin_x, int origin_y, const PixelRect& clip) {
  LockedSpace ps(hps);
  if (!ps || ps->kind != PresentationSpace::Kind::Window) return;
  ps->surface = surface;
  ps->origin_x = origin_x;
  ps->origin_y = origin_y;
  ps->clip = clip;
}

void close_surface_ps(HPS hps) {
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  PresentationSpace* ps = reg.spaces.find(hps);
  if (ps != nullptr && ps->kind == PresentationSpace::Kind::Window) reg.spaces.take(hps);
}

}  // namespace tvx::gpi

using namespace tvx::gpi;

HDC DevOpenDC(HAB, LONG type, PCSZ, LONG, PVOID, HDC) {
  if (type != OD_MEMORY) return DEV_ERROR;
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  return reg.contexts.add(std::make_unique<DeviceContext>());
}

LHANDLE DevCloseDC(HDC hdc) {
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  std::unique_ptr<DeviceContext> dc = reg.contexts.take(hdc);
  if (!dc) return DEV_ERROR;
  // A space still on the context keeps its attributes but loses its drawing surface.
  if (PresentationSpace* ps = reg.spaces.find(dc->space)) {
    deselect_bitmap(reg, *ps);
    ps->dc = 0;
    ps->kind = PresentationSpace::Kind::Detached;
  }
  return DEV_OK;
}

HPS GpiCreatePS(HAB, HDC hdc, SIZEL*, ULONG) {
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  auto ps = std::make_unique<PresentationSpace>();
  DeviceContext* dc = nullptr;
  if (hdc != 0) {
    dc = reg.contexts.find(hdc);
    if (dc == nullptr || dc->space != 0) return 0;  // unknown, or one space per context
    ps->kind = PresentationSpace::Kind::Memory;
    ps->dc = hdc;
  }
  const HPS hps = reg.spaces.add(std::move(ps));
  if (dc != nullptr) dc->space = hps;
  return hps;
}

BOOL GpiDestroyPS(HPS hps) {
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  PresentationSpace* ps = reg.spaces.find(hps);
  // Window spaces belong to the window core, which closes them itself.
  if (ps == nullptr || ps->kind == PresentationSpace::Kind::Window) return FALSE;
  deselect_bitmap(reg, *ps);
  if (DeviceContext* dc = reg.contexts.find(ps->dc)) dc->space = 0;
  reg.spaces.take(hps);
  return TRUE;
}

LONG GpiQueryCp(HPS hps) {
  LockedSpace ps(hps);
  return ps ? ps->codepage : GPI_ERROR;
}

BOOL GpiSetCp(HPS hps, ULONG codepage) {
  LockedSpace ps(hps);
  // Text is always read as UTF-8 (stray bytes as Latin-1); the code page is only recorded.
  if (!ps || codepage == 0 || codepage > 0xFFFF) return FALSE;
  ps->codepage = LONG(codepage);
  return TRUE;
}
