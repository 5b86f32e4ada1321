// Keyboard events of the X server as the window core's key input: the keys the programs and
// controls act on become VK_* codes, printable characters that fit one byte become KC_CHAR.
#pragma once

#include <optional>

#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace tvx::x11 {

// Modifier bits as X reports them in an event's state (ShiftMask, ControlMask, Mod1Mask).
constexpr unsigned kShiftBit = 1u << 0;
constexpr unsigned kControlBit = 1u << 2;
constexpr unsigned kAltBit = 1u << 3;

// The key input for a key press of keysym `sym` (after Shift and Lock) with modifier state
// `state`; nothing for keys the core has no use for (modifiers alone, dead keys, characters
// beyond one byte).
std::optional<win::KeyInput> key_input(unsigned long sym, unsigned state);

}  // namespace tvx::x11
