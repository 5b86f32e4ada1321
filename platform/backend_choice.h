// Which display a program shows its windows on: the X server named by DISPLAY when there is
// one (and the X11 backend can connect), otherwise the in-memory headless desktop.
#pragma once

namespace tvx {

enum class Display { Automatic, Headless };
void choose_display(Display choice);
// The backend's name once chosen ("x11" or "headless").
const char* display_name();

}  // namespace tvx
