// The look of every control, menu and dialog frame in one place: 8.Helv text, 3-D bevels
// in the suite's colours (pale grey faces, white and dark grey edges, black outlines),
// focus rectangles and greyed text. Controls decide what to show; these functions decide
// how it looks. Coordinates are window coordinates; rectangles have right and top outside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/gpi/gpi.h"

namespace tvx::win::style {

// Colours of the look.
constexpr LONG kFace = CLR_PALEGRAY;
constexpr LONG kLight = CLR_WHITE;
constexpr LONG kShadow = CLR_DARKGRAY;
constexpr LONG kOutline = CLR_BLACK;
constexpr LONG kText = CLR_BLACK;
constexpr LONG kField = CLR_WHITE;
constexpr LONG kSelection = CLR_DARKBLUE;
constexpr LONG kSelectionText = CLR_WHITE;

// The dialog font (8.Helv): what every control draws with.
struct FontMetrics {
  int height = 13;
  int ascender = 10;
  int descender = 3;
  int average_width = 6;
};
const FontMetrics& font();
// Advance width of a text in the dialog font (as given: tildes count as characters).
int text_width(std::string_view text);

// A "~x" label: the text without the marker and the index of the underlined character
// (-1 none). "~~" stands for a tilde.
struct Label {
  std::string text;
  int mnemonic = -1;
};
Label parse_label(std::string_view text);
// The lower-case mnemonic character of a label, 0 when it has none.
char mnemonic_of(std::string_view text);

// Lines of a text for a width: "\n" breaks; with wrap, also at blanks so that lines fit.
std::vector<std::string> break_lines(std::string_view text, int width, bool wrap);

// ---- Primitives ---------------------------------------------------------------------------------
void fill(HPS hps, const RECTL& r, LONG color);
void outline(HPS hps, const RECTL& r, LONG color);
// One ring of a bevel: top and left edges in `top_left`, bottom and right in `bottom_right`.
void ring(HPS hps, const RECTL& r, LONG top_left, LONG bottom_right);
RECTL inset(const RECTL& r, int by);
bool contains(const RECTL& r, LONG x, LONG y);

// Text in the dialog font. flags: DT_* alignment, DT_WORDBREAK; mnemonic underlines "~x".
void text(HPS hps, const RECTL& r, std::string_view text, ULONG flags, LONG color, bool disabled,
          bool mnemonic = true);
// One line at a baseline, clipped to clip (no mnemonic handling).
void text_at(HPS hps, LONG x, LONG baseline, std::string_view text, LONG color, const RECTL& clip);
// The baseline that centres one line of text vertically in r.
LONG centred_baseline(const RECTL& r);
void focus_rect(HPS hps, const RECTL& r);

// ---- Parts of controls ------------------------------------------------------------------------------
struct ButtonLook {
  bool pressed = false;
  bool is_default = false;
  bool focused = false;
  bool disabled = false;
};
void push_button(HPS hps, const RECTL& r, std::string_view label, const ButtonLook& look);
// A raised (or pressed) face without text: arrow buttons, the combo box's button.
void button_face(HPS hps, const RECTL& r, bool pressed);
constexpr int kCheckSize = 12;
void check_box(HPS hps, LONG x, LONG y, bool checked, bool pressed, bool disabled);
void radio_button(HPS hps, LONG x, LONG y, bool checked, bool pressed, bool disabled);
void group_box(HPS hps, const RECTL& r, std::string_view label, bool disabled);
// A sunken well with a white inside (entry fields, lists); returns the inside.
RECTL field(HPS hps, const RECTL& r, bool disabled);

enum class Arrow { Up, Down, Left, Right };
void arrow(HPS hps, const RECTL& r, Arrow direction, bool disabled, LONG color = kText);
void arrow_button(HPS hps, const RECTL& r, Arrow direction, bool pressed, bool disabled);

// A vertical scroll bar: arrows at both ends, the thumb showing `shown` of `total` lines
// from `first`.
constexpr int kScrollWidth = 14;
struct ScrollParts {
  RECTL up, down, track, thumb;
};
ScrollParts scroll_parts(const RECTL& r, int first, int shown, int total);
void scroll_bar(HPS hps, const RECTL& r, int first, int shown, int total, int pressed_arrow);
// Lines a press at (x, y) on a scroll bar moves by: -1 or 1 on an arrow (which is then held,
// pressed_arrow), a page back or on in the track above or below the thumb; 0 elsewhere.
LONG scroll_press(const ScrollParts& parts, LONG x, LONG y, LONG page, int& pressed_arrow);

void check_mark(HPS hps, const RECTL& r, LONG color);
// The large pictures of message boxes (32 x 32 at x, y).
enum class Picture { Stop, Warning, Information, Question };
void picture(HPS hps, LONG x, LONG y, Picture which);

// Title bar and border of decorated frames on a desktop without a window manager.
void frame_decorations(HWND frame, HPS hps);
// Where a point of a decorated frame lies (frame coordinates).
enum class FramePart { Inside, Title, Close };
FramePart frame_part(HWND frame, LONG x, LONG y);

}  // namespace tvx::win::style
