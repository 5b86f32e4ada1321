// The bar as a line of text for other programs: --print's plain line of the shown texts,
// and --i3bar's JSON status line for i3bar and swaybar (one block per shown cell, with the
// colours its rules choose), with the clicks those bars send back. Pure functions over the
// cells; cell_ops.cpp prints, main.cpp reads the clicks.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pipe/core/cell.h"

namespace tvx::pipe {

enum class StatusFormat { Plain, I3bar };

// The shown texts joined by " | ".
std::string plain_status(std::span<const CELL> cells);

// What i3bar and swaybar are told once, before the first status line: the protocol header
// (with clicks) and the start of the endless array, with an empty first line, so that every
// later line begins with a comma and any of them may be left out.
std::string i3bar_preamble();
// One status line: ",[" blocks "]", a block per shown cell with its text, the type as its
// name, the cell's id as its instance, and its text and background colours. bar_text and
// bar_cell are the bar-wide colour indexes that a cell's "-default-" stands for.
std::string i3bar_status(std::span<const CELL> cells, int bar_text, int bar_cell);

// A JSON string's contents for text: quotes, backslashes and control characters escaped;
// UTF-8 kept; bytes that are no UTF-8 taken as Latin-1 letters, as the bar draws them.
std::string json_text(std::string_view text);

// A click event line of i3bar or swaybar ("{...}", perhaps after "[" or ","): the instance
// (a cell id) and the button; nothing for any other line.
struct StatusClick {
  ULONG cell_id;
  int button;
};
std::optional<StatusClick> parse_status_click(std::string_view line);

}  // namespace tvx::pipe
