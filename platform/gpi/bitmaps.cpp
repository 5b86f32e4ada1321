// Bitmap objects: loading resources (stretched on request), creating blank bitmaps,
// selecting them into memory presentation spaces, deleting them. Deleting a bitmap that
// is still selected unselects it, so no space is left drawing into freed pixels.
#include <memory>

#include "platform/gpi/blit.h"

namespace tvx::gpi {

namespace {

// Upper bound for each side of a loaded or created bitmap.
constexpr LONG kMaxSide = 8192;

HBITMAP add_bitmap(Surface pixels) {
  pixels.take_damage();
  auto bm = std::make_unique<Bitmap>();
  bm->pixels = std::move(pixels);
  Registry& reg = registry();
  // The registry lock is taken only around the insertion, after the pixels are prepared.
  std::lock_guard guard(reg.lock);
  return reg.bitmaps.add(std::move(bm));
}

}  // namespace

// The pointer points into the registry's entry; it becomes invalid once GpiDeleteBitmap frees that
// bitmap.
Surface* bitmap_surface(HBITMAP hbm) {
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  Bitmap* bm = reg.bitmaps.find(hbm);
  return bm ? &bm->pixels : nullptr;
}

// The const reference is copied into add_bitmap's by-value parameter, so the caller's surface is
// not touched.
HBITMAP create_bitmap_from(const Surface& pixels) { return add_bitmap(pixels); }

}  // namespace tvx::gpi

using namespace tvx::gpi;

HBITMAP GpiLoadBitmap(HPS, HMODULE module, ULONG id, LONG width, LONG height) {
  // Negative sizes and sides above kMaxSide are rejected before the resource is decoded.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return 0;
  Surface art;
  if (!decode_bitmap_resource(module, id, art)) return 0;
  // A zero width or height keeps the resource's own side: width 0 and height 64 on a 32×32
  // resource gives a 32×64 bitmap, stretched only vertically.
  const int w = width ? int(width) : art.width();
  const int h = height ? int(height) : art.height();
  // At the resource's own size the decoded pixels are stored without a blit.
  if (w == art.width() && h == art.height()) return add_bitmap(std::move(art));
  Surface stretched(w, h);
  {
    Painter p(DrawTarget{&stretched, 0, 0, PixelRect{0, 0, w, h}});
    const PixelRect all{0, 0, art.width(), art.height()};
    blit(p, PixelRect{0, 0, w, h}, art, all, all, ROP_SRCCOPY, BBO_IGNORE, 0);
  }
  return add_bitmap(std::move(stretched));
}

HBITMAP GpiCreateBitmap(HPS, const BITMAPINFOHEADER2* header, ULONG options, const BYTE*, const void*) {
  // CBM_INIT is rejected, so the initial-data arguments are never read and every bitmap starts
  // blank.
  if (header == nullptr || (options & CBM_INIT) != 0) return 0;
  if (header->cx == 0 || header->cy == 0 || header->cx > ULONG(kMaxSide) || header->cy > ULONG(kMaxSide)) return 0;
  return add_bitmap(Surface(int(header->cx), int(header->cy)));
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  // take removes the entry and hands over ownership; the bitmap is freed when bm goes out of
  // scope, after the space that held it has been unselected under the same lock.
  std::unique_ptr<Bitmap> bm = reg.bitmaps.take(hbm);
  if (!bm) return FALSE;
  // The space that still has this bitmap selected has its bitmap reset to 0.
  if (PresentationSpace* ps = reg.spaces.find(bm->selected_in)) ps->bitmap = 0;
  return TRUE;
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm) {
  LockedSpace ps(hps);
  // Only memory spaces can hold a bitmap.
  if (!ps || ps->kind != PresentationSpace::Kind::Memory) return HBM_ERROR;
  const HBITMAP previous = ps->bitmap;
  // Selecting the bitmap already selected changes nothing and returns it.
  if (hbm == previous) return previous;
  Bitmap* bm = nullptr;
  if (hbm != 0) {
    bm = ps.registry().bitmaps.find(hbm);
    // A bitmap selected in any other space is refused, so each bitmap is in at most one space.
    if (bm == nullptr || bm->selected_in != 0) return HBM_ERROR;
  }
  // The current bitmap is handed to deselect_bitmap before the new one is recorded; an hbm of 0
  // only does this.
  deselect_bitmap(ps.registry(), *ps);
  if (bm != nullptr) {
    bm->selected_in = hps;
    ps->bitmap = hbm;
  }
  // The result is the previously selected handle, 0 if there was none.
  return previous;
}

BOOL GpiQueryBitmapSize(HBITMAP hbm, SIZEL* size) {
  Registry& reg = registry();
  std::lock_guard guard(reg.lock);
  const Bitmap* bm = reg.bitmaps.find(hbm);
  if (bm == nullptr || size == nullptr) return FALSE;
  size->cx = bm->pixels.width();
  size->cy = bm->pixels.height();
  return TRUE;
}
