// WC_STATIC: text (DT_* layout), group boxes and icons. An icon static made from a
// template text "#n" loads icon n of its dialog's module and deletes it with itself;
// icons handed over with SM_SETHANDLE stay their owner's.
#include <cstdlib>

#include "platform/win/controls/control.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/dialogs/internal.h"

const char* const WC_STATIC = "#5";

namespace tvx::win::ctl {
namespace {

struct Static {
  HPOINTER icon = 0;
  bool owns_icon = false;
};

ULONG kind_of(HWND hwnd) { return style_of(hwnd) & 0x7F; }

void drop_icon(Static& s) {
  if (s.owns_icon && s.icon) WinDestroyPointer(s.icon);
  s.icon = 0;
  s.owns_icon = false;
}

void paint(HWND hwnd, Static& s, Paint& p) {
  const RECTL r = rect_of(hwnd);
  const bool disabled = !WinIsWindowEnabled(hwnd);
  const ULONG style = style_of(hwnd);
  switch (kind_of(hwnd)) {
    case SS_GROUPBOX:
      style::fill(p.hps, r, style::kFace);
      style::group_box(p.hps, r, text_of(hwnd), disabled);
      break;
    case SS_ICON: {
      style::fill(p.hps, r, style::kFace);
      SIZEL size{0, 0};
      if (!s.icon || !GpiQueryBitmapSize(s.icon, &size)) break;
      // Centred; an icon larger than the control is shown at the control's size.
      const LONG cx = std::min<LONG>(size.cx, r.xRight), cy = std::min<LONG>(size.cy, r.yTop);
      const LONG x = (r.xRight - cx) / 2, y = (r.yTop - cy) / 2;
      const POINTL pts[4] = {{x, y}, {x + cx - 1, y + cy - 1}, {0, 0}, {size.cx, size.cy}};
      GpiWCBitBlt(p.hps, s.icon, 4, pts, ROP_SRCCOPY, BBO_IGNORE);
      break;
    }
    default:
      style::fill(p.hps, r, style::kFace);
      style::text(p.hps, r, text_of(hwnd), style & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK),
                  style::kText, disabled, style & DT_MNEMONIC);
      break;
  }
}

bool create(HWND hwnd, Static& s) {
  const std::string text = text_of(hwnd);
  if (kind_of(hwnd) == SS_ICON && text.size() > 1 && text[0] == '#') {
    s.icon = WinLoadPointer(HWND_DESKTOP, dlg::dialog_module(owner_of(hwnd)), ULONG(std::strtoul(text.c_str() + 1, nullptr, 10)));
    s.owns_icon = s.icon != 0;
  }
  return true;
}

void destroy(HWND, Static& s) { drop_icon(s); }

// Focus changes nothing a static shows.
void focus(HWND, Static&, bool) {}

MRESULT message(HWND hwnd, Static& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SETWINDOWPARAMS:
      redraw(hwnd);
      return nullptr;
    case SM_SETHANDLE:
      drop_icon(s);
      s.icon = reinterpret_cast<HPOINTER>(mp1);
      redraw(hwnd);
      return MRFROMLONG(TRUE);
    case SM_QUERYHANDLE:
      return reinterpret_cast<MRESULT>(s.icon);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

constexpr ControlClass<Static> kStatic{
    .create = create, .destroy = destroy, .paint = paint, .focus = focus, .message = message};

}  // namespace

void register_static_class() { register_control<Static, kStatic>(WC_STATIC); }

}  // namespace tvx::win::ctl
