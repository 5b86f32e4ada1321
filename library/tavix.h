// The tavix shared library: what every program of the suite uses. The configuration file
// reader (inifile.cpp), the colour table and library lifetime (colors.cpp, lifetime.cpp),
// digit fonts, borders and buttons (draw.cpp, digits_art.cpp), font sections
// (fontcfg.cpp), notebook pages (pages.cpp) and the floating description window
// (descwindow.cpp).
#pragma once

#include <cstdio>

#include "platform/base/types.h"
#include "platform/gpi/gpi.h"

#define TVX_EXPORT __attribute__((visibility("default")))

// ---- Configuration file reader --------------------------------------------------------------
// Reads one configuration file. Every text a method returns points into the reader's line
// buffer and stays valid until the next call on the same reader. Opened for reading ("rt"),
// the file must be a regular one of at most a few MiB and is opened without blocking; one
// that is there but refused leaves the reader closed and is said on standard error.
class TVX_EXPORT INIFILE {
 public:
  INIFILE(const char* filename, const char* mode);
  ~INIFILE();
  INIFILE(const INIFILE&) = delete;
  INIFILE& operator=(const INIFILE&) = delete;

  // True when the file could be opened; callers test this before any other call.
  bool is_open() const { return stream != nullptr; }

  // The next line (its first 255 characters; the rest of a longer one is skipped), cleaned of leading blanks, a comment and
  // trailing white space; an empty text at the end of the file. A NUL byte ends the text.
  // A stream that fails to read counts as ended, so no lookup loops on it.
  char* READ();
  // Value of the first line with this key in the rest of the current section, or null.
  char* GETNEXT(const char* key);
  // Value of key in the first section named section, else def (which may be null).
  const char* GET(const char* section, const char* key, const char* def);

  FILE* stream = nullptr;
  char line[256] = {};
};

// Copies source into destination and replaces its last three characters by "Cfg". A source
// shorter than three characters is copied unchanged. Returns destination; null, with nothing
// written, when destination or source is null.
TVX_EXPORT char* TVX_CFGFILENAME(char* destination, const char* source);

// Takes the first item off a comma-separated list (cut in place) and returns the rest of
// the list after it, or null when there is no rest; an empty or null list gives null and
// leaves the destination alone. The integer form converts the item as a decimal number
// (numbers beyond the int range give INT_MAX or INT_MIN); the text form copies it into
// destination, cut to capacity - 1 characters (the fields it fills are fixed-size).
TVX_EXPORT char* TVX_PARSEVALUE(char* list, int& value);
TVX_EXPORT char* TVX_PARSEVALUE(char* list, char* destination, size_t capacity);
template <size_t N>
char* TVX_PARSEVALUE(char* list, char (&destination)[N]) {
  return TVX_PARSEVALUE(list, destination, N);
}

// ---- Colours and library lifetime --------------------------------------------------------------
// TVX_INIT returns the library's module handle; the first start loads the digit bitmaps and
// the matching last TVX_OVER deletes them. A TVX_OVER without a start does nothing.
TVX_EXPORT ULONG TVX_INIT();
TVX_EXPORT void TVX_OVER();
// Fixed texts 0..9 (About page texts, then the seven font keys); "" for other indexes.
// Colour indexes outside 0..15 read as 0, white.
TVX_EXPORT const char* TVX_STRINGS(int index);
TVX_EXPORT int TVX_COLORCOUNT();
TVX_EXPORT const char* TVX_COLORNAME(int index);
TVX_EXPORT LONG TVX_COLORVALUE(int index);
TVX_EXPORT int TVX_COLORA2I(const char* name);
TVX_EXPORT void TVX_FILLCOLORLIST(HWND dialog, ULONG id, int selected);

// The digit bitmap handles while the library is started (tests and the demo look at them);
// index 0..7 for bitmaps 2001..2008.
TVX_EXPORT HBITMAP TVX_DIGITBITMAP(int index);

// ---- Drawing -----------------------------------------------------------------------------------
// Digits: characters outside the font ("0"-"9", and ":" for the large one) leave their cell
// untouched; the text ends at its terminator even when length asks for more; nothing is
// drawn for a size or variant other than 0 or 1, or while the library is not started.
TVX_EXPORT void TVX_LARGEDIGITS(HPS hps, LONG x, LONG y, const char* text, USHORT variant, USHORT size, LONG length);
TVX_EXPORT void TVX_SMALLDIGITS(HPS hps, LONG x, LONG y, const char* text, USHORT variant, USHORT size, LONG length);
TVX_EXPORT void TVX_BORDER(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, USHORT style, LONG fill, LONG outline);
TVX_EXPORT void TVX_BUTTON(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, USHORT state, HBITMAP bitmap, LONG width, LONG height);

// ---- Font sections -----------------------------------------------------------------------------
TVX_EXPORT void TVX_LOADFONTCFG(const char* section, FATTRS* font, INIFILE* reader);
TVX_EXPORT void TVX_SAVEFONTCFG(const char* section, const FATTRS* font, FILE* file);

// ---- Notebook pages ----------------------------------------------------------------------------
TVX_EXPORT ULONG TVX_ADDDLGPAGE(HWND dialog, ULONG notebook_id, const char* tab_text, const char* status_text);

// ---- Description window ------------------------------------------------------------------------
class TVX_EXPORT DESCWINDOW {
 public:
  DESCWINDOW();
  ~DESCWINDOW();
  DESCWINDOW(const DESCWINDOW&) = delete;
  DESCWINDOW& operator=(const DESCWINDOW&) = delete;

  HWND CREATEWINDOW(const char* client_class);
  void SETTEXT(const char* new_text);
  void ADJUSTSIZE(FATTRS* font, HWND measure_window);
  void ADJUSTPOS(LONG ax, LONG ay, LONG anchor_width, LONG anchor_height, int placement);
  void MOVETO(LONG nx, LONG ny);
  void PAINT(FATTRS* font, HWND client_window);
  void HIDE();

  char* text = nullptr;
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  LONG x = 0, y = 0;
  LONG cx = 0, cy = 0;
};
