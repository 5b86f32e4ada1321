// Window properties read with bounds (other clients may store anything in them) and
// written; texts between our bytes (UTF-8, stray bytes taken as Latin-1) and the X forms.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/connection.h"

namespace tvx::x11 {

// Bound for the window lists of the root (_NET_CLIENT_LIST...).
constexpr size_t kMaxWindows = 4096;

// At most max_items items of a format-32 property of `type` (AnyPropertyType: any type);
// empty when it is missing, of another type or format, or the window is gone.
std::vector<unsigned long> read_items(Connection& c, ::Window w, Atom property, Atom type, size_t max_items);
// At most max_bytes bytes of a format-8 property; nothing when missing or of another type
// (`actual` receives the type found).
std::optional<std::string> read_bytes(Connection& c, ::Window w, Atom property, Atom type, size_t max_bytes,
                                      Atom* actual = nullptr);
// A window's attributes; nothing when the window is gone.
std::optional<XWindowAttributes> read_attributes(Connection& c, ::Window w);
// A window's title as UTF-8: _NET_WM_NAME, else WM_NAME.
std::string read_title(Connection& c, ::Window w);

void write_items(Connection& c, ::Window w, Atom property, Atom type, const std::vector<unsigned long>& items);
void write_bytes(Connection& c, ::Window w, Atom property, Atom type, std::string_view bytes);

// Our text bytes as UTF-8 (valid sequences kept, other bytes taken as Latin-1).
std::string to_utf8(std::string_view text);
// Our text bytes as Latin-1 (characters beyond it become '?').
std::string to_latin1(std::string_view text);
// Latin-1 bytes (STRING, WM_NAME) as UTF-8.
std::string latin1_to_utf8(std::string_view latin1);

}  // namespace tvx::x11
