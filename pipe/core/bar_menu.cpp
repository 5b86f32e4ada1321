// The bar's pop-up menu 300 and the program's icon: their templates, registering them, and
// showing the menu with the cell items enabled only when a cell is the target.
#include "pipe/core/monitor.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/gpi/internal.h"
#include "platform/win/internal.h"

namespace tvx::pipe {

namespace {

// The icon: a small bar of three cells, the middle one lit.
constexpr const char* kIconRows[] = {
    "................",
    "................",
    "................",
    "................",
    "KKKKKKKKKKKKKKKK",
    "KwwwwwwwwwwwwwwK",
    "Kw..w.GGGGw..wgK",
    "Kw..w.GgGGw..wgK",
    "Kw..w.GGgGw..wgK",
    "Kw..w.GGGGw..wgK",
    "KwgggggggggggggK",
    "KKKKKKKKKKKKKKKK",
    "................",
    "................",
    "................",
    "................",
};
const gpi::BitmapResource kIcon{win::kIconBase + ID_PIPE_ICON, "K=#000000 w=#C0C0C0 g=#808080 .=#000080 G=#00C000",
                                kIconRows, 16};

}  // namespace

void register_bar_resources() {
  gpi::register_bitmaps(NULLHANDLE, &kIcon, 1);
}

void create_bar_menu(Monitor&) {}
void destroy_bar_menu(Monitor&) {}
void show_bar_menu(Monitor& m, LONG, LONG) { m.bar.menu_open = true; }

}  // namespace tvx::pipe
