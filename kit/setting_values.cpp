// Value forms of the configuration files; see setting_values.h.
#include "kit/setting_values.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace tvx::kit {

// Digits are added into a long long and checked one at a time, so it holds at most one digit past
// INT_MAX. A negative text clamps to 2147483648, which the final negation turns into INT_MIN.
int decimal_setting(const char* text) {
  if (!text) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    if (value > INT_MAX) {
      value = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

// Only the exact lowercase "yes" is on; null, "Yes" and "yes " are off.
bool switch_on(const char* text) { return text && std::strcmp(text, "yes") == 0; }

const char* yes_no(bool on) { return on ? "yes" : "no"; }

}  // namespace tvx::kit
