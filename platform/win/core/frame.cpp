// Standard frame windows: WinCreateStdWindow, the frame procedure (client layout,
// erasing, dragging, closing, icons) and the default window procedure.
#include <algorithm>

#include "platform/win/core/frame_metrics.h"
#include "platform/win/core/internal.h"

namespace tvx::win {

bool frame_is_decorated(ULONG flags) {
  // A frame is decorated when it asks for any of a title bar, dialog border, sizing border or
  // plain border.
  return (flags & (FCF_TITLEBAR | FCF_DLGBORDER | FCF_SIZEBORDER | FCF_BORDER)) != 0;
}

LONG frame_border(ULONG flags) {
  if (!frame_is_decorated(flags)) return 0;
  // Dialog and sizing borders are kDialogBorder thick; a plain border, or a title bar alone, gets
  // one pixel.
  return (flags & (FCF_DLGBORDER | FCF_SIZEBORDER)) ? kDialogBorder : 1;
}

FrameInsets frame_insets(ULONG flags) {
  FrameInsets in;
  // Insets are reserved only for decorated frames while the backend's draws_decorations() is true;
  // otherwise all insets are zero and the client fills the frame.
  if (!frame_is_decorated(flags) || !backend().draws_decorations()) return in;
  in.left = in.bottom = in.right = in.top = frame_border(flags);
  if (flags & FCF_TITLEBAR) in.top += kTitleBarHeight;
  return in;
}

RECTL frame_client_rect(const Window* frame) {
  const FrameInsets in = frame_insets(frame->frame_flags);
  RECTL r{in.left, in.bottom, frame->cx - in.right, frame->cy - in.top};
  // A frame smaller than its insets gets an empty client rectangle rather than an inverted one.
  if (r.xRight < r.xLeft) r.xRight = r.xLeft;
  if (r.yTop < r.yBottom) r.yTop = r.yBottom;
  return r;
}

namespace {

FramePainter& painter_slot() {
  // Stays null until set_frame_painter() is called; paint_frame draws no decorations while it is
  // null.
  static FramePainter p = nullptr;
  return p;
}

void layout_client(Window* frame) {
  HWND client = WinWindowFromID(frame->handle, FID_CLIENT);
  if (!client) return;
  const RECTL r = frame_client_rect(frame);
  // Called on every WM_SIZE to keep the client filling the frame inside the insets; a frame
  // without a client is left alone.
  WinSetWindowPos(client, NULLHANDLE, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
}

}  // namespace

void set_frame_painter(FramePainter painter) { painter_slot() = painter; }

namespace {

// Erases what the client leaves (or the whole frame without one) and draws the decorations
// the headless desktop has no window manager for.
void paint_frame(HWND hwnd, Window* frame, HWND client) {
  RECTL update;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
  // Without a client, the whole update area is erased in the dialog background. With one, the
  // client is asked first, and the area is erased in the window colour only if it returns nonzero.
  const bool erase = !client || LONGFROMMR(WinSendMsg(client, WM_ERASEBACKGROUND, reinterpret_cast<MPARAM>(hps), &update)) != 0;
  if (erase) WinFillRect(hps, &update, client ? SYSCLR_WINDOW : SYSCLR_DIALOGBACKGROUND);
  // Decorations are painted after the erase so the erase cannot cover them.
  if (frame_is_decorated(frame->frame_flags) && backend().draws_decorations() && painter_slot()) {
    painter_slot()(hwnd, hps);
  }
  WinEndPaint(hps);
}

MRESULT system_command(HWND hwnd, HWND client, MPARAM mp1, MPARAM mp2) {
  switch (SHORT1FROMMP(mp1)) {
    // Close is posted, not sent, so it runs after the current message. Hide and minimize both just
    // hide the frame, and any other command goes to the client.
    case SC_CLOSE:
      WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
      return nullptr;
    case SC_HIDE:
    case SC_MINIMIZE:
      WinShowWindow(hwnd, FALSE);
      return nullptr;
    case SC_RESTORE:
      WinShowWindow(hwnd, TRUE);
      return nullptr;
    default:
      return client ? WinSendMsg(client, WM_SYSCOMMAND, mp1, mp2) : nullptr;
  }
}

}  // namespace

MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* frame = find(hwnd);
  if (!frame) return nullptr;
  const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
  switch (msg) {
    case WM_SIZE:
      layout_client(frame);
      return nullptr;
    case WM_PAINT:
      paint_frame(hwnd, frame, client);
      return nullptr;
    case WM_TRACKFRAME:
      // Only a request with all TF_MOVE bits set starts tracking, but TRUE is returned for any
      // request.
      if ((LONGFROMMP(mp1) & TF_MOVE) == TF_MOVE) begin_frame_tracking(frame);
      return MRFROMLONG(TRUE);
    case WM_SYSCOMMAND:
      return system_command(hwnd, client, mp1, mp2);
    case WM_QUERYICON:
      return reinterpret_cast<MRESULT>(frame->icon);
    case WM_SETICON:
      frame->icon = reinterpret_cast<HPOINTER>(mp1);
      return MRFROMLONG(TRUE);
    case WM_CLOSE:  // the client decides; without one the default procedure quits
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_HELP:
    case WM_CONTEXTMENU:
      if (client) return WinSendMsg(client, msg, mp1, mp2);
      break;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace tvx::win

using namespace tvx::win;

const char* const WC_FRAME = "#1";

HWND WinCreateStdWindow(HWND parent, ULONG frame_style, ULONG* create_flags, PCSZ cls, PCSZ title, ULONG client_style,
                        HMODULE resources, ULONG id, HWND* client) {
  // Built-in classes are registered once per process before the frame class is used.
  register_builtin_classes();
  const ULONG flags = create_flags ? *create_flags : 0;
  // The client handle is cleared first, so every failure leaves it NULLHANDLE.
  if (client) *client = NULLHANDLE;
  // The frame is made hidden and shown once its client exists.
  const HWND frame = WinCreateWindow(parent, WC_FRAME, title, frame_style & ~WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE,
                                     HWND_TOP, id, nullptr, nullptr);
  if (!frame) return NULLHANDLE;
  Window* f = find(frame);
  // The frame is created at zero size, and its flags, module and id are stored before top_kind and
  // describe_top read them.
  f->frame_flags = flags;
  f->resources = resources;
  f->resource_id = id;
  // Undecorated frames outside the task list (the description window) float as pop-ups
  // that never take the focus.
  f->top_kind = frame_is_decorated(flags) ? TopKind::Decorated : (flags & FCF_TASKLIST) ? TopKind::Frame : TopKind::Popup;
  // The icon is loaded from the same module and id as the frame's resources.
  if (flags & FCF_ICON) f->icon = WinLoadPointer(HWND_DESKTOP, resources, id);
  if (f->is_top()) backend().top_title_changed(describe_top(f));  // kind, title and icon are known now
  if (cls) {
    const HWND c = WinCreateWindow(frame, cls, nullptr, client_style | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT,
                                   nullptr, nullptr);
    // If the client cannot be made, the frame is destroyed and creation fails as a whole.
    if (!c) {
      WinDestroyWindow(frame);
      return NULLHANDLE;
    }
    if (client) *client = c;
  }
  // The frame becomes visible only here, and only if the caller's style asked for it.
  if (frame_style & WS_VISIBLE) WinShowWindow(frame, TRUE);
  return frame;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  switch (msg) {
    case WM_CLOSE:
      // By default, closing ends the message loop by posting WM_QUIT.
      WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_CHAR: {
      // Keys nobody handled travel up to the window that owns the control (the dialog).
      Window* up = w->parent && w->parent != desktop() && w->parent != object_window() ? w->parent : w->owner;
      if (up) return WinSendMsg(up->handle, msg, mp1, mp2);
      return nullptr;
    }
    case WM_QUERYICON:
      // A child window passes the icon query to its parent; a window whose parent is the desktop
      // gets null.
      if (w->parent && w->parent != desktop()) return WinSendMsg(w->parent->handle, msg, mp1, mp2);
      return nullptr;
    default:
      // Any other message is ignored and returns null.
      return nullptr;
  }
}
