/*
 * Converts numbers to and from text in the C locale's notation. A C locale made once is switched
 * in with uselocale for formatting and passed to strtod_l for reading, so the process locale's
 * decimal separator never applies. Integers are read by hand, with saturation.
 */
#include "platform/c_numbers.h"

#include <locale.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

locale_t CLocale() {
  // Made on the first call and kept for the whole run; the static's initialisation is thread-safe.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Parses [white space][sign]digits; nullopt when no digit follows.
std::optional<int> LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  // The guard stops growth once the value passes INT_MAX + 1, so the long long cannot overflow:
  // 99999999999 saturates to INT_MAX, and -2147483648 lands exactly on INT_MIN.
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

std::string FormatC(const char* format, ...) {
  const locale_t previous = uselocale(CLocale());
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  char small[128];
  // One vsnprintf uses up a va_list, so the copy serves the second pass. The returned full length
  // sizes the heap buffer when 128 bytes are too few, and a negative result gives an empty string.
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    out.assign(big.data(), static_cast<size_t>(n));
  }
  va_end(copy);
  uselocale(previous);
  return out;
}

double Atof(std::string_view text) {
  // strtod needs a terminated string; a line's numbers fit on the stack.
  char local[1100];
  if (text.size() < sizeof local) {
    // An empty view may have no data at all, which memcpy must not be given.
    if (!text.empty()) std::memcpy(local, text.data(), text.size());
    local[text.size()] = '\0';
    return strtod_l(local, nullptr, CLocale());
  }
  const std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, CLocale());
}

int Atoi(std::string_view text) { return LeadingInt(text).value_or(0); }

std::optional<int> ScanInt(std::string_view text) { return LeadingInt(text); }

}  // namespace platform
