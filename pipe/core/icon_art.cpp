// The icon: a small bar of three cells, the middle one lit.
#include "pipe/core/icon_art.h"

#include "pipe/tvx_pipe_res.h"

namespace tvx::pipe {
namespace {

constexpr const char* kIconRows[] = {
    "................", "................", "................", "................",
    "KKKKKKKKKKKKKKKK", "KwwwwwwwwwwwwwwK", "Kw..w.GGGGw..wgK", "Kw..w.GgGGw..wgK",
    "Kw..w.GGgGw..wgK", "Kw..w.GGGGw..wgK", "KwgggggggggggggK", "KKKKKKKKKKKKKKKK",
    "................", "................", "................", "................",
};

}  // namespace

const gpi::BitmapResource icon_art{ID_PIPE_ICON, "K=#000000 w=#C0C0C0 g=#808080 .=#000080 G=#00C000", kIconRows, 16};

}  // namespace tvx::pipe
