// The skeleton every control shares. A control is a state struct and a table of handlers;
// control_proc<T, table> is its window procedure: it hangs the state on the window at
// WM_CREATE and deletes it at WM_DESTROY, paints inside WinBeginPaint/WinEndPaint, decodes
// keys (releases never reach a control), lets go of the pointer when button 1 comes up,
// and hands the rest to the control's own messages. A handler left out means the default
// window procedure's answer, except focus, which by default draws the control again.
#pragma once

#include "platform/win/controls/internal.h"

namespace tvx::win::ctl {

template <class T>
struct ControlClass {
  // WM_CREATE, the state attached: false refuses the window.
  bool (*create)(HWND, T&) = nullptr;
  // WM_DESTROY, before the state goes.
  void (*destroy)(HWND, T&) = nullptr;
  // WM_PAINT: draws through the style painter.
  void (*paint)(HWND, T&, Paint&) = nullptr;
  void (*size)(HWND, T&) = nullptr;                // WM_SIZE
  void (*show)(HWND, T&, bool shown) = nullptr;    // WM_SHOW
  void (*enable)(HWND, T&, bool enabled) = nullptr;  // WM_ENABLE
  void (*focus)(HWND, T&, bool gained) = nullptr;  // WM_SETFOCUS
  // Button 1 down (twice: a double click), the pointer moving, button 1 up; window
  // coordinates. Before `release` the skeleton lets go of the pointer if the control held
  // it, and says so in `held`.
  void (*press)(HWND, T&, POINTL at, bool twice) = nullptr;
  void (*move)(HWND, T&, POINTL at) = nullptr;
  void (*release)(HWND, T&, POINTL at, bool held) = nullptr;
  // A key pressed: false passes it on to the owner (the dialog's keys).
  bool (*key)(HWND, T&, const Key&) = nullptr;
  // Every other message: the control's own (BM_*, EM_*, LM_*, WM_CONTROL of its parts...).
  MRESULT (*message)(HWND, T&, ULONG msg, MPARAM mp1, MPARAM mp2) = nullptr;
  // True for a control that holds the pointer past a button's release (an open drop-down).
  bool keeps_pointer = false;
};

template <class T, const ControlClass<T>& C>
MRESULT control_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    T* s = attach<T>(hwnd);
    if constexpr (C.create != nullptr) {
      if (!C.create(hwnd, *s)) return MRFROMLONG(TRUE);
    }
    return nullptr;
  }
  T* s = state<T>(hwnd);
  if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_DESTROY:
      if constexpr (C.destroy != nullptr) C.destroy(hwnd, *s);
      detach<T>(hwnd);
      return nullptr;
    case WM_PAINT:
      if constexpr (C.paint != nullptr) {
        Paint p(hwnd);
        C.paint(hwnd, *s, p);
        return nullptr;
      }
      break;
    case WM_SIZE:
      if constexpr (C.size != nullptr) {
        C.size(hwnd, *s);
        return nullptr;
      }
      break;
    case WM_SHOW:
      if constexpr (C.show != nullptr) {
        C.show(hwnd, *s, LONGFROMMP(mp1) != 0);
        return nullptr;
      }
      break;
    case WM_ENABLE:
      if constexpr (C.enable != nullptr) {
        C.enable(hwnd, *s, LONGFROMMP(mp1) != 0);
        return nullptr;
      }
      break;
    case WM_SETFOCUS:
      if constexpr (C.focus != nullptr) {
        C.focus(hwnd, *s, SHORT1FROMMP(mp2) != 0);
      } else {
        redraw(hwnd);
      }
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      if constexpr (C.press != nullptr) {
        C.press(hwnd, *s, pointer_at(mp1), msg == WM_BUTTON1DBLCLK);
        return MRFROMLONG(TRUE);
      }
      break;
    case WM_MOUSEMOVE:
      if constexpr (C.move != nullptr) {
        C.move(hwnd, *s, pointer_at(mp1));
        return MRFROMLONG(TRUE);
      }
      break;
    case WM_BUTTON1UP:
      if constexpr (C.release != nullptr) {
        const bool held = !C.keeps_pointer && WinQueryCapture(HWND_DESKTOP) == hwnd;
        if (held) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        C.release(hwnd, *s, pointer_at(mp1), held);
        return MRFROMLONG(TRUE);
      }
      break;
    case WM_CHAR:
      if constexpr (C.key != nullptr) {
        const Key k = decode_key(mp1, mp2);
        if (k.up || C.key(hwnd, *s, k)) return MRFROMLONG(TRUE);
      }
      break;
    default:
      if constexpr (C.message != nullptr) return C.message(hwnd, *s, msg, mp1, mp2);
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Registers a control's class with the skeleton as its procedure.
template <class T, const ControlClass<T>& C>
void register_control(const char* name, ULONG class_style = 0) {
  WinRegisterClass(0, name, control_proc<T, C>, class_style, kClassWords);
}

}  // namespace tvx::win::ctl
