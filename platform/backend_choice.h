// Which display a program shows its windows on: the X server named by DISPLAY when there is
// one, otherwise the in-memory headless desktop. A DISPLAY that cannot be reached is said on
// standard error and ends the program with status 1 (headless only when asked for).
#pragma once

namespace tvx {

enum class Display { Automatic, Headless };
void choose_display(Display choice);
// The backend's name once chosen ("x11" or "headless").
const char* display_name();

}  // namespace tvx
