// Comparing pictures with their reference PNG files; see reference_image.h.
#include "platform/testing/reference_image.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace tvx::testing {
namespace {

namespace fs = std::filesystem;

// Only the low 24 bits are shown as six upper-case hex digits, so 0xFF123456 prints as "#123456".
// The 8-byte buffer holds '#', six digits and the terminator.
std::string hex(gpi::Pixel p) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", unsigned(p & 0xFFFFFFu));
  return text;
}

// Any non-empty value other than exactly "0" turns updating on, including "false".
bool updating() {
  const char* v = std::getenv("TVX_UPDATE_REFERENCES");
  return v && *v && std::string_view(v) != "0";
}

// The reference path is resolved against TVX_SOURCE_DIR, or the current folder when that is unset
// or empty.
fs::path reference_path(const std::string& reference) {
  const char* root = std::getenv("TVX_SOURCE_DIR");
  return fs::path(root && *root ? root : ".") / reference;
}

}  // namespace

std::string picture_difference(const gpi::Surface& expected, const gpi::Surface& actual) {
  // A size mismatch is reported on its own, and no pixels are compared.
  if (expected.width() != actual.width() || expected.height() != actual.height()) {
    return "the picture is " + std::to_string(actual.width()) + " x " + std::to_string(actual.height()) +
           " pixels, the reference " + std::to_string(expected.width()) + " x " + std::to_string(expected.height());
  }
  size_t count = 0;
  int first_x = 0, first_y = 0;
  gpi::PixelRect box;
  // PNG keeps no alpha we rely on: colours are compared as RGB.
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      // XOR masked to 24 bits ignores the top byte, so two pixels differing only there count as
      // equal.
      if (((expected.get(x, y) ^ actual.get(x, y)) & 0xFFFFFFu) == 0) continue;
      // The first difference is in scan order: the lowest row first, then the lowest x in that
      // row.
      if (count++ == 0) first_x = x, first_y = y;
      // Each differing pixel adds a rectangle whose far edges are exclusive, which is why the
      // message prints x1 - 1 and y1 - 1.
      box = gpi::unite(box, gpi::PixelRect{x, y, x + 1, y + 1});
    }
  }
  if (count == 0) return {};
  // The pixel total is multiplied as size_t, so width times height does not overflow int.
  return std::to_string(count) + " of " + std::to_string(size_t(actual.width()) * actual.height()) +
         " pixels differ, within x " + std::to_string(box.x0) + ".." + std::to_string(box.x1 - 1) + ", y " +
         std::to_string(box.y0) + ".." + std::to_string(box.y1 - 1) + " (from the lower-left); the first at (" +
         std::to_string(first_x) + ", " + std::to_string(first_y) + ") is " + hex(actual.get(first_x, first_y)) +
         " instead of " + hex(expected.get(first_x, first_y));
}

bool read_reference(const std::string& reference, gpi::Surface& out) {
  return gpi::read_png(reference_path(reference).c_str(), out);
}

std::string reference_mismatch(const gpi::Surface& picture, const std::string& reference) {
  const fs::path path = reference_path(reference);
  // In update mode the picture becomes the reference and the check passes. A folder that cannot be
  // created is not reported separately; the failed write reports it instead.
  if (updating()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!gpi::write_png(picture, path.c_str())) return reference + ": cannot write the new reference " + path.string();
    std::fprintf(stderr, "wrote reference %s\n", path.c_str());
    return {};
  }
  gpi::Surface expected;
  std::string why = gpi::read_png(path.c_str(), expected)
                        ? picture_difference(expected, picture)
                        : "no reference " + path.string() + " (TVX_UPDATE_REFERENCES=1 writes it)";
  if (why.empty()) return {};
  // The drawn picture goes into the current folder, named after the reference's stem. For
  // "ui/menu.png" that is "menu.actual.png".
  const fs::path actual = fs::absolute(path.stem().string() + ".actual.png");
  why = reference + ": " + why;
  // The note about where the picture went is added whether or not the write succeeded, so the
  // message always says which.
  why += gpi::write_png(picture, actual.c_str()) ? "; the picture drawn is " + actual.string()
                                                 : "; the picture drawn could not be written to " + actual.string();
  return why;
}

}  // namespace tvx::testing
