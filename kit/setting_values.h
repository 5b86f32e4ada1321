// The value forms of the programs' configuration files: decimal numbers as the settings
// read them (leading white space, an optional sign, the digits that follow; no digits give
// 0), and switches, on exactly when the value is "yes".
#pragma once

namespace tvx::kit {

// Clamped to the int range, so that a hostile file cannot overflow. Null reads as 0.
int decimal_setting(const char* text);
bool switch_on(const char* text);
const char* yes_no(bool on);

}  // namespace tvx::kit
