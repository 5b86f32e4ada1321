// tvx_cd's bitmaps as text pixel art, rows top first, one character per pixel: the button
// glyphs 201-208 (16 x 6, black on the buttons' grey), the state marks 209-214 (6 x 5, on
// the black digits panel) and icon 1 (a disc).
#include "cd/art.h"

namespace tvx::cd {
namespace {

// One palette serves all eight glyphs: a row character before '=' takes the colour after it, so
// '.' pixels get the button grey and 'k' pixels black.
constexpr const char* kGlyphPalette = ".=#808080 k=#000000";

// Each glyph is six rows of 16 characters, and the 6 given with it in glyph_art is that row count.
// Any character used in a row needs an entry in kGlyphPalette.
constexpr const char* rows_201[] = {  // time mode: a clock face
    "......kkkk......",
    ".....k..k.k.....",
    ".....k..k.k.....",
    ".....k..kkk.....",
    ".....k....k.....",
    "......kkkk......",
};
constexpr const char* rows_202[] = {  // previous: a bar and two left-pointing triangles
    "....k..k..k.....",
    "....k.kk.kk.....",
    "....kkkkkkk.....",
    "....kkkkkkk.....",
    "....k.kk.kk.....",
    "....k..k..k.....",
};
constexpr const char* rows_203[] = {  // play
    "......k.........",
    "......kk........",
    "......kkk.......",
    "......kkk.......",
    "......kk........",
    "......k.........",
};
constexpr const char* rows_204[] = {  // eject: a triangle over a bar
    ".......kk.......",
    "......kkkk......",
    ".....kkkkkk.....",
    "....kkkkkkkk....",
    "................",
    "....kkkkkkkk....",
};
constexpr const char* rows_205[] = {  // next: two right-pointing triangles and a bar
    ".....k..k..k....",
    ".....kk.kk.k....",
    ".....kkkkkkk....",
    ".....kkkkkkk....",
    ".....kk.kk.k....",
    ".....k..k..k....",
};
constexpr const char* rows_206[] = {  // pause: two bars
    ".....kk..kk.....",
    ".....kk..kk.....",
    ".....kk..kk.....",
    ".....kk..kk.....",
    ".....kk..kk.....",
    ".....kk..kk.....",
};
constexpr const char* rows_207[] = {  // stop: a square
    ".....kkkkkk.....",
    ".....kkkkkk.....",
    ".....kkkkkk.....",
    ".....kkkkkk.....",
    ".....kkkkkk.....",
    ".....kkkkkk.....",
};
constexpr const char* rows_208[] = {  // load: a downward triangle over a bar
    "....kkkkkkkk....",
    ".....kkkkkk.....",
    "......kkkk......",
    ".......kk.......",
    "................",
    "....kkkkkkkk....",
};

// The mark shapes use only 'x' and '.', with no colour in them, so the same shape serves a
// coloured mark and its monochrome twin. The colour of 'x' comes from each entry's palette in
// mark_art.
constexpr const char* rows_square[] = {"xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx"};
constexpr const char* rows_triangle[] = {"x.....", "xxx...", "xxxxx.", "xxx...", "x....."};
constexpr const char* rows_bars[] = {"xx..xx", "xx..xx", "xx..xx", "xx..xx", "xx..xx"};

// There are 32 rows of 32 characters, drawn with the letters k, L, l, W, d and '.'. The palette in
// icon_art has an entry for each of them.
constexpr const char* rows_icon[] = {
    ".............kkkkkk.............",
    "..........kkkkkkkkkkkk..........",
    "........kkkLLLLLLLLLLkkk........",
    "......kkklllLLLLLLLLLLLkkk......",
    ".....kklllllLLLLLLLLLLLLLkk.....",
    "....kkWlllllLLLLLLLLLLLLLLkk....",
    "...kkWWWlllllLLLLLLLLLLLLLLkk...",
    "...kWWWWWllllLLLLLLLLLLLLLLLk...",
    "..kkWWWWWWlllLLLLLLLLLLLLLLLkk..",
    "..kWWWWWWWWlllLLLLLLLLLLLLLLLk..",
    ".kkWWWWWWWWlllddddLLLLLLLLLLLkk.",
    ".klWWWWWWWWWddddddddLLLLLLLLLLk.",
    ".kllllWWWWWddddddddddLLLLLLLLLk.",
    "kklllllllWWdddkkkkdddLLLLLLLLLkk",
    "kklllllllldddk....kdddLLLLLLLLkk",
    "kklllllllldddk....kdddLLLLLLLLkk",
    "kkLLLLLLLLdddk....kdddllllllllkk",
    "kkLLLLLLLLdddk....kdddllllllllkk",
    "kkLLLLLLLLLdddkkkkdddWWlllllllkk",
    ".kLLLLLLLLLddddddddddWWWWWllllk.",
    ".kLLLLLLLLLLddddddddWWWWWWWWWlk.",
    ".kkLLLLLLLLLLLddddlllWWWWWWWWkk.",
    "..kLLLLLLLLLLLLLLLlllWWWWWWWWk..",
    "..kkLLLLLLLLLLLLLLLlllWWWWWWkk..",
    "...kLLLLLLLLLLLLLLLllllWWWWWk...",
    "...kkLLLLLLLLLLLLLLlllllWWWkk...",
    "....kkLLLLLLLLLLLLLLlllllWkk....",
    ".....kkLLLLLLLLLLLLLlllllkk.....",
    "......kkkLLLLLLLLLLLlllkkk......",
    "........kkkLLLLLLLLLLkkk........",
    "..........kkkkkkkkkkkk..........",
    ".............kkkkkk............."
,
};

}  // namespace

// There is one entry per button glyph id, from IDB_TIMEMODE to IDB_LOAD. Each uses the shared
// grey-and-black palette and a height of 6 rows.
const tvx::gpi::BitmapResource glyph_art[kGlyphCount] = {
    {IDB_TIMEMODE, kGlyphPalette, rows_201, 6}, {IDB_PREVIOUS, kGlyphPalette, rows_202, 6},
    {IDB_PLAY, kGlyphPalette, rows_203, 6},     {IDB_EJECT, kGlyphPalette, rows_204, 6},
    {IDB_NEXT, kGlyphPalette, rows_205, 6},     {IDB_PAUSE, kGlyphPalette, rows_206, 6},
    {IDB_STOP, kGlyphPalette, rows_207, 6},     {IDB_LOAD, kGlyphPalette, rows_208, 6},
};

// Each state comes as a pair that shares one shape: a coloured mark and a _MONO one. They differ
// only in the colour given to 'x', and '.' stays black so the mark blends into the digits panel.
// All are 5 rows high.
const tvx::gpi::BitmapResource mark_art[kMarkCount] = {
    {IDB_MARK_READY, ".=#000000 x=#008000", rows_square, 5},
    {IDB_MARK_READY_MONO, ".=#000000 x=#CCCCCC", rows_square, 5},
    {IDB_MARK_PLAYING, ".=#000000 x=#00FF00", rows_triangle, 5},
    {IDB_MARK_PLAYING_MONO, ".=#000000 x=#FFFFFF", rows_triangle, 5},
    {IDB_MARK_PAUSED, ".=#000000 x=#00FF00", rows_bars, 5},
    {IDB_MARK_PAUSED_MONO, ".=#000000 x=#FFFFFF", rows_bars, 5},
};

// Icon 1 is registered under the frame's id and is 32 rows high. Its palette maps the background
// '.' to a light grey.
const tvx::gpi::BitmapResource icon_art = {ID_FRAME, ".=#CCCCCC k=#000000 L=#C0C0C8 l=#E0E0F0 W=#FFFFFF d=#808080",
                                           rows_icon, 32};

}  // namespace tvx::cd
