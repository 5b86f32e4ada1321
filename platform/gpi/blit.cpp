// Stretching and raster operations for blits; see blit.h. An unstretched blit copies row
// runs; otherwise each target row and column is mapped once to a span of source rows or
// columns, then pixels are combined.
#include "platform/gpi/blit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tvx::gpi {

namespace {

struct Span {
  int from = 0, to = 0;  // source pixels, to outside
};

// Source span for each target position first..last-1 out of `target` positions that
// cover `source` source positions starting at `origin`.
std::vector<Span> spans(int first, int last, int64_t target, int64_t source, int origin, bool combine) {
  std::vector<Span> out;
  out.reserve(size_t(last - first));
  for (int64_t i = first; i < last; ++i) {
    Span s;
    if (target == source) {
      s.from = int(origin + i);
      s.to = s.from + 1;
    } else if (combine && source > target) {
      s.from = int(origin + i * source / target);
      s.to = int(origin + (i + 1) * source / target);
    } else {
      s.from = int(origin + (2 * i + 1) * source / (2 * target));
      s.to = s.from + 1;
    }
    out.push_back(s);
  }
  return out;
}

Pixel raster(LONG rop, Pixel under, Pixel src, Pixel pattern) {
  switch (rop) {
    case ROP_SRCPAINT: return under | src | 0xFF000000u;
    case ROP_SRCAND: return (under & src) | 0xFF000000u;
    case ROP_PATCOPY: return pattern;
    default: return src | 0xFF000000u;
  }
}

// An unstretched blit: target row y of area takes the run of source row from.y0 + (y - to.y0)
// that lies inside allowed, each pixel combined with the one under it by op.
template <class Op>
void copy_rows(Painter& p, const PixelRect& area, const PixelRect& to, const Surface& source, const PixelRect& from,
               const PixelRect& allowed, Op op) {
  const int x0 = std::max(area.x0, to.x0 + (allowed.x0 - from.x0));
  const int x1 = std::min(area.x1, to.x0 + (allowed.x1 - from.x0));
  for (int y = area.y0; y < area.y1 && x0 < x1; ++y) {
    const int sy = from.y0 + (y - to.y0);
    if (sy < allowed.y0 || sy >= allowed.y1) continue;
    const Pixel* run = source.row_top_down(source.height() - 1 - sy) + (from.x0 + (x0 - to.x0));
    p.combine_span(x0, y, x1 - x0, [&](int i, Pixel under) { return op(under, run[i]); });
  }
}

}  // namespace

bool is_raster_op(LONG rop) {
  return rop == ROP_SRCCOPY || rop == ROP_SRCPAINT || rop == ROP_SRCAND || rop == ROP_PATCOPY;
}

void blit(Painter& p, const PixelRect& to, const Surface& source, const PixelRect& from, const PixelRect& readable,
          LONG rop, ULONG options, Pixel pattern) {
  const PixelRect area = intersect(to, p.clip());
  if (area.empty()) return;
  const PixelRect allowed = intersect(readable, PixelRect{0, 0, source.width(), source.height()});

  // Copying within one surface reads from a snapshot so that overlapping areas come out
  // as they were before the blit.
  Surface snapshot;
  const Surface* src = &source;
  if (p.draws_on(&source) && rop != ROP_PATCOPY) {
    snapshot = source;
    src = &snapshot;
  }

  // Unstretched: each target row takes one run of one source row (the clock's digits, the
  // bar's icons), so the pixels are combined a row at a time.
  if (to.width() == from.width() && to.height() == from.height() && rop != ROP_PATCOPY) {
    switch (rop) {
      case ROP_SRCPAINT:
        return copy_rows(p, area, to, *src, from, allowed, [](Pixel under, Pixel s) { return under | s | 0xFF000000u; });
      case ROP_SRCAND:
        return copy_rows(p, area, to, *src, from, allowed, [](Pixel under, Pixel s) { return (under & s) | 0xFF000000u; });
      default:
        return copy_rows(p, area, to, *src, from, allowed, [](Pixel, Pixel s) { return s | 0xFF000000u; });
    }
  }

  const bool combine = options == BBO_OR || options == BBO_AND;
  const std::vector<Span> cols =
      spans(area.x0 - to.x0, area.x1 - to.x0, to.width(), from.width(), from.x0, combine);
  const std::vector<Span> rows =
      spans(area.y0 - to.y0, area.y1 - to.y0, to.height(), from.height(), from.y0, combine);
  for (int y = area.y0; y < area.y1; ++y) {
    const Span& rs = rows[size_t(y - area.y0)];
    for (int x = area.x0; x < area.x1; ++x) {
      Pixel value = 0;
      if (rop != ROP_PATCOPY) {
        const Span& cs = cols[size_t(x - area.x0)];
        bool any = false;
        const int y_end = std::min(rs.to, allowed.y1), x_end = std::min(cs.to, allowed.x1);
        for (int sy = std::max(rs.from, allowed.y0); sy < y_end; ++sy) {
          for (int sx = std::max(cs.from, allowed.x0); sx < x_end; ++sx) {
            const Pixel s = src->get(sx, sy);
            value = !any ? s : options == BBO_AND ? (value & s) : (value | s);
            any = true;
          }
        }
        if (!any) continue;
      }
      p.put(x, y, raster(rop, p.get(x, y), value, pattern));
    }
  }
}

}  // namespace tvx::gpi
