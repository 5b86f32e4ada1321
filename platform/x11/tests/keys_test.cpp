// Keysyms and modifiers to the core's key input.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/x11/keys.h"

namespace tvx::x11 {
namespace {

// Each row gives a keysym, a modifier state and the KeyInput that key_input must make from them.
// Named keys carry KC_VIRTUALKEY and a VK code with no character, printable keys carry KC_CHAR and
// the character, and space carries both. Each modifier bit in the state adds its KC_ flag.
TEST(Keys, NamedKeysCharactersAndModifiers) {
  const struct {
    const char* what;
    unsigned long sym;
    unsigned state;
    USHORT flags, character, vk;
  } cases[] = {
      {"tab", XK_Tab, 0, KC_VIRTUALKEY, 0, VK_TAB},
      {"shift+tab arrives as the left tab", XK_ISO_Left_Tab, kShiftBit, KC_VIRTUALKEY | KC_SHIFT, 0, VK_BACKTAB},
      {"enter", XK_Return, 0, KC_VIRTUALKEY, 0, VK_NEWLINE},
      {"keypad enter", XK_KP_Enter, 0, KC_VIRTUALKEY, 0, VK_ENTER},
      {"escape", XK_Escape, 0, KC_VIRTUALKEY, 0, VK_ESC},
      {"space is a key and a character", XK_space, 0, KC_VIRTUALKEY | KC_CHAR, ' ', VK_SPACE},
      {"home", XK_Home, 0, KC_VIRTUALKEY, 0, VK_HOME},
      {"end on the keypad", XK_KP_End, 0, KC_VIRTUALKEY, 0, VK_END},
      {"backspace", XK_BackSpace, 0, KC_VIRTUALKEY, 0, VK_BACKSPACE},
      {"delete", XK_Delete, 0, KC_VIRTUALKEY, 0, VK_DELETE},
      {"down", XK_Down, 0, KC_VIRTUALKEY, 0, VK_DOWN},
      {"f10", XK_F10, 0, KC_VIRTUALKEY, 0, VK_F10},
      {"a letter", XK_a, 0, KC_CHAR, 'a', 0},
      {"a capital with shift", XK_A, kShiftBit, KC_CHAR | KC_SHIFT, 'A', 0},
      {"ctrl keeps the letter", XK_c, kControlBit, KC_CHAR | KC_CTRL, 'c', 0},
      {"alt", XK_x, kAltBit, KC_CHAR | KC_ALT, 'x', 0},
      {"a Latin-1 letter", XK_eacute, 0, KC_CHAR, 0xE9, 0},
      {"a Unicode keysym within one byte", 0x010000FC, 0, KC_CHAR, 0xFC, 0},
      {"a keypad digit", XK_KP_7, 0, KC_CHAR, '7', 0},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE labels every failure below with the row's description.
    SCOPED_TRACE(c.what);
    const std::optional<win::KeyInput> k = key_input(c.sym, c.state);
    // ASSERT ends the row here if the keysym yields nothing, before the dereferences below.
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->flags, c.flags);
    EXPECT_EQ(k->character, c.character);
    // Character-only rows expect 0 here, so a VK code set alongside a character fails.
    EXPECT_EQ(k->virtual_key, c.vk);
  }
}

TEST(Keys, KeysWithoutMeaningHereGiveNothing) {
  // Modifiers alone, dead keys, characters beyond one byte, unknown keysyms.
  for (unsigned long sym : {0xFFE1ul /* Shift_L */, 0xFFE4ul /* Control_R */, 0xFE51ul /* dead_acute */, 0x01002603ul, 0x00FFFFFFul, 0ul}) {
    // Printed in hex so a failing keysym can be matched to the list above.
    EXPECT_FALSE(key_input(sym, 0).has_value()) << std::hex << sym;
  }
}

}  // namespace
}  // namespace tvx::x11
