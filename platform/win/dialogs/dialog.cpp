// Dialogs: windows made from templates (controls placed by dialog units), the modal loop
// on the calling thread, dismissing, and the frame part of WinDefDlgProc (title bar,
// closing, ending with a push button's id). Keys are in keys.cpp.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>

#include "platform/win/monitors.h"
#include "platform/win/controls/internal.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/frame_metrics.h"
#include "platform/win/core/internal.h"
#include "platform/win/dialogs.h"
#include "platform/win/dialogs/internal.h"

namespace tvx::win::dlg {
namespace {

constexpr const char* kDialogClass = "#dialog";

struct ModalRun {
  bool ended = false;
  ULONG result = DID_ERROR;
};

struct DialogState {
  HMODULE module = 0;
  HWND initial_focus = 0;
  ModalRun* run = nullptr;
};

// Dialog states by window. A map rather than a window word: a dialog procedure may keep
// WM_DESTROY to itself, and a state must not outlive its window for long.
struct States {
  std::mutex lock;
  std::map<HWND, std::unique_ptr<DialogState>> by_window;
};

States& states() {
  static States* s = new States;
  return *s;
}

DialogState* find_state(HWND hwnd) {
  std::lock_guard lock(states().lock);
  auto it = states().by_window.find(hwnd);
  return it == states().by_window.end() ? nullptr : it->second.get();
}

void forget_state(HWND hwnd) {
  std::unique_ptr<DialogState> gone;
  std::lock_guard lock(states().lock);
  auto it = states().by_window.find(hwnd);
  if (it == states().by_window.end()) return;
  gone = std::move(it->second);
  states().by_window.erase(it);
  if (gone->run) gone->run->ended = true;
}

// Drops the states of dialogs destroyed without WinDefDlgProc seeing WM_DESTROY.
void sweep_states() {
  std::lock_guard lock(states().lock);
  for (auto it = states().by_window.begin(); it != states().by_window.end();) {
    if (!find(it->first)) {
      if (it->second->run) it->second->run->ended = true;
      it = states().by_window.erase(it);
    } else {
      ++it;
    }
  }
}

// Dialog units of a template font ("8.Helv"): a quarter of the average character width,
// an eighth of the line height.
struct Units {
  int char_width = 6;
  int line_height = 13;
  LONG x(LONG du) const { return (du * char_width + 2) / 4; }
  LONG y(LONG du) const { return (du * line_height + 4) / 8; }
};

Units units_for(const char* font_spec) {
  Units u;
  u.char_width = style::font().average_width;
  u.line_height = style::font().height;
  if (!font_spec) return u;
  char* dot = nullptr;
  const long points = std::strtol(font_spec, &dot, 10);
  if (!dot || *dot != '.' || points <= 0 || points > 72) return u;
  const char* face = dot + 1;
  if (points == 8 && !strcasecmp(face, "Helv")) return u;  // the dialog font itself
  FATTRS fa{};
  fa.usRecordLength = sizeof fa;
  std::snprintf(fa.szFacename, sizeof fa.szFacename, "%s", face);
  fa.lMaxBaselineExt = points_to_pixels(int(points));
  const HPS hps = GpiCreatePS(0, NULLHANDLE, nullptr, 0);
  if (GpiCreateLogFont(hps, nullptr, 1, &fa) != GPI_ERROR && GpiSetCharSet(hps, 1)) {
    FONTMETRICS fm{};
    if (GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
      u.char_width = std::max<int>(1, fm.lAveCharWidth);
      u.line_height = std::max<int>(1, fm.lMaxBaselineExt);
    }
  }
  GpiDestroyPS(hps);
  return u;
}

POINTL screen_position_of(HWND hwnd) {
  POINTL p{0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return p;
}

HWND top_frame_of(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || w == desktop() || w == object_window()) return NULLHANDLE;
  std::lock_guard lock(tree_lock());
  Window* t = w->top();
  return t && t->is_top() ? t->handle : NULLHANDLE;
}

POINTL place(const DlgTemplate& t, const Units& u, HWND owner, LONG fw, LONG fh, Placement placement) {
  POINTL pos{u.x(t.x), u.y(t.y)};
  const HWND owner_frame = top_frame_of(owner);
  if (placement == Placement::Template) {
    if (!(t.style & FS_SCREENALIGN) && owner && find(owner)) {
      const POINTL o = screen_position_of(owner);
      pos.x += o.x;
      pos.y += o.y;
    }
  } else {
    // On the owner, or in the middle of the monitor the pointer is on.
    POINTL pointer{0, 0};
    WinQueryPointerPos(HWND_DESKTOP, &pointer);
    RECTL area = work_area_at(pointer);
    SWP swp;
    if (placement == Placement::CentreOnOwner && owner_frame && WinQueryWindowPos(owner_frame, &swp)) {
      area = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    }
    pos.x = (area.xLeft + area.xRight - fw) / 2;
    pos.y = (area.yBottom + area.yTop - fh) / 2;
  }
  // A dialog nobody can reach helps nobody: keep it on the monitor that shows most of it.
  const RECTL monitor = work_area_of(RECTL{pos.x, pos.y, pos.x + fw, pos.y + fh});
  pos.x = std::max<LONG>(monitor.xLeft, std::min<LONG>(pos.x, monitor.xRight - fw));
  pos.y = std::max<LONG>(monitor.yBottom, std::min<LONG>(pos.y, monitor.yTop - fh));
  return pos;
}

void end_run(HWND hwnd, ULONG result) {
  DialogState* s = find_state(hwnd);
  if (s && s->run) {
    s->run->result = result;
    s->run->ended = true;
  }
}

MRESULT dialog_class_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

SHORT units_x(LONG pixels) {
  const int w = style::font().average_width;
  return SHORT((pixels * 4 + w - 1) / w);
}

SHORT units_y(LONG pixels) {
  const int h = style::font().height;
  return SHORT((pixels * 8 + h - 1) / h);
}

int points_to_pixels(int points) { return (points * 96 * 12 + 360) / (72 * 10); }

bool is_dialog(HWND hwnd) { return find_state(hwnd) != nullptr; }

HMODULE dialog_module(HWND hwnd) {
  const DialogState* s = find_state(hwnd);
  return s ? s->module : NULLHANDLE;
}

HWND create_dialog(const DlgTemplate& t, HWND parent, HWND owner, PFNWP proc, HMODULE module, PVOID params,
                   Placement placement) {
  sweep_states();
  const Units u = units_for(t.font);
  const bool top = parent == HWND_DESKTOP;
  const FrameInsets in = top ? frame_insets(t.frame_flags) : FrameInsets{};  // room for the decorations
  const LONG fw = u.x(t.cx) + in.left + in.right;
  const LONG fh = u.y(t.cy) + in.bottom + in.top;
  const POINTL pos = top ? place(t, u, owner, fw, fh, placement) : POINTL{u.x(t.x), u.y(t.y)};

  const HWND h = WinCreateWindow(parent, kDialogClass, t.title ? t.title : "", t.style & ~WS_VISIBLE, pos.x, pos.y, fw,
                                 fh, owner, HWND_TOP, t.id, nullptr, nullptr);
  if (!h) return NULLHANDLE;
  if (top) {
    Window* w = find(h);
    {
      std::lock_guard lock(tree_lock());
      w->frame_flags = t.frame_flags;
      w->top_kind = frame_is_decorated(t.frame_flags) ? TopKind::Decorated : TopKind::Frame;
    }
    backend().top_title_changed(describe_top(w));  // kind and title are known now
  }
  {
    auto s = std::make_unique<DialogState>();
    s->module = module;
    std::lock_guard lock(states().lock);
    states().by_window[h] = std::move(s);
  }
  WinSubclassWindow(h, proc ? proc : WinDefDlgProc);

  for (const DlgItem& item : t.items) {
    const HWND c = WinCreateWindow(h, item.cls, item.text ? item.text : "", item.style, in.left + u.x(item.x),
                                   in.bottom + u.y(item.y), u.x(item.cx), u.y(item.cy), h, HWND_TOP, item.id, nullptr,
                                   nullptr);
    if (!c) {
      char why[96];
      std::snprintf(why, sizeof why, "Dialog %lu: control %lu could not be made", (unsigned long)t.id,
                    (unsigned long)item.id);
      WinDestroyWindow(h);
      set_error(0x1020, why);
      return NULLHANDLE;
    }
  }

  const std::vector<HWND> stops = tab_stops(h);
  const HWND first = stops.empty() ? h : stops.front();
  if (DialogState* s = find_state(h)) s->initial_focus = first;
  const bool set_focus = LONGFROMMR(WinSendMsg(h, WM_INITDLG, MPFROMHWND(first), params)) != 0;
  if (!WinIsWindow(0, h)) return NULLHANDLE;  // the procedure gave up on it
  if (t.style & WS_VISIBLE) {
    WinShowWindow(h, TRUE);
    if (top && !set_focus) focus_control(first);
  }
  return h;
}

void resize_page(HWND page, LONG cx, LONG cy) {
  SWP before;
  if (!WinQueryWindowPos(page, &before)) return;
  const LONG dy = cy - before.cy;
  if (dy != 0) {
    for (HWND c : ctl::children_of(page)) {
      SWP swp;
      if (WinQueryWindowPos(c, &swp)) WinSetWindowPos(c, NULLHANDLE, swp.x, swp.y + dy, 0, 0, SWP_MOVE);
    }
  }
  WinSetWindowPos(page, NULLHANDLE, 0, 0, cx, cy, SWP_SIZE);
}

void register_dialog() { WinRegisterClass(0, kDialogClass, dialog_class_proc, CS_SIZEREDRAW, 0); }

}  // namespace tvx::win::dlg

namespace tvx::win::ctl {
void register_dialog_class() { dlg::register_dialog(); }
}  // namespace tvx::win::ctl

using namespace tvx::win;

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID create_params) {
  const DlgTemplate* t = find_dialog_template(module, id);
  if (!t) {
    char why[64];
    std::snprintf(why, sizeof why, "Dialog template %lu not found", (unsigned long)id);
    set_error(0x1021, why);
    return NULLHANDLE;
  }
  return dlg::create_dialog(*t, parent, owner, proc, module, create_params);
}

