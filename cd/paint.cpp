// Painting the player: the borders after an erase request, then (with a table of contents)
// the time in large digits, the track number in small digits and the state mark, and the
// text panel's line. The time modes and the panel texts are pure functions of the view.
#include <cstdio>
#include <cstring>

#include "cd/layout.h"
#include "cd/player_window.h"
#include "library/tavix.h"
#include "platform/win/win.h"

namespace tvx::cd {
namespace {

// The local set id the panel font is created under at each paint and deleted before that paint
// ends, so no id outlives a paint.
constexpr LONG kFontId = 200;

// a - b, or 0 when b lies past a (the head beyond the lead-out, say).
MsfAddress difference(MsfAddress a, MsfAddress b) { return a >= b ? MsfDifference(a, b) : 0; }

// The index is the mark's offset from IDB_MARK_READY plus one for the monochrome variant; any
// other state, such as no disc, gets no bitmap, and paint_player then draws no mark.
HBITMAP mark_for(const CdState& s, int state) {
  const int mono = s.settings.monochrome ? 1 : 0;
  switch (state) {
    case Ready: return s.marks[IDB_MARK_READY - IDB_MARK_READY + mono];
    case Playing: return s.marks[IDB_MARK_PLAYING - IDB_MARK_READY + mono];
    case Paused: return s.marks[IDB_MARK_PAUSED - IDB_MARK_READY + mono];
    default: return NULLHANDLE;
  }
}

void border(HPS hps, const Box& b, USHORT style, LONG fill, LONG outline) {
  TVX_BORDER(hps, b.x1, b.y1, b.x2, b.y2, style, fill, outline);
}

}  // namespace

// Modes 0 and 1 give the time elapsed and left in the current track, 2 and 3 the time from the
// first entry's start and to the last entry's end; with the head in no entry, modes 0 and 1 show
// 0. For example, the head at 0:03.07 in a track starting at 0:02.00 gives 0:01.07 in mode 0,
// painted as 00:01.
MsfAddress shown_time(const DriveView& v, int time_mode) {
  if (v.tracks.empty()) return 0;
  const CdTrack* current = v.current();
  switch (time_mode & 3) {
    case 0: return current ? difference(v.position, current->start) : 0;
    case 1: return current ? difference(current->end, v.position) : 0;
    case 2: return difference(v.position, v.tracks.front().start);
    default: return difference(v.tracks.back().end, v.position);
  }
}

// The table check comes before the switch, so a disc with no audio entries reads the same whether
// ready, playing or paused. The buffer is written only for the track line, and the caller must
// keep it alive while it uses the result.
const char* panel_text(const DriveView& v, char* buffer, size_t size) {
  const bool known = v.state == Ready || v.state == Playing || v.state == Paused;
  if (known && v.tracks.empty()) return "Non-audio CD inserted";
  switch (v.state) {
    case Ready: return "Media present";
    case Paused: return "Paused";
    case Playing:
      if (const CdTrack* current = v.current()) {
        std::snprintf(buffer, size, "%s %i", "Track ", current->number);
        return buffer;
      }
      return "Playing";  // the head lies in no entry (past the lead-out)
    default: return "No CD in drive";
  }
}

// Only the digits' rectangle of the current size is marked, with no child windows, so the buttons
// are not repainted.
void invalidate_digits(const CdState& s) {
  const RECTL r = layout(s.settings.large).digits_refresh;
  WinInvalidateRect(s.client, &r, FALSE);
}

void invalidate_text(const CdState& s) {
  const RECTL r = layout(s.settings.large).text_refresh;
  WinInvalidateRect(s.client, &r, FALSE);
}

// One view is taken for the whole paint, so time, track number, mark and text all come from the
// same moment of the player thread.
void paint_player(CdState& s) {
  const Layout& l = layout(s.settings.large);
  const USHORT variant = s.settings.monochrome ? 1 : 0;
  const USHORT size = s.settings.large ? 1 : 0;
  const DriveView v = s.player.view();
  RECTL update{};
  const HPS hps = WinBeginPaint(s.client, NULLHANDLE, &update);
  // The flag is cleared at once, so later paints skip the borders until a size change or reload
  // sets it again.
  if (s.erase) {
    s.erase = false;
    border(hps, l.outer, 1, CLR_DARKGRAY, 1);
    border(hps, l.digits_panel, 0, CLR_BLACK, 0);
    border(hps, l.text_panel, 0, CLR_BLACK, 0);
  }
  if (!v.tracks.empty()) {
    char text[16];
    const MsfAddress time = shown_time(v, s.settings.time_mode);
    std::snprintf(text, sizeof text, "%02i:%02i", msf_minute(time), msf_second(time));
    TVX_LARGEDIGITS(hps, l.time_origin.x, l.time_origin.y, text, variant, size, 0);
    const CdTrack* current = v.current();
    std::snprintf(text, sizeof text, "%02i", current ? current->number : 0);
    TVX_SMALLDIGITS(hps, l.track_origin.x, l.track_origin.y, text, variant, size, 0);
    if (const HBITMAP mark = mark_for(s, v.state)) {
      const Box& b = l.state_mark;
      // The first two points are the target box, the last two the source corners of the bitmap.
      const POINTL points[4] = {{b.x1, b.y1}, {b.x2, b.y2}, {0, 0}, {6, 5}};
      GpiWCBitBlt(hps, mark, 4, points, ROP_SRCCOPY, BBO_IGNORE);
    }
  }
  // The text panel is filled on every paint, so the new line never lands on the old one.
  border(hps, l.text_panel, 0, CLR_BLACK, 0);

  // The code page is taken from this presentation space each time, and the font is created, used
  // and deleted within the paint.
  s.font.usCodePage = static_cast<USHORT>(GpiQueryCp(hps));
  GpiCreateLogFont(hps, nullptr, kFontId, &s.font);
  GpiSetCharSet(hps, kFontId);
  CHARBUNDLE bundle{};
  bundle.lColor = s.settings.monochrome ? CLR_WHITE : CLR_GREEN;
  bundle.usTextAlign = TA_LEFT | TA_BASE;
  GpiSetAttrs(hps, PRIM_CHAR, CBB_COLOR | CBB_TEXT_ALIGN, 0, &bundle);
  char buffer[32];
  const char* line = panel_text(v, buffer, sizeof buffer);
  GpiCharStringPosAt(hps, &l.text_start, &l.text_clip, CHS_CLIP, LONG(std::strlen(line)), line, nullptr);
  // The default set is selected again first, so the id is no longer in use when it is deleted.
  GpiSetCharSet(hps, 0);
  GpiDeleteSetId(hps, kFontId);
  WinEndPaint(hps);
}

}  // namespace tvx::cd
