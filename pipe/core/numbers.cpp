// Number formats and cell colour conversions.
#include "pipe/core/numbers.h"

#include <cstring>

#include "library/tavix.h"

namespace tvx::pipe {

namespace {

// Binary multiples: 1024 and 1024 × 1024.
constexpr double kKilo = 1024.0;
constexpr double kMega = 1048576.0;

// Printf-style append that never writes past capacity.
void append(char* buf, size_t capacity, const char* format, double amount, const char* unit, size_t unit_len) {
  const size_t used = strnlen(buf, capacity);
  // A buffer with no room left for even one character is left as it is.
  if (used + 1 >= capacity) return;
  // snprintf cuts the text at capacity. The unit is printed with an explicit length, so it need
  // not end within its array.
  std::snprintf(buf + used, capacity - used, format, amount, static_cast<int>(unit_len), unit);
}

}  // namespace

// All three units enabled, and both thresholds set to 10 for switching to Mb or Kb.
NUMBERFORMAT builtin_number_format() {
  NUMBERFORMAT f{};
  f.units = UNITS_BYTES | UNITS_KILO | UNITS_MEGA;
  f.mbthreshold = 10;
  f.kbthreshold = 10;
  std::memcpy(f.mbsuffix, "Mb", 3);
  std::memcpy(f.kbsuffix, "Kb", 3);
  std::memcpy(f.bsuffix, "b", 2);
  return f;
}

void parse_number_format(char* text, NUMBERFORMAT& format) {
  // Cleared first, so any field the text lacks stays zero. The fields are read in the same order
  // that write_number_format writes them.
  format = NUMBERFORMAT{};
  char* rest = TVX_PARSEVALUE(text, format.units);
  rest = TVX_PARSEVALUE(rest, format.mbthreshold);
  rest = TVX_PARSEVALUE(rest, format.kbthreshold);
  rest = TVX_PARSEVALUE(rest, format.mbsuffix);
  rest = TVX_PARSEVALUE(rest, format.kbsuffix);
  TVX_PARSEVALUE(rest, format.bsuffix);
}

void write_number_format(FILE* out, const NUMBERFORMAT& f) {
  // The fields are comma-separated in parse_number_format's order. Each suffix is bounded by
  // kUnitSize, so an unterminated array prints no further.
  std::fprintf(out, "%i,%i,%i,%.*s,%.*s,%.*s", f.units, f.mbthreshold, f.kbthreshold,
               static_cast<int>(strnlen(f.mbsuffix, kUnitSize)), f.mbsuffix,
               static_cast<int>(strnlen(f.kbsuffix, kUnitSize)), f.kbsuffix,
               static_cast<int>(strnlen(f.bsuffix, kUnitSize)), f.bsuffix);
}

void append_byte_amount(char* buf, size_t capacity, const NUMBERFORMAT& cell, const NUMBERFORMAT& fallback,
                        double amount, bool separator) {
  if (capacity == 0) return;
  if (separator) {
    const size_t used = strnlen(buf, capacity);
    if (used + 1 < capacity) {
      buf[used] = '/';
      buf[used + 1] = '\0';
    }
  }
  // The cell's own format applies only when it has UNITS_OWN set; otherwise the fallback is used.
  const NUMBERFORMAT& f = (cell.units & UNITS_OWN) ? cell : fallback;
  const bool bytes = f.units & UNITS_BYTES, kilo = f.units & UNITS_KILO, mega = f.units & UNITS_MEGA;
  // Megabytes are used when the amount reaches the Mb threshold, or whenever neither kilobytes nor
  // bytes are enabled. With the built-in format, 20971520 gives "20Mb", 5000000 gives "4883Kb"
  // (4.77 Mb is under 10), and 500 gives "500b". %.0f rounds to whole units.
  if ((mega && amount / kMega >= f.mbthreshold) || (!kilo && !bytes)) {
    append(buf, capacity, "%.0f%.*s", amount / kMega, f.mbsuffix, strnlen(f.mbsuffix, kUnitSize));
  } else if ((kilo && amount / kKilo >= f.kbthreshold) || !bytes) {
    append(buf, capacity, "%.0f%.*s", amount / kKilo, f.kbsuffix, strnlen(f.kbsuffix, kUnitSize));
  } else {
    append(buf, capacity, "%.0f%.*s", amount, f.bsuffix, strnlen(f.bsuffix, kUnitSize));
  }
}

void format_count_and_size(char* buf, size_t capacity, LONG count, double size, ULONG flags, const NUMBERFORMAT& cell,
                           const NUMBERFORMAT& fallback) {
  // A zero count writes nothing, not even the size.
  if (count == 0 || capacity == 0) return;
  // snprintf starts the buffer over with the count; the size is then appended after it. With both
  // options set the result looks like "3 (12Kb)".
  if (flags & CELL_OPTION1) {
    std::snprintf(buf, capacity, "%i%s", count, (flags & CELL_OPTION2) ? " (" : "");
  }
  if (flags & CELL_OPTION2) {
    append_byte_amount(buf, capacity, cell, fallback, size, false);
    if (flags & CELL_OPTION1) {
      const size_t used = strnlen(buf, capacity);
      if (used + 1 < capacity) {
        buf[used] = ')';
        buf[used + 1] = '\0';
      }
    }
  }
}

// 0 selects the bar's own colour at bar_index; any other value v selects colour v-1.
LONG cell_color_value(LONG value, int bar_index) { return TVX_COLORVALUE(value != 0 ? value - 1 : bar_index); }

// Uses the same one-off shift as cell_color_value: 0 is "-default-", and v names colour v-1.
const char* cell_color_name(LONG value) { return value == 0 ? "-default-" : TVX_COLORNAME(value - 1); }

LONG cell_color_of_name(const char* name) {
  if (name != nullptr && std::strcmp(name, "-default-") == 0) return 0;
  // Shifted up by one so the first colour does not collide with 0, the default.
  return TVX_COLORA2I(name) + 1;
}

}  // namespace tvx::pipe
