// Writes the programs' desktop icons: each program's icon art (the same pixels its frame
// shows in the task list) as PNG files of the hicolor sizes, named after the program.
// Usage: tvx_make_icons FOLDER   (writes FOLDER/<size>x<size>/apps/<program>.png)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cd/art.h"
#include "clock/month_art.h"
#include "pipe/core/icon_art.h"
#include "platform/gpi/resources.h"
#include "platform/gpi/surface.h"
#include "platform/testing/pixels.h"
#include "switcher/art.h"

namespace {

struct ProgramIcon {
  const char* program;
  const tvx::gpi::BitmapResource* art;
};

const ProgramIcon kIcons[] = {
    {"tvx_pipe", &tvx::pipe::icon_art},
    {"tvx_switcher", &tvx::sw::icon_art},
    {"tvx_cd", &tvx::cd::icon_art},
    {"tvx_clock", &tvx::clk::icon_art},
};
constexpr int kSizes[] = {16, 32, 48, 64};
// A module of this tool's own, so the art's ids cannot meet anything else's.
constexpr HMODULE kArtModule = 0x7A11;

// Scales to side x side: every target pixel is the average of the source pixels it covers,
// so whole multiples stay crisp pixel art and halving keeps thin strokes as blends.
tvx::gpi::Surface scaled(const tvx::gpi::Surface& from, int side) {
  tvx::gpi::Surface to(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int x0 = x * from.width() / side, x1 = std::max(x0 + 1, (x + 1) * from.width() / side);
      const int y0 = y * from.height() / side, y1 = std::max(y0 + 1, (y + 1) * from.height() / side);
      unsigned r = 0, g = 0, b = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const tvx::gpi::Pixel p = from.get(sx, sy);
          r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF;
          ++n;
        }
      }
      to.set(x, y, tvx::gpi::rgb(uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)));
    }
  }
  return to;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (const ProgramIcon& icon : kIcons) {
    tvx::gpi::register_bitmaps(kArtModule, icon.art, 1);
    const tvx::gpi::Surface art = tvx::testing::resource_bitmap(kArtModule, icon.art->id);
    if (art.width() == 0) {
      std::fprintf(stderr, "%s: the icon art of %s does not decode\n", argv[0], icon.program);
      return 1;
    }
    for (int side : kSizes) {
      const std::filesystem::path dir = folder / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
      std::filesystem::create_directories(dir);
      const std::string file = (dir / (std::string(icon.program) + ".png")).string();
      if (!tvx::gpi::write_png(scaled(art, side), file.c_str())) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
        return 1;
      }
    }
  }
  return 0;
}