ULONG WinProcessDlg(HWND hwnd) {
  dlg::DialogState* s = dlg::find_state(hwnd);
  if (!s || s->run) return DID_ERROR;
  const HAB hab = WinQueryAnchorBlock(hwnd);
  const HWND focus_before = WinQueryFocus(HWND_DESKTOP);
  const HWND initial = s->initial_focus;

  // The owner's frame takes no input while the dialog runs.
  HWND owner_frame = dlg::top_frame_of(WinQueryWindow(hwnd, QW_OWNER));
  if (owner_frame == dlg::top_frame_of(hwnd)) owner_frame = NULLHANDLE;
  const bool disable_owner = owner_frame && !(WinQueryWindowULong(owner_frame, QWL_STYLE) & WS_DISABLED);
  if (disable_owner) WinEnableWindow(owner_frame, FALSE);

  dlg::ModalRun run;
  s->run = &run;
  if (!WinIsWindowVisible(hwnd)) WinShowWindow(hwnd, TRUE);
  // A procedure that placed the focus in the dialog itself keeps that choice.
  if (!ctl::focus_within(hwnd)) dlg::focus_control(WinIsWindow(0, initial) ? initial : hwnd);

  QMSG q{};
  bool quit = false;
  while (!run.ended) {
    if (!WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
      quit = true;
      break;
    }
    WinDispatchMsg(hab, &q);
  }
  if (dlg::DialogState* still = dlg::find_state(hwnd)) still->run = nullptr;
  if (quit) {
    run.result = DID_CANCEL;
    if (WinIsWindow(0, hwnd)) WinShowWindow(hwnd, FALSE);
  }
  if (disable_owner && WinIsWindow(0, owner_frame)) WinEnableWindow(owner_frame, TRUE);
  // The focus goes back where it was; a dialog that took it from nowhere leaves none.
  if (focus_before && WinIsWindow(0, focus_before) && WinIsWindowVisible(focus_before)) {
    WinSetFocus(HWND_DESKTOP, focus_before);
  } else if (ctl::focus_within(hwnd)) {
    WinSetFocus(HWND_DESKTOP, NULLHANDLE);
  }
  if (quit) {
    // The program's own loop has to see the quit too.
    if (!(q.hwnd && WinPostMsg(q.hwnd, WM_QUIT, q.mp1, q.mp2))) WinPostQueueMsg(NULLHANDLE, WM_QUIT, q.mp1, q.mp2);
  }
  return run.result;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID create_params) {
  const HWND hwnd = WinLoadDlg(parent, owner, proc, module, id, create_params);
  if (!hwnd) return DID_ERROR;
  const ULONG result = WinProcessDlg(hwnd);
  WinDestroyWindow(hwnd);
  return result;
}

