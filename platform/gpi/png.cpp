// PNG files of surfaces (screenshots, test references) through libpng's simplified API.
// Surfaces keep 0xAARRGGBB words, which are B, G, R, A bytes in memory on the hosts we run on.
#include <png.h>

#include <bit>
#include <cstring>
#include <vector>

#include "platform/gpi/surface.h"

namespace tvx::gpi {

bool write_png(const Surface& s, const char* path) {
  if (path == nullptr || s.width() == 0 || s.height() == 0) return false;
  std::vector<uint8_t> rgb(size_t(s.width()) * s.height() * 3);
  uint8_t* out = rgb.data();
  for (Pixel p : s.pixels()) {
    *out++ = uint8_t(p >> 16);
    *out++ = uint8_t(p >> 8);
    *out++ = uint8_t(p);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(s.width());
  image.height = png_uint_32(s.height());
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool read_png(const char* path, Surface& out) {
  if (path == nullptr) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Larger pictures than any screen are refused rather than allocated.
  constexpr png_uint_32 kMaxSide = 16384;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  Surface result(int(image.width), int(image.height));
  static_assert(sizeof(Pixel) == 4 && std::endian::native == std::endian::little,
                "BGRA bytes are 0xAARRGGBB words only on little-endian hosts");
  if (!png_image_finish_read(&image, nullptr, result.row_top_down(0), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace tvx::gpi
