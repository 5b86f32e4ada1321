// Keysym to KC_/VK_ translation: a table for the named keys, code points for characters.
#include "platform/x11/keys.h"

#include <X11/keysym.h>

namespace tvx::x11 {
namespace {

// One row per keysym that has a fixed virtual key; the keypad forms map to the same VK as the main
// block, so both behave alike.
struct NamedKey {
  unsigned long sym;
  USHORT vk;
  USHORT character;  // also sent as KC_CHAR when not 0
};

// Searched in order by key_input before anything else, so a keysym listed here never reaches the
// character path; only the two space rows carry a character, so space arrives as VK_SPACE plus
// KC_CHAR ' '.
constexpr NamedKey kNamed[] = {
    {XK_Tab, VK_TAB, 0},          {XK_ISO_Left_Tab, VK_BACKTAB, 0}, {XK_Return, VK_NEWLINE, 0},
    {XK_KP_Enter, VK_ENTER, 0},   {XK_Escape, VK_ESC, 0},           {XK_BackSpace, VK_BACKSPACE, 0},
    {XK_Delete, VK_DELETE, 0},    {XK_KP_Delete, VK_DELETE, 0},     {XK_Insert, VK_INSERT, 0},
    {XK_KP_Insert, VK_INSERT, 0}, {XK_Home, VK_HOME, 0},            {XK_KP_Home, VK_HOME, 0},
    {XK_End, VK_END, 0},          {XK_KP_End, VK_END, 0},           {XK_Prior, VK_PAGEUP, 0},
    {XK_KP_Prior, VK_PAGEUP, 0},  {XK_Next, VK_PAGEDOWN, 0},        {XK_KP_Next, VK_PAGEDOWN, 0},
    {XK_Left, VK_LEFT, 0},        {XK_KP_Left, VK_LEFT, 0},         {XK_Right, VK_RIGHT, 0},
    {XK_KP_Right, VK_RIGHT, 0},   {XK_Up, VK_UP, 0},                {XK_KP_Up, VK_UP, 0},
    {XK_Down, VK_DOWN, 0},        {XK_KP_Down, VK_DOWN, 0},         {XK_space, VK_SPACE, ' '},
    {XK_KP_Space, VK_SPACE, ' '},
};

// The Unicode code point a keysym types, 0 for none.
unsigned long code_point(unsigned long sym) {
  // Latin-1 keysyms equal their code points; 0x7F and 0x80 to 0x9F are not in these ranges.
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return sym;  // Latin-1 keysyms
  // Unicode keysyms are 0x01000000 plus the code point: 0x010020AC gives 0x20AC, which key_input
  // then drops as wider than a byte.
  if ((sym & 0xFF000000u) == 0x01000000u) return sym & 0x00FFFFFFu;             // Unicode keysyms
  // Keypad digits with NumLock on: XK_KP_7 gives '7'.
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return '0' + (sym - XK_KP_0);
  return 0;
}

}  // namespace

std::optional<win::KeyInput> key_input(unsigned long sym, unsigned state) {
  win::KeyInput k;
  // Modifiers are set before the lookup, so every input returned carries them, characters
  // included.
  if (state & kShiftBit) k.flags |= KC_SHIFT;
  if (state & kControlBit) k.flags |= KC_CTRL;
  if (state & kAltBit) k.flags |= KC_ALT;
  for (const NamedKey& n : kNamed) {
    if (n.sym != sym) continue;
    k.flags |= KC_VIRTUALKEY;
    k.virtual_key = n.vk;
    if (n.character) {
      k.flags |= KC_CHAR;
      k.character = n.character;
    }
    return k;
  }
  // F1 to F10 are consecutive keysyms: XK_F3 gives VK_F1 + 2; F11 and up fall through, get code
  // point 0 and yield nothing.
  if (sym >= XK_F1 && sym <= XK_F10) {
    k.flags |= KC_VIRTUALKEY;
    k.virtual_key = static_cast<USHORT>(VK_F1 + (sym - XK_F1));
    return k;
  }
  const unsigned long cp = code_point(sym);
  // Drops "no character" (0), control codes, DEL and anything past one byte.
  if (cp < 0x20 || cp > 0xFF || cp == 0x7F) return std::nullopt;
  k.flags |= KC_CHAR;
  k.character = static_cast<USHORT>(cp);
  return k;
}

}  // namespace tvx::x11
