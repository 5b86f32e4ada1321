// The look of controls, menus and dialog frames: text in the dialog font, bevels, check
// boxes and radio buttons, arrows, scroll bars, message box pictures and frame decorations.
// Start at push_button() to see how the parts combine.
#include "platform/win/controls/style_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win/controls.h"
#include "platform/win/core/frame_metrics.h"
#include "platform/win/core/internal.h"

namespace tvx::win::style {

namespace {

// A presentation space without a surface, for measuring text on any thread.
HPS measuring_space() {
  // Created once per thread on the first call and reused by later calls on that thread. It has no
  // window or device, so font() and text_width() can measure text from any thread without a paint
  // surface.
  thread_local HPS hps = GpiCreatePS(0, NULLHANDLE, nullptr, 0);
  return hps;
}

// fill() takes a half-open rectangle, so these add one to the far end to make both endpoints
// inclusive. For example, hline(hps, 2, 5, y, c) fills x 2 to 5, four pixels, on row y.
void hline(HPS hps, LONG x0, LONG x1, LONG y, LONG color) { fill(hps, RECTL{x0, y, x1 + 1, y + 1}, color); }
void vline(HPS hps, LONG x, LONG y0, LONG y1, LONG color) { fill(hps, RECTL{x, y0, x + 1, y1 + 1}, color); }
void pixel(HPS hps, LONG x, LONG y, LONG color) { fill(hps, RECTL{x, y, x + 1, y + 1}, color); }

// What a pressed face shows moves one pixel right and one down.
RECTL pressed_shift(const RECTL& r, bool pressed) {
  // Y grows upward, so moving down subtracts one from both yBottom and yTop, and the rectangle
  // keeps its size.
  return pressed ? RECTL{r.xLeft + 1, r.yBottom - 1, r.xRight + 1, r.yTop - 1} : r;
}

// The white copy, one pixel right and one down, is drawn first and the dark grey copy goes over
// it, so only a white fringe at the lower right shows.
void engraved(HPS hps, LONG x, LONG baseline, std::string_view s, const RECTL& clip) {
  text_at(hps, x + 1, baseline - 1, s, kLight, clip);
  text_at(hps, x, baseline, s, kShadow, clip);
}

// Filled disc of radius r around (cx, cy).
void disc(HPS hps, LONG cx, LONG cy, int r, LONG color) {
  for (int dy = -r; dy <= r; ++dy) {
    // Half-width of the row dy away from the centre; adding 0.3 before flooring widens rows whose
    // exact half-width is just under a whole number. For r = 15: dy = 0 gives 15 (31 pixels), dy =
    // 14 gives floor(5.39 + 0.3) = 5, and dy = 15 gives a single pixel.
    const int half = int(std::floor(std::sqrt(double(r * r - dy * dy)) + 0.3));
    hline(hps, cx - half, cx + half, cy + dy, color);
  }
}

// A big bold glyph centred at (cx, cy), for the message box pictures.
void big_glyph(HPS hps, LONG cx, LONG cy, char c, LONG color) {
  // Builds a bold logical font under a fixed local id and selects it. It draws the one character
  // centred on (cx, cy) with TA_CENTER and TA_HALF, then puts back the previous character set and
  // deletes the id.
  FATTRS fa{};
  fa.usRecordLength = sizeof fa;
  fa.fsSelection = FATTR_SEL_BOLD;
  std::strcpy(fa.szFacename, "Helv");
  fa.lMaxBaselineExt = 24;
  fa.fsFontUse = FATTR_FONTUSE_NOMIX;
  constexpr LONG kLcid = 200;
  // If the font cannot be made, nothing is drawn and the picture shows its shape without the
  // glyph.
  if (GpiCreateLogFont(hps, nullptr, kLcid, &fa) == GPI_ERROR) return;
  const LONG previous = GpiQueryCharSet(hps);
  GpiSetCharSet(hps, kLcid);
  GpiSetColor(hps, color);
  GpiSetTextAlignment(hps, TA_CENTER, TA_HALF);
  POINTL p{cx, cy};
  GpiCharStringAt(hps, &p, 1, &c);
  // The previous set is selected again before the id is deleted, so the space is not left with a
  // deleted font selected.
  GpiSetCharSet(hps, previous);
  GpiDeleteSetId(hps, kLcid);
}

// Radio button art, 12 x 12 rows top first: outer ring dark grey above-left and white
// below-right, inner ring black and pale grey, 'i' the inside, 'o' the dot.
const char* const kRadio[kCheckSize] = {
    "....dddd....",
    "..ddkkkkdd..",
    ".dkkiiiikkw.",
    ".dkiiiiiifw.",
    "dkiiiooiiifw",
    "dkiiooooiifw",
    "dkiiooooiifw",
    "dkiiiooiiifw",
    ".dkiiiiiifw.",
    ".dffiiiiffw.",
    "..wwffffww..",
    "....wwww....",
};

// Check mark of a check box, 8 x 8 rows top first.
const char* const kTick[8] = {
    "........",
    "......x.",
    ".....xx.",
    "x...xx..",
    "xx.xx...",
    ".xxx....",
    "..x.....",
    "........",
};

}  // namespace

const FontMetrics& font() {
  // Measured once, on the first call from any thread, from the measuring space's current font; if
  // the query fails, the FontMetrics defaults stay.
  static const FontMetrics metrics = [] {
    FontMetrics m;
    FONTMETRICS fm{};
    if (GpiQueryFontMetrics(measuring_space(), sizeof fm, &fm)) {
      // Height and average width are held at 1 or more; text() steps down one height per line, so
      // a zero height would stack every line on the first.
      m.height = std::max<int>(1, fm.lMaxBaselineExt);
      m.ascender = fm.lMaxAscender;
      m.descender = fm.lMaxDescender;
      m.average_width = std::max<int>(1, fm.lAveCharWidth);
    }
    return m;
  }();
  return metrics;
}

int text_width(std::string_view s) {
  if (s.empty()) return 0;
  POINTL box[TXTBOX_COUNT];
  // The TXTBOX_CONCAT point is where a following character would start, so its x is the advance
  // width; an empty string or a failed query gives 0.
  if (!GpiQueryTextBox(measuring_space(), LONG(s.size()), s.data(), TXTBOX_COUNT, box)) return 0;
  return box[TXTBOX_CONCAT].x;
}

Label parse_label(std::string_view s) {
  Label l;
  // Copies every character except marker tildes in one pass. "Fi~le" gives text "File" with
  // mnemonic 2, "a~~b" gives "a~b" with none, and a lone tilde at the end is kept as a character.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '~' && i + 1 < s.size()) {
      // Only the first "~x" sets the mnemonic, though later markers are still dropped. The index
      // is the text length just before the marked character is appended, so it always points at
      // that character.
      if (s[i + 1] != '~' && l.mnemonic < 0) l.mnemonic = int(l.text.size());
      // Skips the tilde so the next line appends the character after it, which for "~~" is the
      // second tilde.
      ++i;
    }
    l.text += s[i];
  }
  return l;
}

