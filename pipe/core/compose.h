// The displayed text of a cell from a source's value: the value's first line without
// trailing blanks, behind the cell's prefix, or the cell's empty text when there is none.
#pragma once

#include "pipe/core/cell.h"

namespace tvx::pipe {

struct ComposedText {
  CHAR text[kTextSize] = {};  // at most 127 characters
  bool value = false;         // the source delivered a value (it is logged)
  bool real = false;          // the text shows that value, not the cell's empty text
};

ComposedText compose_cell_text(const char* prefix, const char* empty, const char* value);

}  // namespace tvx::pipe
