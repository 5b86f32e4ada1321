// Input as a person at the headless desktop makes it.
#include "platform/headless/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace tvx::headless {
namespace {

// Posts an event at the stored pointer position. The position is copied under the lock and posted
// after the lock is released.
void pointer(win::PointerInput::Kind kind, int button) {
  win::PointerInput in;
  in.kind = kind;
  in.button = button;
  {
    std::lock_guard lock(state().mutex);
    in.x = state().pointer.x;
    in.y = state().pointer.y;
  }
  win::post_pointer_input(in);
}

}  // namespace

void move_pointer(LONG x, LONG y) {
  {
    std::lock_guard lock(state().mutex);
    state().pointer = POINTL{x, y};
  }
  pointer(win::PointerInput::Move, 0);
}

// Presses and releases happen where the pointer already is; neither moves it.
void press(int button) { pointer(win::PointerInput::Down, button); }
void release(int button) { pointer(win::PointerInput::Up, button); }

void click(LONG x, LONG y, int button) {
  move_pointer(x, y);
  press(button);
  release(button);
}

// The second press and release reuse the first click's position, without another move.
void double_click(LONG x, LONG y) {
  click(x, y, 1);
  press(1);
  release(1);
}

void type_char(char c, USHORT modifiers) {
  win::KeyInput k;
  k.flags = static_cast<USHORT>(KC_CHAR | modifiers);
  // The cast to unsigned char keeps bytes of 0x80 and above as 128..255 rather than negative
  // values.
  k.character = static_cast<unsigned char>(c);
  win::post_key_input(k);
}

void press_key(USHORT virtual_key, USHORT modifiers) {
  win::KeyInput k;
  k.flags = static_cast<USHORT>(KC_VIRTUALKEY | modifiers);
  k.virtual_key = virtual_key;
  win::post_key_input(k);
}

}  // namespace tvx::headless
