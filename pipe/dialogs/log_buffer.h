// The Logging page's changes to a cell's in-memory log: switching it on gives the cell a
// buffer, and a new size moves the newest whole lines that fit into a buffer of that size.
#pragma once

#include <cstddef>
#include <string>

#include "pipe/core/cell.h"

namespace tvx::pipe {

// Where the text that a buffer of `capacity` bytes keeps of `text` (length bytes) starts:
// 0 when it fits with its terminator; otherwise after the first line feed past its oldest
// length - capacity bytes, so the kept text starts with a whole line; `length` (nothing
// kept) when no line feed follows.
size_t kept_log_start(const char* text, size_t length, size_t capacity);

// Logging switched on: a cleared buffer of logsize kilobytes when the cell has none.
void ensure_log_buffer(CELL& cell);
// The buffer size chosen, `kb` kilobytes: a new cleared buffer holding what fits of the old
// text (none is made when the size is unchanged and logging is off or a buffer exists).
// logsize becomes kb in every case; a buffer that cannot be had leaves the old one.
void resize_log_buffer(CELL& cell, LONG kb);

// The lines for a multi-line field: "\r\n" line ends become "\n".
std::string log_view_text(CellLog& log);

}  // namespace tvx::pipe
