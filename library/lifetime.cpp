// Library lifetime: the start count, the library's own module handle, and the eight digit
// bitmaps that live from a program's first TVX_INIT to its last TVX_OVER. Loading the
// library registers it as the resource module "TAVIX.DLL" together with its bitmap art.
#include "library/digits_art.h"
#include "library/tavix.h"
#include "platform/dos/modules.h"

namespace {

using tvx::library::digit_bitmap_count;

constexpr const char* kModuleName = "TAVIX.DLL";

// Runs when the library is loaded, so that DosQueryModuleHandle finds it before any call.
struct ResourceRegistration {
  ResourceRegistration() {
    const HMODULE module = tvx::dos::register_resource_module(kModuleName);
    tvx::gpi::register_bitmaps(module, tvx::library::digit_bitmaps, digit_bitmap_count);
  }
} registration;

// One program's state; only its main thread starts and ends the library.
USHORT start_count = 0;
HMODULE module_handle = NULLHANDLE;
HBITMAP digit_handles[digit_bitmap_count] = {};

}  // namespace

ULONG TVX_INIT() {
  if (start_count++ == 0) {
    // Without its own handle the library would load the program's bitmaps of those ids.
    if (DosQueryModuleHandle(kModuleName, &module_handle) != NO_ERROR) module_handle = NULLHANDLE;
    for (int i = 0; i < digit_bitmap_count; ++i) {
      digit_handles[i] = module_handle == NULLHANDLE
                             ? NULLHANDLE
                             : GpiLoadBitmap(NULLHANDLE, module_handle, tvx::library::first_digit_bitmap + i, 0, 0);
    }
  }
  return ULONG(module_handle);
}

void TVX_OVER() {
  // An unmatched end would wrap the count and keep the next start from loading anything.
  if (start_count == 0) return;
  if (start_count-- == 1) {
    for (HBITMAP& handle : digit_handles) {
      if (handle != NULLHANDLE) GpiDeleteBitmap(handle);
      handle = NULLHANDLE;
    }
  }
}

HBITMAP TVX_DIGITBITMAP(int index) {
  return index >= 0 && index < digit_bitmap_count ? digit_handles[index] : NULLHANDLE;
}
