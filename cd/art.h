// tvx_cd's own pixel art (art.cpp): the button glyphs, the state marks and icon 1;
// resources.cpp registers them.
#pragma once

#include "cd/tvx_cd_res.h"
#include "platform/gpi/resources.h"

namespace tvx::cd {

extern const tvx::gpi::BitmapResource glyph_art[kGlyphCount];  // 201..208
extern const tvx::gpi::BitmapResource mark_art[kMarkCount];    // 209..214
extern const tvx::gpi::BitmapResource icon_art;                // icon 1

}  // namespace tvx::cd