char mnemonic_of(std::string_view s) {
  const Label l = parse_label(s);
  if (l.mnemonic < 0) return 0;
  // The index is always inside text (see parse_label), and the cast to unsigned char keeps tolower
  // defined for bytes above 127.
  return char(std::tolower(static_cast<unsigned char>(l.text[l.mnemonic])));
}

// Each '\n'-separated paragraph yields at least one line: an empty string gives one empty line,
// and a trailing '\n' adds an empty last line.
std::vector<std::string> break_lines(std::string_view s, int width, bool wrap) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(s.find('\n', start), s.size());
    std::string_view para = s.substr(start, end - start);
    if (!wrap) {
      lines.emplace_back(para);
    } else {
      // Greedy: as many words as fit; a word wider than the line stands alone.
      std::string line;
      size_t i = 0;
      // The <= lets the last word, which ends at the paragraph's end rather than at a blank, be
      // handled; i = blank + 1 then passes the size and ends the loop.
      while (i <= para.size()) {
        const size_t blank = std::min(para.find(' ', i), para.size());
        const std::string_view word = para.substr(i, blank - i);
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // Width is measured with label markers removed. A word starts a new line only when the
        // current one is not empty, so an over-wide first word stays put. If "OK Cancel" is wider
        // than width, "OK" is pushed, "Cancel" begins the next line and the blank between them is
        // dropped.
        if (!line.empty() && text_width(parse_label(candidate).text) > width) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = candidate;
        }
        i = blank + 1;
      }
      lines.push_back(line);
    }
    if (end >= s.size()) break;
    start = end + 1;
  }
  return lines;
}

