// tvx_switcher's bitmaps as text pixel art, rows top first, one character per pixel: the
// default task image 600 (a window, 20 x 20, on black so that it ORs onto the cell colour)
// and icon 1 (a bar of three task cells, 32 x 32, transparent around).
#include "switcher/art.h"

namespace tvx::sw {
namespace {

// Twenty rows of twenty characters each, matching the width 20 given in default_task_art, and
// every character must be a key of that resource's palette. The '.' background is black, which the
// header gives as the reason the image ORs onto the cell colour; the 'W' frame encloses a 'b'
// title strip above 'g' text lines.
constexpr const char* kDefaultTaskRows[] = {
    "....................",
    "..WWWWWWWWWWWWWWWW..",
    "..WbbbbbbbbbbbbbbW..",
    "..WbbbbbbbbbbWWbbW..",
    "..WWWWWWWWWWWWWWWW..",
    "..W..............W..",
    "..W.gggggggg.....W..",
    "..W..............W..",
    "..W.gggggg.......W..",
    "..W..............W..",
    "..W.gggggggggg...W..",
    "..W..............W..",
    "..W.ggggg........W..",
    "..W..............W..",
    "..W.ggggggggg....W..",
    "..W..............W..",
    "..W..............W..",
    "..WWWWWWWWWWWWWWWW..",
    "....................",
    "....................",
};

// Thirty-two rows of thirty-two characters, with the bar in rows 9 to 23 and '.' everywhere else.
// Inside a 'k' outline with 'L' and 'd' bevels sit three cells whose tops are 'b', 'g' and 'r' and
// whose lower parts are 'w'.
constexpr const char* kIconRows[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLk",
    "kLddddddddddddddddddddddddddddLk",
    "kLdkkkkkkkkdkkkkkkkkdkkkkkkkkdLk",
    "kLdkbbbbbbkdkggggggkdkrrrrrrkdLk",
    "kLdkbbbbbbkdkggggggkdkrrrrrrkdLk",
    "kLdkbbbbbbkdkggggggkdkrrrrrrkdLk",
    "kLdkwwwwwwkdkwwwwwwkdkwwwwwwkdLk",
    "kLdkwwwwwwkdkwwwwwwkdkwwwwwwkdLk",
    "kLdkwwwwwwkdkwwwwwwkdkwwwwwwkdLk",
    "kLdkwwwwwwkdkwwwwwwkdkwwwwwwkdLk",
    "kLdkkkkkkkkdkkkkkkkkdkkkkkkkkdLk",
    "kLddddddddddddddddddddddddddddLk",
    "kLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

}  // namespace

// Bitmap id 600, then the palette as space-separated char=#RRGGBB pairs, the rows, and the width
// in pixels.
const tvx::gpi::BitmapResource default_task_art = {600, ".=#000000 W=#C0C0C0 b=#000080 g=#808080", kDefaultTaskRows, 20};
const tvx::gpi::BitmapResource icon_art = {1, ".=#C0C0C0 k=#000000 L=#FFFFFF d=#808080 w=#FFFFFF b=#0000C0 g=#008000 r=#C00000",
                                           kIconRows, 32};

}  // namespace tvx::sw
