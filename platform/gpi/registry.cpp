// The registry instance and the lookups shared by every Gpi* file: a space under the lock,
// and the surface, origin and clip a space draws through.
#include "platform/gpi/registry.h"

namespace tvx::gpi {

Registry& registry() {
  static Registry* instance = new Registry;  // kept to the very end: threads may still draw
  return *instance;
}

LockedSpace::LockedSpace(HPS hps) : reg_(tvx::gpi::registry()), guard_(reg_.lock), ps_(reg_.spaces.find(hps)) {}

DrawTarget target_of(const Registry& reg, const PresentationSpace& ps) {
  DrawTarget t;
  switch (ps.kind) {
    case PresentationSpace::Kind::Window:
      if (ps.surface == nullptr) return t;
      t.surface = ps.surface;
      t.origin_x = ps.origin_x;
      t.origin_y = ps.origin_y;
      t.clip = intersect(ps.clip, PixelRect{0, 0, ps.surface->width(), ps.surface->height()});
      return t;
    case PresentationSpace::Kind::Memory:
      if (Bitmap* b = reg.bitmaps.find(ps.bitmap)) {
        t.surface = &b->pixels;
        t.clip = PixelRect{0, 0, b->pixels.width(), b->pixels.height()};
      }
      return t;
    case PresentationSpace::Kind::Detached:
      return t;
  }
  return t;
}

void deselect_bitmap(Registry& reg, PresentationSpace& ps) {
  if (Bitmap* b = reg.bitmaps.find(ps.bitmap)) b->selected_in = 0;
  ps.bitmap = 0;
}

}  // namespace tvx::gpi