void fill(HPS hps, const RECTL& r, LONG color) { WinFillRect(hps, &r, color); }

void outline(HPS hps, const RECTL& r, LONG color) { ring(hps, r, color, color); }

void ring(HPS hps, const RECTL& r, LONG top_left, LONG bottom_right) {
  if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return;
  // Draws the one-pixel edge just inside r: the top row and left column in top_left, then the
  // bottom row from xLeft + 1 and the right column up to yTop - 2, so top_left owns the
  // bottom-left and top-right corners. For r = {0, 0, 4, 4}, bottom_right covers x 1 to 3 on row 0
  // and y 0 to 2 on column 3.
  hline(hps, r.xLeft, r.xRight - 1, r.yTop - 1, top_left);
  vline(hps, r.xLeft, r.yBottom, r.yTop - 1, top_left);
  hline(hps, r.xLeft + 1, r.xRight - 1, r.yBottom, bottom_right);
  vline(hps, r.xRight - 1, r.yBottom, r.yTop - 2, bottom_right);
}

// A negative by grows the rectangle; a by over half the width or height gives an inverted
// rectangle, which ring() skips.
RECTL inset(const RECTL& r, int by) { return RECTL{r.xLeft + by, r.yBottom + by, r.xRight - by, r.yTop - by}; }

// Half-open like every rectangle here, so an empty rectangle such as {0, 0, 0, 0} contains no
// point.
bool contains(const RECTL& r, LONG x, LONG y) { return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop; }

void text_at(HPS hps, LONG x, LONG baseline, std::string_view s, LONG color, const RECTL& clip) {
  if (s.empty() || clip.xRight <= clip.xLeft || clip.yTop <= clip.yBottom) return;
  GpiSetColor(hps, color);
  // Left and baseline alignment make (x, baseline) the start of the baseline; setting them on each
  // call undoes what big_glyph leaves selected.
  GpiSetTextAlignment(hps, TA_LEFT, TA_BASE);
  POINTL p{x, baseline};
  // The half-open clip is passed with right and top pulled in by one, the inclusive form of the
  // same area.
  const RECTL inclusive{clip.xLeft, clip.yBottom, clip.xRight - 1, clip.yTop - 1};
  GpiCharStringPosAt(hps, &p, &inclusive, CHS_CLIP, LONG(s.size()), s.data(), nullptr);
}

LONG centred_baseline(const RECTL& r) {
  const FontMetrics& f = font();
  // The spare height, rounded up by the +1, is split in two, and the descender lifts the baseline
  // off the bottom of the text box. With height 20, font height 13 and descender 3: (20 - 13 + 1)
  // / 2 = 4, so the baseline is at yBottom + 7.
  return r.yBottom + (r.yTop - r.yBottom - f.height + 1) / 2 + f.descender;
}

