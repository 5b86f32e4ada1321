// Copying parts of a window surface to its X window: large parts through shared memory
// (XShm) when the server offers it, small ones and the rest with plain XPutImage; any
// TrueColor visual, with a fast path for the usual 24/32-bit one whose pixels match ours.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/gpi/surface.h"
#include "platform/x11/connection.h"

namespace tvx::x11 {

// The server-side copy path of one window.
struct WindowImage {
  XImage* shm_image = nullptr;  // window-sized, in shared memory
  XShmSegmentInfo segment{};
  bool in_flight = false;       // the server may still be reading the shared memory
  unsigned long put_serial = 0; // request number of the last shared-memory put
};

class Blitter {
 public:
  explicit Blitter(Connection& connection);
  ~Blitter();
  Blitter(const Blitter&) = delete;
  Blitter& operator=(const Blitter&) = delete;

  bool uses_shm() const { return shm_; }
  int completion_event() const { return completion_event_; }

  // Copies the part (x, y, w, h) of `surface` (X orientation: rows counted from the top)
  // to the same place in `target`.
  void put(WindowImage& image, ::Window target, const gpi::Surface& surface, int x, int y, int w, int h);
  // The server has finished reading image's memory (a completion event arrived).
  void completed(WindowImage& image, unsigned long serial);
  void release(WindowImage& image);

 private:
  bool ensure_shm_image(WindowImage& image, int width, int height);
  void copy_into(XImage* dest, int dx, int dy, const gpi::Surface& surface, int x, int y, int w, int h);
  unsigned long pixel_value(gpi::Pixel p) const;

  Connection& c_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  GC gc_ = nullptr;
  bool shm_ = false;
  bool same_layout_ = false;  // 32-bit pixels 0x00RRGGBB in host byte order
  int completion_event_ = -1;
  int red_shift_ = 0, green_shift_ = 0, blue_shift_ = 0;
  int red_bits_ = 8, green_bits_ = 8, blue_bits_ = 8;
};

}  // namespace tvx::x11
