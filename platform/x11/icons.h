// Window icons in the _NET_WM_ICON form (32-bit items: width, height, then width x height
// ARGB pixels, top row first; several sizes one after the other) to and from surfaces.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/gpi/surface.h"

namespace tvx::x11 {

// The icon best suited to a side x side picture, scaled to fit it (aspect kept, centred,
// transparent around). `items` is what the property held, as Xlib hands format-32 data out
// (one unsigned long per item); it may come from any client, so every size is checked
// against what is really there. Nothing when it holds no usable icon.
std::optional<gpi::Surface> icon_from_items(const unsigned long* items, size_t count, int side);

// A surface as _NET_WM_ICON items.
std::vector<unsigned long> items_from_icon(const gpi::Surface& icon);

}  // namespace tvx::x11