void text(HPS hps, const RECTL& r, std::string_view raw, ULONG flags, LONG color, bool disabled, bool mnemonic) {
  const FontMetrics& f = font();
  // Without mnemonic handling the raw text is drawn as given, tildes included, and nothing is
  // underlined.
  Label label = mnemonic ? parse_label(raw) : Label{std::string(raw), -1};
  const std::vector<std::string> lines = break_lines(label.text, r.xRight - r.xLeft, flags & DT_WORDBREAK);
  const int total = int(lines.size()) * f.height;
  // The block of lines is placed as a whole: at the top by default, centred with DT_VCENTER, or on
  // the bottom with DT_BOTTOM. Two 13-pixel lines centred in 40 pixels give total 26 and top =
  // yTop - 7; lines outside r are clipped by text_at.
  LONG top = r.yTop;
  if (flags & DT_VCENTER) {
    top = r.yTop - (r.yTop - r.yBottom - total) / 2;
  } else if (flags & DT_BOTTOM) {
    top = r.yBottom + total;
  }
  int consumed = 0;  // characters of the label before this line (wrapping drops one blank)
  for (const std::string& line : lines) {
    const int w = text_width(line);
    LONG x = r.xLeft;
    // Each line is aligned on its own; a centred or right-aligned line wider than r starts left of
    // r.xLeft and is clipped.
    if (flags & DT_CENTER) {
      x = r.xLeft + (r.xRight - r.xLeft - w) / 2;
    } else if (flags & DT_RIGHT) {
      x = r.xRight - w;
    }
    const LONG baseline = top - f.ascender;
    if (disabled) {
      engraved(hps, x, baseline, line, r);
    } else {
      text_at(hps, x, baseline, line, color, r);
    }
    // k is the mnemonic's index within this line. consumed counts earlier lines plus one for the
    // '\n' or blank lost at each break. For "Save as\nfile" with the mnemonic at 8, the first line
    // has 7 characters, consumed becomes 8, and k is 0 on "file".
    const int k = label.mnemonic - consumed;
    if (k >= 0 && k < int(line.size())) {
      // The underline spans the marked character's advance, from the width before it to one less
      // than the width including it. It is clamped to r and drawn as a single pixel row two below
      // the baseline.
      const LONG x0 = x + text_width(std::string_view(line).substr(0, k));
      const LONG x1 = x + text_width(std::string_view(line).substr(0, k + 1)) - 1;
      const RECTL u{std::max(x0, r.xLeft), baseline - 2, std::min(x1, r.xRight - 1) + 1, baseline - 1};
      fill(hps, u, disabled ? kShadow : color);
    }
    consumed += int(line.size()) + 1;
    top -= f.height;
  }
}

void focus_rect(HPS hps, const RECTL& r) {
  // Rectangles under two pixels wide or high get no focus rectangle; otherwise every second pixel
  // of each edge is set, starting at the left and bottom.
  if (r.xRight - r.xLeft < 2 || r.yTop - r.yBottom < 2) return;
  for (LONG x = r.xLeft; x < r.xRight; x += 2) {
    pixel(hps, x, r.yBottom, kText);
    pixel(hps, x, r.yTop - 1, kText);
  }
  for (LONG y = r.yBottom; y < r.yTop; y += 2) {
    pixel(hps, r.xLeft, y, kText);
    pixel(hps, r.xRight - 1, y, kText);
  }
}

void button_face(HPS hps, const RECTL& r, bool pressed) {
  // A pressed face swaps the colours of both rings, so the light comes from the lower right and
  // the face looks sunk; the face colour then fills everything two pixels in.
  if (pressed) {
    ring(hps, r, kOutline, kLight);
    ring(hps, inset(r, 1), kShadow, kFace);
  } else {
    ring(hps, r, kLight, kOutline);
    ring(hps, inset(r, 1), kFace, kShadow);
  }
  fill(hps, inset(r, 2), kFace);
}

