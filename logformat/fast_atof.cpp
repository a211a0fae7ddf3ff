#include "logformat/fast_atof.h"

#include <cstdint>

#include "platform/c_numbers.h"

namespace logformat {
namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kMaxExactMantissa = uint64_t{1} << 53;

}  // namespace

double FastAtof(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && IsCSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || !IsDigit(*p)) return platform::Atof(text);

  uint64_t mantissa = 0;
  int digits = 0;
  int fractionDigits = 0;
  for (; p < end && IsDigit(*p); ++p, ++digits) {
    if (digits >= 18) return platform::Atof(text);
    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p, ++digits, ++fractionDigits) {
      if (digits >= 18) return platform::Atof(text);
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    }
  }
  // An exponent or a hexadecimal prefix may continue the number.
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X')) return platform::Atof(text);
  if (mantissa > kMaxExactMantissa) return platform::Atof(text);

  // Both operands are exact, so one division gives the correctly rounded
  // value, which is what strtod returns.
  double value = static_cast<double>(mantissa);
  if (fractionDigits > 0) value /= kExactPow10[fractionDigits];
  return negative ? -value : value;
}

}  // namespace logformat
