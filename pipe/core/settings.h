// The bar-wide settings of the Pipe Monitor and the texts its sources share (default number
// format, day and month names, error texts): built-in values, reading them from the
// configuration file and writing them back. The cells have their own file (cells_config).
#pragma once

#include <cstdio>

#include "library/tavix.h"
#include "pipe/core/cell.h"

namespace tvx::pipe {

// Error texts of the "errors" section, in file order.
enum ErrorText {
  APM_CantInit,
  P3E_UnknownHost,
  P3E_Socket,
  P3E_CantReach,
  P3E_UserSnd,
  P3E_UserRcv,
  P3E_User,
  P3E_PasswordSnd,
  P3E_PasswordRcv,
  P3E_Password,
  P3E_StatSnd,
  P3E_StatRcv,
  P3E_Stat,
  ERROR_TEXT_COUNT
};
const char* error_key(int which);
const char* builtin_error_text(int which);

constexpr size_t kNameTextSize = 32;    // a day or month name: 31 characters
constexpr size_t kErrorTextSize = 256;  // a configuration line holds no longer value

// What the data sources read besides their cell; worker threads get their own copy with
// every published cell table (cell_table.h), so the main thread may change these freely.
struct SourceTexts {
  NUMBERFORMAT numbers;           // the default number format
  CHAR week[7][kNameTextSize];    // Sunday first
  CHAR month[12][kNameTextSize];  // January first
  CHAR errors[ERROR_TEXT_COUNT][kErrorTextSize];
};

struct Settings {
  LONG x = 0, y = 0;     // lower-left corner of the bar (see saved_x())
  LONG orientation = 1;  // grow direction: 0 left (right edge stays), 1 right
  LONG size = 0;         // cell size mode: 0 small, 1 large, 2 auto, 3 custom
  LONG customsize = 20;  // cell height of mode custom, pixels
  LONG cornerbind = 0;   // 0 off, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
  LONG topmost = 1;      // 0 no, 1 always, 2 pop-up, 3 pop/hide
  bool lockposition = false;
  int cellcolor = 15;  // colour indexes of the library's table
  int textcolor = 0;
  SourceTexts texts;
  FATTRS desc_font;
  FATTRS pipe_font;
};

// The built-in settings, cellcolor the last colour of the library's table, built-in fonts.
Settings builtin_settings();

// Section "Tavix_Piper" (only for a readable file: missing numbers then give 0).
void read_bar_settings(INIFILE& reader, Settings& settings);
// Key "default" of section "numbers", when present.
void read_default_numbers(INIFILE& reader, Settings& settings);
// Keys "week" and "month" of section "misc": the names listed replace the first ones.
void read_names(INIFILE& reader, Settings& settings);
// Section "errors": present, non-empty values replace the built-in texts (cut to fit).
void read_error_texts(INIFILE& reader, Settings& settings);

// The sections before the cells: "Tavix_Piper" (with the x and y given) and "numbers".
void write_bar_settings(FILE* out, const Settings& settings, LONG x, LONG y);
// The sections after the cells: both fonts, "misc" and "errors".
void write_fonts_names_errors(FILE* out, const Settings& settings);

// The error text with the argument in place of the one "%s" its built-in text has; every
// other "%" is printed as it is, so a replacement text from the file never acts as a format.
void format_error_text(char* out, size_t capacity, const SourceTexts& texts, int which, const char* argument);

}  // namespace tvx::pipe
