// Surface pixels to the server: XShm puts with completion tracking, or XPutImage.
#include "platform/x11/images.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace tvx::x11 {
namespace {

// Puts smaller than this go through the socket: a shared-memory put costs a completion
// event that wakes the program again (and a round trip before the memory is reused), which
// outweighs copying a few kilobytes; a bar's cells and a clock's digits never need the segment.
constexpr size_t kShmMinBytes = 256 * 1024;

int shift_of(unsigned long mask) { return mask ? std::countr_zero(mask) : 0; }
int bits_of(unsigned long mask) { return std::popcount(mask); }

int bits_per_pixel(Display* d, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
  int bpp = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bpp = formats[i].bits_per_pixel;
  }
  if (formats) XFree(formats);
  return bpp;
}

}  // namespace

Blitter::Blitter(Connection& connection) : c_(connection) {
  Display* d = c_.display();
  const int screen = DefaultScreen(d);
  visual_ = DefaultVisual(d, screen);
  depth_ = DefaultDepth(d, screen);
  gc_ = XCreateGC(d, c_.root(), 0, nullptr);
  XSetGraphicsExposures(d, gc_, False);
  red_shift_ = shift_of(visual_->red_mask);
  green_shift_ = shift_of(visual_->green_mask);
  blue_shift_ = shift_of(visual_->blue_mask);
  red_bits_ = bits_of(visual_->red_mask);
  green_bits_ = bits_of(visual_->green_mask);
  blue_bits_ = bits_of(visual_->blue_mask);
  const int host_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  same_layout_ = visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF &&
                 bits_per_pixel(d, depth_) == 32 && ImageByteOrder(d) == host_order;
  shm_ = XShmQueryExtension(d) == True;
  if (shm_) completion_event_ = XShmGetEventBase(d) + ShmCompletion;
}

Blitter::~Blitter() {
  if (c_.dead()) {
    keep_forever(gc_);
  } else {
    XFreeGC(c_.display(), gc_);
  }
}

unsigned long Blitter::pixel_value(gpi::Pixel p) const {
  auto channel = [](uint32_t v, int bits, int shift) -> unsigned long {
    if (bits <= 0) return 0;
    const uint32_t scaled = bits >= 8 ? v << (bits - 8) : v >> (8 - bits);
    return static_cast<unsigned long>(scaled) << shift;
  };
  return channel((p >> 16) & 0xFF, red_bits_, red_shift_) | channel((p >> 8) & 0xFF, green_bits_, green_shift_) |
         channel(p & 0xFF, blue_bits_, blue_shift_);
}

void Blitter::copy_into(XImage* dest, int dx, int dy, const gpi::Surface& surface, int x, int y, int w, int h) {
  for (int row = 0; row < h; ++row) {
    const gpi::Pixel* src = surface.row_top_down(y + row) + x;
    if (same_layout_ && dest->bits_per_pixel == 32) {
      std::memcpy(dest->data + size_t(dy + row) * dest->bytes_per_line + size_t(dx) * 4, src, size_t(w) * 4);
      continue;
    }
    for (int col = 0; col < w; ++col) XPutPixel(dest, dx + col, dy + row, pixel_value(src[col]));
  }
}

bool Blitter::ensure_shm_image(WindowImage& image, int width, int height) {
  if (image.shm_image && image.shm_image->width == width && image.shm_image->height == height) return true;
  release(image);
  Display* d = c_.display();
  XImage* img = XShmCreateImage(d, visual_, unsigned(depth_), ZPixmap, nullptr, &image.segment, unsigned(width),
                                unsigned(height));
  if (!img) return false;
  image.segment.shmid = shmget(IPC_PRIVATE, size_t(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
  if (image.segment.shmid < 0) {
    XDestroyImage(img);
    shm_ = false;
    return false;
  }
  image.segment.shmaddr = img->data = static_cast<char*>(shmat(image.segment.shmid, nullptr, 0));
  image.segment.readOnly = False;
  bool attached = image.segment.shmaddr != reinterpret_cast<char*>(-1);
  if (attached) {
    ErrorTrap trap(c_);
    XShmAttach(d, &image.segment);
    attached = !trap.failed();  // a server on another machine cannot see our memory
  }
  // Removed now, the segment lives until the server and we have both detached.
  shmctl(image.segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (image.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(image.segment.shmaddr);
    img->data = nullptr;
    XDestroyImage(img);
    image.segment = XShmSegmentInfo{};
    shm_ = false;
    return false;
  }
  image.shm_image = img;
  image.in_flight = false;
  return true;
}

void Blitter::put(WindowImage& image, ::Window target, const gpi::Surface& surface, int x, int y, int w, int h) {
  if (c_.dead()) return;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, surface.width()), y1 = std::min(y + h, surface.height());
  if (x1 <= x0 || y1 <= y0) return;
  x = x0, y = y0, w = x1 - x0, h = y1 - y0;
  Display* d = c_.display();

  const bool large = size_t(w) * size_t(h) * 4 >= kShmMinBytes;
  if (shm_ && large && ensure_shm_image(image, surface.width(), surface.height())) {
    if (image.in_flight) {
      XSync(d, False);  // the server reads the memory while handling the put: done after a round trip
      image.in_flight = false;
    }
    copy_into(image.shm_image, x, y, surface, x, y, w, h);
    image.put_serial = NextRequest(d);
    XShmPutImage(d, target, gc_, image.shm_image, x, y, x, y, unsigned(w), unsigned(h), True);
    image.in_flight = true;
    return;
  }
  if (same_layout_) {
    // Straight from the surface's own memory: Xlib sends only the rows and columns asked for.
    XImage* img = XCreateImage(d, visual_, unsigned(depth_), ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<gpi::Pixel*>(surface.row_top_down(0))),
                               unsigned(surface.width()), unsigned(surface.height()), 32, surface.width() * 4);
    if (!img) return;
    XPutImage(d, target, gc_, img, x, y, x, y, unsigned(w), unsigned(h));
    img->data = nullptr;  // not ours to free
    XDestroyImage(img);
    return;
  }
  XImage* img = XCreateImage(d, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(w), unsigned(h), 32, 0);
  if (!img) return;
  img->data = static_cast<char*>(std::malloc(size_t(img->bytes_per_line) * h));
  if (img->data) {
    copy_into(img, 0, 0, surface, x, y, w, h);
    XPutImage(d, target, gc_, img, 0, 0, x, y, unsigned(w), unsigned(h));
  }
  XDestroyImage(img);  // frees the data too
}

void Blitter::completed(WindowImage& image, unsigned long serial) {
  if (image.in_flight && serial >= image.put_serial) image.in_flight = false;
}

void Blitter::release(WindowImage& image) {
  if (!image.shm_image) return;
  if (!c_.dead()) XShmDetach(c_.display(), &image.segment);
  shmdt(image.segment.shmaddr);
  image.shm_image->data = nullptr;  // shared memory, detached above
  XDestroyImage(image.shm_image);
  image = WindowImage{};
}

}  // namespace tvx::x11