void push_button(HPS hps, const RECTL& whole, std::string_view label, const ButtonLook& look) {
  RECTL r = whole;
  // The default button gets an extra black outline, and its face shrinks by one pixel to make
  // room.
  if (look.is_default) {
    outline(hps, r, kOutline);
    r = inset(r, 1);
  }
  button_face(hps, r, look.pressed);
  // The label sits three pixels inside the face and moves with a press. The focus rectangle uses
  // the same area unshifted and is drawn last, so its dots lie over the text.
  text(hps, pressed_shift(inset(r, 3), look.pressed), label, DT_CENTER | DT_VCENTER, kText, look.disabled);
  if (look.focused) focus_rect(hps, inset(r, 3));
}

void check_box(HPS hps, LONG x, LONG y, bool checked, bool pressed, bool disabled) {
  // (x, y) is the lower-left corner of the kCheckSize square; the inside is face-coloured while
  // pressed or disabled and white otherwise.
  const RECTL box{x, y, x + kCheckSize, y + kCheckSize};
  ring(hps, box, kShadow, kLight);
  ring(hps, inset(box, 1), kOutline, kFace);
  fill(hps, inset(box, 2), pressed || disabled ? kFace : kField);
  // The inside is 12 - 4 = 8 pixels square, so the 8 x 8 tick fills it exactly.
  if (checked) check_mark(hps, inset(box, 2), disabled ? kShadow : kText);
}

void radio_button(HPS hps, LONG x, LONG y, bool checked, bool pressed, bool disabled) {
  // kRadio's rows run top first while y grows upward, so row 0 lands at y + kCheckSize - 1. Cells
  // not named in the switch, the '.' corners, are skipped and keep the background.
  for (int row = 0; row < kCheckSize; ++row) {
    for (int col = 0; col < kCheckSize; ++col) {
      LONG c;
      switch (kRadio[row][col]) {
        case 'd': c = kShadow; break;
        case 'w': c = kLight; break;
        case 'k': c = kOutline; break;
        case 'f': c = kFace; break;
        case 'i': c = pressed || disabled ? kFace : kField; break;
        // Unchecked, the dot takes the inside colour and disappears.
        case 'o': c = checked ? (disabled ? kShadow : kText) : (pressed || disabled ? kFace : kField); break;
        default: continue;
      }
      pixel(hps, x + col, y + kCheckSize - 1 - row, c);
    }
  }
}

void group_box(HPS hps, const RECTL& r, std::string_view raw, bool disabled) {
  const FontMetrics& f = font();
  // The frame's top edge is level with the middle of the label line: with font height 13 it is
  // yTop - 7.
  const LONG line = r.yTop - f.height / 2 - 1;
  // An etched frame: a dark line with a white one just inside it.
  outline(hps, RECTL{r.xLeft + 1, r.yBottom, r.xRight, line}, kLight);
  // The dark outline is drawn last, one pixel left of and above the white one, so the white shows
  // only along its right and lower sides.
  outline(hps, RECTL{r.xLeft, r.yBottom + 1, r.xRight - 1, line + 1}, kShadow);
  const Label label = parse_label(raw);
  if (label.text.empty()) return;
  const int w = std::min<int>(text_width(label.text), r.xRight - r.xLeft - 16);
  // A face-coloured patch, starting five pixels in and two pixels wider than the label on each
  // side, blanks the frame line behind the label before the text is drawn top-aligned into it.
  const RECTL behind{r.xLeft + 5, line - f.height / 2, r.xLeft + 5 + w + 4, r.yTop};
  fill(hps, behind, kFace);
  text(hps, RECTL{behind.xLeft + 2, behind.yBottom, behind.xRight - 2, r.yTop}, raw, DT_TOP, kText, disabled);
}

RECTL field(HPS hps, const RECTL& r, bool disabled) {
  ring(hps, r, kShadow, kLight);
  ring(hps, inset(r, 1), kOutline, kFace);
  const RECTL in = inset(r, 2);
  fill(hps, in, disabled ? kFace : kField);
  return in;
}

