// Where a menu's items lie and how they look: a raised panel, a gutter for check marks,
// "~" mnemonics, separators as etched lines, submenu arrows and the cascade buttons of
// conditional cascades.
#include <algorithm>

#include "platform/win/controls/internal.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/menus/internal.h"

namespace tvx::win::menu {
namespace {

// Each item's row keeps this width at its left for the check mark, and the label starts right
// after it.
constexpr LONG kGutter = 20;       // check marks
// Each item's row keeps this width at its right for a submenu arrow or a cascade button;
// cascade_button_rect cuts the button from inside this strip.
constexpr LONG kRightPart = 22;    // submenu arrow or cascade button
constexpr LONG kSeparatorHeight = 7;

// A separator's row is 7 high. Any other row is the font height plus 6, so a 14-high font gives
// 20-high rows.
LONG height_of(const Item& it) {
  return (it.style & MIS_SEPARATOR) ? kSeparatorHeight : style::font().height + 6;
}

}  // namespace

// The height is the sum of the row heights, at least 8. The width is the widest label as
// parse_label gives it, plus the gutter, the right part and 8, at least 80. Both get two borders.
// Example: a widest label of 40 gives 40+20+22+8 = 90, then two borders.
SIZEL menu_size(const Menu* m) {
  LONG w = 0, h = 0;
  for (const Item& it : m->items) {
    h += height_of(it);
    if (!(it.style & MIS_SEPARATOR)) w = std::max<LONG>(w, style::text_width(style::parse_label(it.text).text));
  }
  return SIZEL{std::max<LONG>(80, w + kGutter + kRightPart + 8 + 2 * kBorder), std::max<LONG>(h, 8) + 2 * kBorder};
}

// Y grows upward, so rows stack down from menu_height - kBorder. Example with 20-high text rows:
// position 2 after a text row and a separator has its top at menu_height - kBorder - 27. The width
// comes from menu_size, not the window, and a position past the end gives a zero-height rectangle.
RECTL item_rect(const Menu* m, LONG position, LONG menu_height) {
  const SIZEL size = menu_size(m);
  LONG top = menu_height - kBorder;
  for (LONG i = 0; i < position && i < LONG(m->items.size()); ++i) top -= height_of(m->items[size_t(i)]);
  const LONG h = position < LONG(m->items.size()) ? height_of(m->items[size_t(position)]) : 0;
  return RECTL{kBorder, top - h, size.cx - kBorder, top};
}

// The button is inset 3 from the sides and 2 from the top and bottom. Painting and hit testing in
// popup.cpp both call this, so the drawn button and the clickable one match.
RECTL cascade_button_rect(const RECTL& item) {
  return RECTL{item.xRight - kRightPart + 3, item.yBottom + 2, item.xRight - 3, item.yTop - 2};
}

// Takes menu-relative coordinates with the origin at the bottom-left. Returns -1 on the border or
// below the last row.
LONG item_at(const Menu* m, LONG x, LONG y, LONG menu_height) {
  for (LONG i = 0; i < LONG(m->items.size()); ++i) {
    if (style::contains(item_rect(m, i, menu_height), x, y)) return i;
  }
  return -1;
}

void paint_menu(HWND hwnd, const Menu* m, HPS hps) {
  const RECTL r = ctl::rect_of(hwnd);
  style::ring(hps, r, style::kFace, style::kOutline);
  style::ring(hps, style::inset(r, 1), style::kLight, style::kShadow);
  style::fill(hps, style::inset(r, 2), style::kFace);
  const bool conditional = is_conditional(hwnd);
  for (LONG i = 0; i < LONG(m->items.size()); ++i) {
    const Item& it = m->items[size_t(i)];
    const RECTL ir = item_rect(m, i, r.yTop);
    if (it.style & MIS_SEPARATOR) {
      // The etched look is a shadow line at the middle of the row with a light line just under it.
      const LONG y = (ir.yBottom + ir.yTop) / 2;
      style::fill(hps, RECTL{ir.xLeft + 2, y, ir.xRight - 2, y + 1}, style::kShadow);
      style::fill(hps, RECTL{ir.xLeft + 2, y - 1, ir.xRight - 2, y}, style::kLight);
      continue;
    }
    const bool heading = it.style & MIS_STATIC;
    const bool disabled = it.attributes & MIA_DISABLED;
    // Static headings never highlight, even when m->hot points at them.
    const bool hot = i == m->hot && !heading;
    if (hot) style::fill(hps, ir, style::kSelection);
    const LONG ink = hot ? style::kSelectionText : (heading ? style::kSelection : style::kText);
    const RECTL gutter{ir.xLeft, ir.yBottom, ir.xLeft + kGutter, ir.yTop};
    // In a conditional cascade, the default item also gets the check mark, because load.cpp strips
    // MIA_CHECKED from it. A default_id of 0 means there is no default.
    if ((it.attributes & MIA_CHECKED) || (conditional && it.id == m->default_id && m->default_id)) {
      style::check_mark(hps, gutter, disabled ? style::kShadow : ink);
    }
    const RECTL text{gutter.xRight, ir.yBottom, ir.xRight - kRightPart, ir.yTop};
    // A disabled row that is not highlighted goes through style::text with its last flag set. A
    // highlighted disabled row is drawn in the shadow colour with the flag clear.
    if (disabled && !hot) {
      style::text(hps, text, it.text, DT_LEFT | DT_VCENTER, ink, true);
    } else {
      style::text(hps, text, it.text, DT_LEFT | DT_VCENTER, disabled ? style::kShadow : ink, false);
    }
    if (it.submenu) {
      const RECTL right{ir.xRight - kRightPart, ir.yBottom, ir.xRight - 2, ir.yTop};
      // A conditional cascade shows an arrow button, drawn pressed while its submenu is the one
      // open from this menu. Other submenus show a plain arrow.
      if (is_conditional(it.submenu)) {
        const RECTL button = cascade_button_rect(ir);
        style::arrow_button(hps, button, style::Arrow::Right, menu_of(hwnd)->open_sub == it.submenu, disabled);
      } else {
        style::arrow(hps, right, style::Arrow::Right, disabled && !hot, hot ? ink : style::kText);
      }
    }
  }
}

}  // namespace tvx::win::menu
