// The configuration file's name from the program's path, and walking the comma-separated
// lists of setting values one item at a time (cut in place, integer or text items).
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "library/tavix.h"

char* TVX_CFGFILENAME(char* destination, const char* source) {
  if (destination == nullptr || source == nullptr) return nullptr;
  const size_t length = std::strlen(source);
  std::memmove(destination, source, length + 1);
  if (length >= 3) std::memcpy(destination + length - 3, "Cfg", 3);
  return destination;
}

namespace {

// Cuts the first item off the list; returns the rest after its "," or null when none.
char* cut_item(char* list) {
  char* comma = std::strchr(list, ',');
  if (comma == nullptr) return nullptr;
  *comma = '\0';
  return comma + 1;
}

// Decimal value of the item's leading number; 0 without digits. Numbers beyond the int
// range give the nearest int instead of overflowing.
int decimal_value(const char* item) {
  const long value = std::strtol(item, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

char* TVX_PARSEVALUE(char* list, int& value) {
  if (list == nullptr || list[0] == '\0') return nullptr;
  char* rest = cut_item(list);
  value = decimal_value(list);
  return rest;
}

char* TVX_PARSEVALUE(char* list, char* destination, size_t capacity) {
  if (list == nullptr || list[0] == '\0') return nullptr;
  char* rest = cut_item(list);
  if (destination != nullptr && capacity > 0) {
    const size_t length = std::min(std::strlen(list), capacity - 1);
    std::memcpy(destination, list, length);
    destination[length] = '\0';
  }
  return rest;
}