void arrow(HPS hps, const RECTL& r, Arrow direction, bool disabled, LONG color) {
  // The -1 makes an even-sized rectangle centre on its lower-left middle pixel.
  const LONG cx = (r.xLeft + r.xRight - 1) / 2;
  const LONG cy = (r.yBottom + r.yTop - 1) / 2;
  // Size is a third of the smaller side, kept between 1 and 4; a 14 x 14 button gets 4.
  const int size = std::max<int>(1, std::min<int>({4, int(r.xRight - r.xLeft) / 3, int(r.yTop - r.yBottom) / 3}));
  auto draw = [&](LONG ox, LONG oy, LONG ink) {
    // Draws size rows that narrow by one pixel each side, 7, 5, 3 and 1 pixels wide for size 4.
    // The widest row is near the centre and the tip points in the given direction.
    for (int i = 0; i < size; ++i) {
      const int half = size - 1 - i;
      switch (direction) {
        case Arrow::Up: hline(hps, ox + cx - half, ox + cx + half, oy + cy - size / 2 + i, ink); break;
        case Arrow::Down: hline(hps, ox + cx - half, ox + cx + half, oy + cy + size / 2 - i, ink); break;
        case Arrow::Left: vline(hps, ox + cx + size / 2 - i, oy + cy - half, oy + cy + half, ink); break;
        case Arrow::Right: vline(hps, ox + cx - size / 2 + i, oy + cy - half, oy + cy + half, ink); break;
      }
    }
  };
  if (disabled) {
    // Disabled arrows are etched like disabled text: white offset one right and one down, then
    // dark grey on top.
    draw(1, -1, kLight);
    draw(0, 0, kShadow);
  } else {
    draw(0, 0, color);
  }
}

void arrow_button(HPS hps, const RECTL& r, Arrow direction, bool pressed, bool disabled) {
  button_face(hps, r, pressed);
  arrow(hps, pressed_shift(r, pressed), direction, disabled);
}

ScrollParts scroll_parts(const RECTL& r, int first, int shown, int total) {
  ScrollParts p;
  const LONG w = r.xRight - r.xLeft;
  // Each arrow button is as tall as the bar is wide, or half the bar's height when the bar is too
  // short, which leaves no track.
  const LONG button = std::min<LONG>(w, (r.yTop - r.yBottom) / 2);
  p.up = RECTL{r.xLeft, r.yTop - button, r.xRight, r.yTop};
  p.down = RECTL{r.xLeft, r.yBottom, r.xRight, r.yBottom + button};
  p.track = RECTL{r.xLeft, p.down.yTop, r.xRight, p.up.yBottom};
  p.thumb = RECTL{0, 0, 0, 0};
  const LONG track = p.track.yTop - p.track.yBottom;
  if (total > shown && shown > 0 && track > 4) {
    // Thumb height is the shown share of the track, at least 8, and its distance from the track
    // top is the position's share of the free room. With track 100, shown 10, total 40 and first
    // 15: h = 25, room = 75, offset = 75 * 15 / 30 = 37.
    const LONG h = std::max<LONG>(8, track * shown / total);
    const LONG room = track - h;
    const LONG offset = room * std::clamp(first, 0, total - shown) / std::max(1, total - shown);
    p.thumb = RECTL{r.xLeft, p.track.yTop - offset - h, r.xRight, p.track.yTop - offset};
  }
  return p;
}

