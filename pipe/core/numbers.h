// Byte amounts in megabytes, kilobytes or bytes by the user's thresholds and unit names
// (NUMBERFORMAT), its text form in the configuration file, and the conversions between
// cell colour values, colour names and platform colours.
#pragma once

#include <cstdio>

#include "pipe/core/cell.h"

namespace tvx::pipe {

// Units 7, thresholds 10 and 10, "Mb", "Kb", "b".
NUMBERFORMAT builtin_number_format();

// Clears the record, then fills it from "units,mb,kb,mbsuffix,kbsuffix,bsuffix" (cut in
// place; null leaves it cleared). Unit names longer than 7 characters are cut.
void parse_number_format(char* text, NUMBERFORMAT& format);
// Writes the text form, nothing else.
void write_number_format(FILE* out, const NUMBERFORMAT& format);

// Appends the amount (bytes) to the text already in buf (capacity bytes), after a "/" when
// separator is set. The cell's format applies when its units have UNITS_OWN, otherwise
// fallback (the bar's default format). The text is cut to fit.
void append_byte_amount(char* buf, size_t capacity, const NUMBERFORMAT& cell, const NUMBERFORMAT& fallback,
                        double amount, bool separator);
// The count ("%i"), the size, or "count (size)" by CELL_OPTION1 and CELL_OPTION2 of flags;
// a count of 0 leaves buf untouched.
void format_count_and_size(char* buf, size_t capacity, LONG count, double size, ULONG flags, const NUMBERFORMAT& cell,
                           const NUMBERFORMAT& fallback);

// Cell colour values: colour index + 1, or 0 for the bar-wide colour (bar_index).
LONG cell_color_value(LONG value, int bar_index);
const char* cell_color_name(LONG value);    // "-default-" for 0
LONG cell_color_of_name(const char* name);  // 0 for exactly "-default-", unknown names 1 (white)

}  // namespace tvx::pipe
