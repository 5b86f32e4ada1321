// A cell's log: each entry (time-stamped when the cell asks) goes as one line into the
// cell's in-memory log, which drops its oldest lines to make room, and is appended to the
// cell's log file, opened for that entry only. The main thread, the mail thread and the
// pipe listener may log at once: entries are serialised per cell, file appends process-wide.
#pragma once

#include <cstddef>

#include "pipe/core/cell.h"
#include "pipe/core/settings.h"
#include "pipe/sources/country.h"
#include "platform/win/win.h"

namespace tvx::pipe {

constexpr size_t kLogEntrySize = 256;  // an entry, "\r\n" included, is at most 255 characters
// Posted to a cell log's view (CellLog::view) when entries were added since it last looked.
constexpr ULONG WM_CELLLOG = WM_USER + 0x40;

// The entry for text: "<time> <date>  " when stamp is given, the text (its trailing line
// ends removed when asked), "\r\n". A text too long for the entry is cut, never the line end.
// Returns the entry's length.
size_t make_log_entry(char (&entry)[kLogEntrySize], const char* stamp, const char* text, bool remove_line_ends);

// Appends the entry to the NUL-terminated text in buffer (capacity bytes, terminator
// included), first dropping whole lines from its front (through each line feed; all of it
// when it has none) until the entry fits. An entry that does not fit an empty buffer is
// not stored.
void append_log_lines(char* buffer, size_t capacity, const char* entry, size_t length);

// Logs text for a cell with these settings (any thread): nothing unless CELL_LOG is set.
// The time stamp, when the cell asks for one, follows the country settings country reads.
void write_log_entry(const CELLCONFIG& cell, CellLog& log, const SourceTexts& texts, CountryQuery country,
                     const char* text, bool remove_line_ends);

}  // namespace tvx::pipe