void scroll_bar(HPS hps, const RECTL& r, int first, int shown, int total, int pressed_arrow) {
  const ScrollParts p = scroll_parts(r, first, shown, total);
  // pressed_arrow below zero draws the up arrow pressed, and above zero the down arrow. An arrow
  // is disabled when nothing scrolls or the view is already at that end.
  const bool usable = total > shown;
  arrow_button(hps, p.up, Arrow::Up, pressed_arrow < 0, !usable || first <= 0);
  arrow_button(hps, p.down, Arrow::Down, pressed_arrow > 0, !usable || first >= total - shown);
  // The track: a fine checker of white and pale grey.
  fill(hps, p.track, kFace);
  for (LONG y = p.track.yBottom; y < p.track.yTop; ++y) {
    // White goes on every second pixel, starting one pixel later on odd rows, which makes the
    // checker; the thumb is drawn over it afterwards.
    for (LONG x = p.track.xLeft + (y & 1); x < p.track.xRight; x += 2) pixel(hps, x, y, kLight);
  }
  if (p.thumb.yTop > p.thumb.yBottom) button_face(hps, p.thumb, false);
}

LONG scroll_press(const ScrollParts& parts, LONG x, LONG y, LONG page, int& pressed_arrow) {
  // An arrow hit stores the direction in pressed_arrow and returns it as the line step; track hits
  // leave pressed_arrow unchanged.
  if (contains(parts.up, x, y)) return pressed_arrow = -1;
  if (contains(parts.down, x, y)) return pressed_arrow = 1;
  // Y grows upward, so a press above the thumb pages back and one below pages on; a press on the
  // thumb moves nothing.
  if (y >= parts.thumb.yTop) return -page;
  if (y < parts.thumb.yBottom) return page;
  return 0;
}

void check_mark(HPS hps, const RECTL& r, LONG color) {
  // Centres the 8 x 8 tick in r; rows are top first, so row 0 is drawn at y + 7.
  const LONG x = r.xLeft + (r.xRight - r.xLeft - 8) / 2;
  const LONG y = r.yBottom + (r.yTop - r.yBottom - 8) / 2;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      if (kTick[row][col] == 'x') pixel(hps, x + col, y + 7 - row, color);
    }
  }
}

void picture(HPS hps, LONG x, LONG y, Picture which) {
  // The centre is (x + 16, y + 16). Each round picture is a radius-15 dark disc under a radius-14
  // bright one, leaving a one-pixel dark edge.
  const LONG cx = x + 16, cy = y + 16;
  switch (which) {
    case Picture::Stop:
      disc(hps, cx, cy, 15, CLR_DARKRED);
      disc(hps, cx, cy, 14, CLR_RED);
      fill(hps, RECTL{cx - 9, cy - 3, cx + 10, cy + 3}, CLR_WHITE);
      break;
    case Picture::Warning:
      // The triangle's tip is at y + 30 and it widens one pixel each side every second row; row 27
      // spans cx - 14 to cx + 14 at y + 3. Yellow covers rows 2 to 26 two pixels in, so rows 0, 1
      // and 27 and the sides stay black.
      for (int row = 0; row < 28; ++row) {
        const int half = row / 2 + 1;
        hline(hps, cx - half, cx + half, y + 30 - row, kOutline);
        if (row > 1 && row < 27) hline(hps, cx - half + 2, cx + half - 2, y + 30 - row, CLR_YELLOW);
      }
      big_glyph(hps, cx, cy - 2, '!', kOutline);
      break;
    case Picture::Information:
      disc(hps, cx, cy, 15, CLR_DARKBLUE);
      disc(hps, cx, cy, 14, CLR_BLUE);
      big_glyph(hps, cx, cy, 'i', CLR_WHITE);
      break;
    case Picture::Question:
      disc(hps, cx, cy, 15, CLR_DARKGREEN);
      disc(hps, cx, cy, 14, CLR_DARKCYAN);
      big_glyph(hps, cx, cy, '?', CLR_WHITE);
      break;
  }
}