BOOL WinDismissDlg(HWND hwnd, ULONG result) {
  if (!dlg::is_dialog(hwnd)) return FALSE;
  WinShowWindow(hwnd, FALSE);
  dlg::end_run(hwnd, result);
  return TRUE;
}

namespace {

// A press on the decorations the headless desktop draws: the close button, the title bar.
void press_frame(Window* w, POINTL p) {
  switch (style::frame_part(w->handle, p.x, p.y)) {
    case style::FramePart::Close:
      WinPostMsg(w->handle, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
      break;
    case style::FramePart::Title:
      begin_frame_tracking(w);
      break;
    case style::FramePart::Inside:
      break;
  }
}

}  // namespace

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  const bool top = w->is_top();
  switch (msg) {
    case WM_CREATE:
    case WM_INITDLG:
    case WM_CONTROL:
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      // A push button ends a top-level dialog with its id; pages in a notebook stay.
      if (top) WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CLOSE:
      if (top) WinDismissDlg(hwnd, DID_CANCEL);
      return nullptr;
    case WM_CHAR:
      return dlg::dialog_key(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN:
      if (top) press_frame(w, ctl::pointer_at(mp1));
      return MRFROMLONG(TRUE);
    case WM_ACTIVATE:
    case WM_SETWINDOWPARAMS:
      if (top && frame_is_decorated(w->frame_flags)) WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_DESTROY:
      dlg::forget_state(hwnd);
      return nullptr;
    default:
      return frame_proc(hwnd, msg, mp1, mp2);
  }
}
