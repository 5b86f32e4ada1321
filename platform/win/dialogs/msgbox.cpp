// WinMessageBox: a modal dialog built for the text, with the style's picture and push
// buttons, centred on its owner. Like any dialog it shows and waits, also where nobody
// answers; a quit arriving meanwhile ends it. A thread without a message queue cannot show
// one: the text goes to standard error and the answer is MBID_ERROR.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/controls/internal.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/internal.h"
#include "platform/win/dialogs.h"
#include "platform/win/dialogs/internal.h"

namespace tvx::win::ctl {
namespace {

constexpr const char* kPictureClass = "#msgpicture";
constexpr LONG kMargin = 12;
constexpr LONG kTextWidth = 360;
constexpr LONG kButtonHeight = 24;

struct ButtonSpec {
  ULONG id;
  const char* text;
};

std::vector<ButtonSpec> buttons_for(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL: return {{MBID_OK, "~OK"}, {MBID_CANCEL, "Cancel"}};
    case MB_RETRYCANCEL: return {{MBID_RETRY, "~Retry"}, {MBID_CANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{MBID_ABORT, "~Abort"}, {MBID_RETRY, "~Retry"}, {MBID_IGNORE, "~Ignore"}};
    case MB_YESNO: return {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}};
    case MB_YESNOCANCEL: return {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}, {MBID_CANCEL, "Cancel"}};
    case MB_CANCEL: return {{MBID_CANCEL, "Cancel"}};
    case MB_ENTER: return {{MBID_ENTER, "~Enter"}};
    default: return {{MBID_OK, "~OK"}};
  }
}

// The picture of a style (0: none), kept in the picture control's style bits.
ULONG picture_for(ULONG style) {
  switch (style & 0x00F0) {
    case MB_ICONHAND: return 1 + ULONG(style::Picture::Stop);
    case MB_ICONEXCLAMATION: return 1 + ULONG(style::Picture::Warning);
    case MB_ICONASTERISK: return 1 + ULONG(style::Picture::Information);
    case MB_ICONQUESTION: return 1 + ULONG(style::Picture::Question);
    default: return 0;
  }
}

MRESULT picture_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  Paint p(hwnd);
  style::fill(p.hps, rect_of(hwnd), style::kFace);
  const ULONG which = style_of(hwnd) & 0x0F;
  if (which) style::picture(p.hps, 0, 0, style::Picture(which - 1));
  return nullptr;
}

// Escape and the frame's close button answer Cancel, or the only button there is; a box
// that asks Yes or No waits for one of them.
MRESULT box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CLOSE) {
    std::vector<HWND> buttons;
    for (HWND c : children_of(hwnd)) {
      if (is_class(c, WC_BUTTON)) buttons.push_back(c);
    }
    if (WinWindowFromID(hwnd, MBID_CANCEL)) {
      WinDismissDlg(hwnd, MBID_CANCEL);
    } else if (buttons.size() == 1) {
      WinDismissDlg(hwnd, id_of(buttons.front()));
    }
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void register_msgbox_class() { WinRegisterClass(0, kPictureClass, picture_proc, 0, 0); }

}  // namespace tvx::win::ctl

using namespace tvx::win;
using tvx::win::ctl::kMargin;
using tvx::win::ctl::kTextWidth;
using tvx::win::ctl::kButtonHeight;

ULONG WinMessageBox(HWND, HWND owner, PCSZ text, PCSZ title, ULONG id, ULONG style) {
  if (!this_queue()) {
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    return MBID_ERROR;
  }
  namespace style_ = tvx::win::style;
  const std::string body = text ? text : "";
  const auto lines = style_::break_lines(body, kTextWidth, true);
  LONG text_w = 0;
  for (const std::string& l : lines) text_w = std::max<LONG>(text_w, style_::text_width(l));
  const LONG text_h = LONG(lines.size()) * style_::font().height;
  const ULONG picture = ctl::picture_for(style);
  const LONG text_x = kMargin + (picture ? 32 + kMargin : 0);
  const auto specs = ctl::buttons_for(style);
  LONG button_w = 70;
  for (const auto& b : specs) button_w = std::max<LONG>(button_w, style_::text_width(b.text) + 24);
  const LONG buttons_w = LONG(specs.size()) * button_w + LONG(specs.size() - 1) * 8;
  const LONG inside_w = std::max({text_x + text_w + kMargin + 4, buttons_w + 2 * kMargin, LONG(200)});
  const LONG body_h = std::max<LONG>(text_h, picture ? 32 : 0);
  const LONG inside_h = kMargin + body_h + kMargin + kButtonHeight + 10;

  // Built in dialog units from the pixel layout above.
  std::vector<DlgItem> items;
  const LONG body_top = inside_h - kMargin;
  if (picture) {
    items.push_back(DlgItem{ctl::kPictureClass, 0xFFFF, "", dlg::units_x(kMargin), dlg::units_y(body_top - 32), dlg::units_x(32),
                            dlg::units_y(32), WS_VISIBLE | picture});
  }
  items.push_back(DlgItem{WC_STATIC, 0xFFFE, body.c_str(), dlg::units_x(text_x), dlg::units_y(body_top - text_h),
                          dlg::units_x(text_w + 4), dlg::units_y(text_h), WS_VISIBLE | SS_TEXT | DT_LEFT | DT_WORDBREAK});
  LONG x = (inside_w - buttons_w) / 2;
  for (size_t i = 0; i < specs.size(); ++i) {
    items.push_back(DlgItem{WC_BUTTON, specs[i].id, specs[i].text, dlg::units_x(x), dlg::units_y(10),
                            dlg::units_x(button_w), dlg::units_y(kButtonHeight),
                            WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? BS_DEFAULT | WS_GROUP : 0)});
    x += button_w + 8;
  }
  const DlgTemplate t{id, title ? title : "", 0, 0, dlg::units_x(inside_w), dlg::units_y(inside_h), WS_VISIBLE,
                      FCF_TITLEBAR | FCF_DLGBORDER | ((style & MB_MOVEABLE) ? FCF_SYSMENU : 0), "8.Helv", items};
  const HWND box = dlg::create_dialog(t, HWND_DESKTOP, owner, ctl::box_proc, NULLHANDLE, nullptr,
                                      dlg::Placement::CentreOnOwner);
  if (!box) return MBID_ERROR;
  ULONG answer = WinProcessDlg(box);
  WinDestroyWindow(box);
  // Ended by a quit rather than by a person: Cancel when the box offers it.
  const bool offers_cancel = std::any_of(specs.begin(), specs.end(), [](const auto& b) { return b.id == MBID_CANCEL; });
  if (answer == DID_CANCEL && !offers_cancel) answer = MBID_ERROR;
  return answer;
}