namespace {

// Zero rectangles mean the part is absent; contains() matches no point in them.
struct FrameGeometry {
  RECTL title{0, 0, 0, 0};
  RECTL sysmenu{0, 0, 0, 0};
  RECTL close{0, 0, 0, 0};
  int border = 0;
};

FrameGeometry frame_geometry(const Window* w) {
  FrameGeometry g;
  g.border = frame_border(w->frame_flags);
  // Without a border, frame_geometry() returns no title bar, system menu or close box.
  if (g.border == 0) return g;
  if (w->frame_flags & FCF_TITLEBAR) {
    // The title bar is kTitleBarHeight tall just inside the border at the top, the same room
    // frame_insets() keeps above the client.
    g.title = RECTL{g.border, w->cy - g.border - kTitleBarHeight, w->cx - g.border, w->cy - g.border};
    if (w->frame_flags & FCF_SYSMENU) {
      g.sysmenu = RECTL{g.title.xLeft, g.title.yBottom, g.title.xLeft + kTitleBarHeight, g.title.yTop};
    }
    if (w->frame_flags & FCF_CLOSEBUTTON) {
      // The close box is 16 pixels wide and sits two pixels inside the title's right, top and
      // bottom edges.
      g.close = RECTL{g.title.xRight - 18, g.title.yBottom + 2, g.title.xRight - 2, g.title.yTop - 2};
    }
  }
  return g;
}

}  // namespace

void frame_decorations(HWND frame, HPS hps) {
  Window* w = find(frame);
  if (!w) return;
  const FrameGeometry g = frame_geometry(w);
  const RECTL all{0, 0, w->cx, w->cy};
  // Thick borders get three rings with the middle one raised; a one-pixel border is a plain black
  // line.
  if (g.border >= kDialogBorder) {
    ring(hps, all, kFace, kOutline);
    ring(hps, inset(all, 1), kLight, kShadow);
    ring(hps, inset(all, 2), kFace, kFace);
  } else if (g.border == 1) {
    outline(hps, all, kOutline);
  }
  if (g.title.xRight <= g.title.xLeft) return;
  const bool active = core_active_window() == frame;
  fill(hps, g.title, active ? kSelection : kShadow);
  RECTL text_area{g.title.xLeft + 4, g.title.yBottom, g.title.xRight - 4, g.title.yTop};
  if (g.sysmenu.xRight > g.sysmenu.xLeft) {
    const RECTL box = inset(g.sysmenu, 2);
    button_face(hps, box, false);
    // A bar two pixels high across the middle of the raised system menu box.
    fill(hps, RECTL{box.xLeft + 3, (box.yBottom + box.yTop) / 2 - 1, box.xRight - 3, (box.yBottom + box.yTop) / 2 + 1}, kText);
    text_area.xLeft = g.sysmenu.xRight + 2;
  }
  if (g.close.xRight > g.close.xLeft) {
    button_face(hps, g.close, false);
    const LONG cx = (g.close.xLeft + g.close.xRight) / 2, cy = (g.close.yBottom + g.close.yTop) / 2;
    // Seven two-pixel steps along each diagonal form an X.
    for (int i = -3; i <= 3; ++i) {
      fill(hps, RECTL{cx + i - 1, cy + i, cx + i + 1, cy + i + 1}, kText);
      fill(hps, RECTL{cx + i - 1, cy - i, cx + i + 1, cy - i + 1}, kText);
    }
    text_area.xRight = g.close.xLeft - 2;
  }
  std::string title;
  {
    // The title is copied under the tree lock and drawn after the lock is released.
    std::lock_guard lock(tree_lock());
    title = w->text;
  }
  // Mnemonic handling is off, so tildes in a title show as typed.
  text(hps, text_area, title, DT_CENTER | DT_VCENTER, active ? CLR_WHITE : kFace, false, false);
}

FramePart frame_part(HWND frame, LONG x, LONG y) {
  Window* w = find(frame);
  if (!w) return FramePart::Inside;
  const FrameGeometry g = frame_geometry(w);
  // The close box lies inside the title bar, so it is tested first. A point outside both, or an
  // unknown handle, counts as Inside.
  if (contains(g.close, x, y)) return FramePart::Close;
  if (contains(g.title, x, y)) return FramePart::Title;
  return FramePart::Inside;
}

}  // namespace tvx::win::style
